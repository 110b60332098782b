PROGRAM Arrays;
{ Multi-dimensional arrays with negative bounds, a sieve, sorting and
  binary search. }
CONST
  N = 20;
  FirstCh = 'a';
  LastCh = 'e';
VAR
  grid: ARRAY[-2..2, -3..1] OF INTEGER;
  cube: ARRAY[-1..1, 0..2, -5..-4] OF BYTE;
  sieve: ARRAY[2..200] OF BOOLEAN;
  data: ARRAY[1..N] OF INTEGER;
  counts: ARRAY[FirstCh..LastCh] OF INTEGER;
  longs: ARRAY[-3..3] OF LONGINT;
  i, j, k, count, seed: INTEGER;
  ch: CHAR;
  total: LONGINT;

FUNCTION Find(key: INTEGER): INTEGER;
VAR lo, hi, mid: INTEGER;
BEGIN
  lo := 1; hi := N; Find := 0;
  WHILE lo <= hi DO BEGIN
    mid := (lo + hi) DIV 2;
    IF data[mid] = key THEN BEGIN
      Find := mid;
      lo := hi + 1;
    END
    ELSE IF data[mid] < key THEN lo := mid + 1
    ELSE hi := mid - 1;
  END;
END;

PROCEDURE QuickSort(l, r: INTEGER);
VAR a, b, pivot, t: INTEGER;
BEGIN
  a := l; b := r;
  pivot := data[(l + r) DIV 2];
  REPEAT
    WHILE data[a] < pivot DO a := a + 1;
    WHILE data[b] > pivot DO b := b - 1;
    IF a <= b THEN BEGIN
      t := data[a]; data[a] := data[b]; data[b] := t;
      a := a + 1; b := b - 1;
    END;
  UNTIL a > b;
  IF l < b THEN QuickSort(l, b);
  IF a < r THEN QuickSort(a, r);
END;

BEGIN
  FOR i := -2 TO 2 DO
    FOR j := -3 TO 1 DO
      grid[i, j] := i * 10 + j;
  total := 0;
  FOR i := 2 DOWNTO -2 DO BEGIN
    FOR j := -3 TO 1 DO BEGIN
      WRITE(grid[i, j]:4);
      total := total + grid[i][j];
    END;
    WRITELN;
  END;
  WRITELN('grid total ', total, ' corner ', grid[-2, -3], ' ', grid[2, 1]);

  count := 0;
  FOR i := -1 TO 1 DO
    FOR j := 0 TO 2 DO
      FOR k := -5 TO -4 DO BEGIN
        count := count + 1;
        cube[i, j, k] := count;
      END;
  WRITELN('cube ', cube[-1, 0, -5], ' ', cube[0, 1, -4], ' ', cube[1, 2, -4], ' ', SIZEOF(cube));

  FOR i := 2 TO 200 DO sieve[i] := TRUE;
  FOR i := 2 TO 14 DO
    IF sieve[i] THEN BEGIN
      j := i * i;
      WHILE j <= 200 DO BEGIN
        sieve[j] := FALSE;
        j := j + i;
      END;
    END;
  count := 0;
  FOR i := 2 TO 200 DO
    IF sieve[i] THEN BEGIN
      count := count + 1;
      IF i > 170 THEN WRITE(i, ' ');
    END;
  WRITELN('primes ', count);

  seed := 7;
  FOR i := 1 TO N DO BEGIN
    seed := (seed * 37 + 11) MOD 101;
    data[i] := seed - 50;
  END;
  QuickSort(1, N);
  FOR i := 1 TO N DO WRITE(data[i], ' ');
  WRITELN;
  WRITELN('find ', Find(data[1]), ' ', Find(data[13]), ' ', Find(data[N]), ' ', Find(1000));

  FOR k := 0 TO 4 DO counts[CHR(ORD('a') + k)] := 0;
  FOR i := 1 TO N DO BEGIN
    ch := CHR(ORD('a') + (data[i] + 60) MOD 5);
    counts[ch] := counts[ch] + 1;
  END;
  ch := 'a';
  REPEAT
    WRITE(ch, '=', counts[ch], ' ');
    ch := SUCC(ch);
  UNTIL ch > 'e';
  WRITELN;

  FOR i := -3 TO 3 DO longs[i] := 100000 * i;
  total := 0;
  FOR i := 3 DOWNTO -3 DO total := total + longs[i] * i;
  WRITELN('longs ', longs[-3], ' ', longs[3], ' ', total);
END.
