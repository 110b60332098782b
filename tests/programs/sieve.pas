PROGRAM Sieve;
{ Primes, gcd tables, digit sums and a bubble sort of words over loops
  nested four deep, with the loop variables used as indexes. }
CONST
  Max = 400;
VAR
  Flags: ARRAY[0..Max] OF BOOLEAN;
  Words: ARRAY[1..20] OF WORD;
  Longs: ARRAY[0..15] OF LONGINT;
  Grid: ARRAY[1..6, 1..7] OF INTEGER;
  i, j, k, m, count: INTEGER;
  total: LONGINT;
  w: WORD;
  b: BYTE;

FUNCTION Gcd(a, b: INTEGER): INTEGER;
VAR t: INTEGER;
BEGIN
  WHILE b <> 0 DO BEGIN
    t := a MOD b; a := b; b := t;
  END;
  Gcd := a;
END;

FUNCTION DigitSum(n: LONGINT): INTEGER;
VAR s: INTEGER;
BEGIN
  s := 0;
  REPEAT
    s := s + n MOD 10;
    n := n DIV 10;
  UNTIL n = 0;
  DigitSum := s;
END;

BEGIN
  FOR i := 0 TO Max DO Flags[i] := TRUE;
  Flags[0] := FALSE; Flags[1] := FALSE;
  i := 2;
  WHILE i * i <= Max DO BEGIN
    IF Flags[i] THEN BEGIN
      j := i * i;
      WHILE j <= Max DO BEGIN Flags[j] := FALSE; j := j + i; END;
    END;
    i := i + 1;
  END;
  count := 0; total := 0;
  FOR i := 0 TO Max DO
    IF Flags[i] THEN BEGIN count := count + 1; total := total + i; END;
  WRITELN('primes ', count, ' sum ', total);
  FOR i := Max DOWNTO Max - 60 DO IF Flags[i] THEN WRITE(i, ' ');
  WRITELN;

  FOR i := 1 TO 6 DO
    FOR j := 1 TO 7 DO
      Grid[i, j] := Gcd(i * 12, j * 18);
  FOR i := 1 TO 6 DO BEGIN
    FOR j := 1 TO 7 DO WRITE(Grid[i, j]:4);
    WRITELN;
  END;

  FOR i := 1 TO 20 DO Words[i] := (i * 7919) MOD 1000;
  FOR i := 1 TO 19 DO
    FOR j := 1 TO 20 - i DO
      IF Words[j] > Words[j + 1] THEN BEGIN
        w := Words[j]; Words[j] := Words[j + 1]; Words[j + 1] := w;
      END;
  FOR i := 1 TO 20 DO WRITE(Words[i], ' ');
  WRITELN;

  FOR i := 0 TO 15 DO BEGIN total := i; Longs[i] := total * 100000 + i * 3; END;
  total := 0;
  FOR i := 0 TO 15 DO total := total + Longs[i] DIV 7;
  WRITELN('longs ', total, ' ', Longs[15], ' ', DigitSum(Longs[15]));

  count := 0;
  FOR i := 1 TO 4 DO
    FOR j := 1 TO 4 DO
      FOR k := 1 TO 4 DO
        FOR m := 1 TO 4 DO
          IF (i + j + k + m) MOD 3 = 0 THEN count := count + i * m - j;
  WRITELN('nested ', count);

  b := 0;
  FOR i := 1 TO 300 DO b := b + 7;
  WRITELN('byte ', b);
  k := 0;
  FOR i := 10 DOWNTO -10 DO k := k + i * 3;
  WRITELN('down ', k);
  total := 0;
  FOR i := 1 TO 100 DO total := total + Longs[i MOD 16] * 2;
  WRITELN('mix ', total);
END.
