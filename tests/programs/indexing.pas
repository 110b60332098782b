PROGRAM Indexing;
{ Loops that index arrays of 1-, 2-, 4-, 6- and 10-byte elements with the
  control variable, upwards and downwards, with BYTE, INTEGER and LONGINT
  control variables, nested and with the limit in a variable. }
TYPE
  TRec = RECORD
    A: INTEGER;
    B: LONGINT;
    C: CHAR;
  END;
VAR
  bytes: ARRAY[0..20] OF BYTE;
  ints: ARRAY[-10..10] OF INTEGER;
  longs: ARRAY[1..20] OF LONGINT;
  reals: ARRAY[1..8] OF REAL;
  recs: ARRAY[1..12] OF TRec;
  grid: ARRAY[1..6, 1..7] OF INTEGER;
  i, j, n, lim: INTEGER;
  bi: BYTE;
  li: LONGINT;
  s: LONGINT;
  r: REAL;

PROCEDURE Local;
VAR k, m, t: INTEGER;
    loc: ARRAY[1..10] OF INTEGER;
BEGIN
  FOR k := 1 TO 10 DO loc[k] := k * k;
  t := 0;
  FOR k := 10 DOWNTO 1 DO t := t + loc[k] * k;
  m := 5;
  FOR k := m TO m + 3 DO t := t - loc[k];
  WRITELN('local ', t);
END;

BEGIN
  FOR i := 0 TO 20 DO bytes[i] := i * 12;
  s := 0;
  FOR i := 20 DOWNTO 0 DO s := s + bytes[i];
  WRITE(s, ' ');
  FOR i := -10 TO 10 DO ints[i] := i * i * i;
  s := 0;
  FOR i := -10 TO 10 DO s := s + ints[i] * i;
  WRITE(s, ' ');
  FOR i := 1 TO 20 DO longs[i] := 100000 * i;
  s := 0;
  FOR i := 1 TO 20 DO s := s + longs[i] DIV 1000 * 3;
  WRITE(s, ' ');
  lim := 12;
  FOR i := 1 TO lim DO BEGIN
    recs[i].A := i;
    recs[i].B := i * 1000;
    recs[i].C := CHR(ORD('a') + i);
  END;
  s := 0;
  FOR i := lim DOWNTO 1 DO s := s + recs[i].A + recs[i].B;
  WRITE(s, ' ', recs[7].C, ' ');
  FOR bi := 1 TO 8 DO reals[bi] := bi / 4;
  r := 0;
  FOR bi := 8 DOWNTO 1 DO r := r + reals[bi];
  WRITELN(r:6:2);
  FOR i := 1 TO 6 DO
    FOR j := 1 TO 7 DO grid[i, j] := i * 10 + j;
  s := 0;
  FOR j := 7 DOWNTO 1 DO
    FOR i := 1 TO 6 DO
      IF (i + j) MOD 2 = 0 THEN s := s + grid[i, j];
  WRITE('grid ', s, ' ');
  n := 0;
  FOR li := 1 TO 20 DO n := n + longs[li] DIV 100000;
  WRITE(n, ' ');
  n := 0;
  FOR bi := 0 TO 20 DO IF ODD(bytes[bi]) THEN n := n + 1 ELSE n := n + 2;
  WRITELN(n);
  FOR i := 1 TO 12 DO BEGIN
    n := recs[i].A * 2;
    recs[13 - i].A := recs[13 - i].A + n;
  END;
  FOR i := 1 TO 12 DO WRITE(recs[i].A, ' ');
  WRITELN;
  Local;
  n := 0;
  FOR i := 1 TO 10 DO BEGIN
    FOR j := i TO 10 DO n := n + ints[j - i];
  END;
  WRITELN('tri ', n);
END.
