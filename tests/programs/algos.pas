PROGRAM Algos;
{ Classic algorithms together: eight queens, permutations, short-circuit
  AND and OR with calls that count, insertion sort of records, Collatz
  lengths and a bit-count table. }
TYPE
  TEntry = RECORD
    Key: INTEGER;
    Tag: CHAR;
  END;
VAR
  col: ARRAY[1..8] OF INTEGER;
  usedCol: ARRAY[1..8] OF BOOLEAN;
  diag1: ARRAY[2..16] OF BOOLEAN;
  diag2: ARRAY[-7..7] OF BOOLEAN;
  solutions, calls, i, j, best, bestLen, len: INTEGER;
  perm: ARRAY[1..4] OF CHAR;
  taken: ARRAY[1..4] OF BOOLEAN;
  table: ARRAY[1..8] OF TEntry;
  t: TEntry;
  x: LONGINT;
  bits: ARRAY[0..15] OF BYTE;
  line: STRING[80];

FUNCTION Check(v: INTEGER; r: BOOLEAN): BOOLEAN;
BEGIN
  calls := calls + v;
  Check := r;
END;

PROCEDURE Place(row: INTEGER);
VAR c: INTEGER;
BEGIN
  FOR c := 1 TO 8 DO
    IF NOT usedCol[c] AND NOT diag1[row + c] AND NOT diag2[row - c] THEN BEGIN
      col[row] := c;
      usedCol[c] := TRUE; diag1[row + c] := TRUE; diag2[row - c] := TRUE;
      IF row = 8 THEN BEGIN
        solutions := solutions + 1;
        IF solutions = 1 THEN BEGIN
          FOR j := 1 TO 8 DO WRITE(col[j]);
          WRITELN(' first');
        END;
      END
      ELSE Place(row + 1);
      usedCol[c] := FALSE; diag1[row + c] := FALSE; diag2[row - c] := FALSE;
    END;
END;

PROCEDURE Permute(k: INTEGER);
VAR m: INTEGER;
BEGIN
  IF k > 4 THEN BEGIN
    line := line + perm[1] + perm[2] + perm[3] + perm[4] + ' ';
  END
  ELSE
    FOR m := 1 TO 4 DO
      IF NOT taken[m] THEN BEGIN
        taken[m] := TRUE;
        perm[k] := CHR(ORD('a') + m - 1);
        Permute(k + 1);
        taken[m] := FALSE;
      END;
END;

FUNCTION Collatz(n: LONGINT): INTEGER;
VAR steps: INTEGER;
BEGIN
  steps := 0;
  WHILE n <> 1 DO BEGIN
    IF ODD(n) THEN n := 3 * n + 1 ELSE n := n DIV 2;
    steps := steps + 1;
  END;
  Collatz := steps;
END;

BEGIN
  FOR i := 1 TO 8 DO usedCol[i] := FALSE;
  FOR i := 2 TO 16 DO diag1[i] := FALSE;
  FOR i := -7 TO 7 DO diag2[i] := FALSE;
  solutions := 0;
  Place(1);
  WRITELN('queens ', solutions);

  FOR i := 1 TO 4 DO taken[i] := FALSE;
  line := '';
  Permute(1);
  WRITELN(COPY(line, 1, 30));
  WRITELN(LENGTH(line), ' ', COPY(line, LENGTH(line) - 9, 10));

  calls := 0;
  IF Check(1, FALSE) AND Check(10, TRUE) THEN WRITE('wrong ');
  WRITE(calls, ' ');
  IF Check(100, TRUE) OR Check(1000, TRUE) THEN WRITE('or ');
  WRITE(calls, ' ');
  IF Check(1, TRUE) AND Check(10, TRUE) AND NOT Check(100, FALSE) THEN WRITE('and3 ');
  WRITE(calls, ' ');
  IF (Check(1, FALSE) OR Check(10, FALSE)) OR (Check(100, TRUE) AND Check(1000, FALSE)) THEN
    WRITE('wrong ');
  WRITELN(calls);
  i := 0;
  WHILE (i < 10) AND Check(1, i <> 5) DO i := i + 1;
  WRITELN('while stops at ', i, ' calls ', calls);

  FOR i := 1 TO 8 DO BEGIN
    table[i].Key := (i * 5) MOD 8 - 3;
    table[i].Tag := CHR(ORD('A') + i - 1);
  END;
  FOR i := 2 TO 8 DO BEGIN
    t := table[i];
    j := i - 1;
    WHILE (j > 0) AND (table[j].Key > t.Key) DO BEGIN
      table[j + 1] := table[j];
      j := j - 1;
    END;
    table[j + 1] := t;
  END;
  FOR i := 1 TO 8 DO WRITE(table[i].Key, table[i].Tag, ' ');
  WRITELN;

  best := 0; bestLen := 0;
  FOR i := 1 TO 30 DO BEGIN
    x := i;
    len := Collatz(x);
    IF len > bestLen THEN BEGIN best := i; bestLen := len; END;
  END;
  WRITELN('collatz ', best, ' ', bestLen, ' ', Collatz(97));

  bits[0] := 0;
  FOR i := 1 TO 15 DO bits[i] := bits[i DIV 2] + i MOD 2;
  FOR i := 0 TO 15 DO WRITE(bits[i]);
  WRITELN;
END.
