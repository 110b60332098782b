PROGRAM Recursion;
{ Recursion with local arrays and string values: merge sort, flood fill,
  mutual recursion through FORWARD, string permutations and the ways to
  make change, each checked against counts. }
TYPE
  TList = ARRAY[1..16] OF INTEGER;
VAR
  list: TList;
  board: ARRAY[0..7, 0..9] OF CHAR;
  i, j, filled: INTEGER;
  perms: INTEGER;
  lastPerm: STRING[6];
  coins: ARRAY[1..4] OF INTEGER;

PROCEDURE MergeSort(VAR a: TList; lo, hi: INTEGER);
VAR mid, p, q, k: INTEGER;
    tmp: TList;
BEGIN
  IF lo < hi THEN BEGIN
    mid := (lo + hi) DIV 2;
    MergeSort(a, lo, mid);
    MergeSort(a, mid + 1, hi);
    p := lo; q := mid + 1; k := lo;
    WHILE (p <= mid) OR (q <= hi) DO BEGIN
      IF (q > hi) OR ((p <= mid) AND (a[p] <= a[q])) THEN BEGIN
        tmp[k] := a[p]; p := p + 1;
      END
      ELSE BEGIN
        tmp[k] := a[q]; q := q + 1;
      END;
      k := k + 1;
    END;
    FOR k := lo TO hi DO a[k] := tmp[k];
  END;
END;

PROCEDURE Fill(r, c: INTEGER);
BEGIN
  IF (r >= 0) AND (r <= 7) AND (c >= 0) AND (c <= 9) THEN
    IF board[r, c] = '.' THEN BEGIN
      board[r, c] := '#';
      filled := filled + 1;
      Fill(r + 1, c); Fill(r - 1, c); Fill(r, c + 1); Fill(r, c - 1);
    END;
END;

FUNCTION IsOdd(n: INTEGER): BOOLEAN; FORWARD;

FUNCTION IsEven(n: INTEGER): BOOLEAN;
BEGIN
  IF n = 0 THEN IsEven := TRUE ELSE IsEven := IsOdd(n - 1);
END;

FUNCTION IsOdd(n: INTEGER): BOOLEAN;
BEGIN
  IF n = 0 THEN IsOdd := FALSE ELSE IsOdd := IsEven(n - 1);
END;

PROCEDURE Permute(done, rest: STRING);
VAR k: INTEGER;
BEGIN
  IF rest = '' THEN BEGIN
    perms := perms + 1;
    lastPerm := done;
    IF perms <= 3 THEN WRITE(done, ' ');
  END
  ELSE
    FOR k := 1 TO LENGTH(rest) DO
      Permute(done + rest[k], COPY(rest, 1, k - 1) + COPY(rest, k + 1, 10));
END;

FUNCTION Ways(amount, kind: INTEGER): LONGINT;
BEGIN
  IF amount = 0 THEN Ways := 1
  ELSE IF (amount < 0) OR (kind = 0) THEN Ways := 0
  ELSE Ways := Ways(amount - coins[kind], kind) + Ways(amount, kind - 1);
END;

BEGIN
  FOR i := 1 TO 16 DO list[i] := (i * 37) MOD 23 - 11;
  MergeSort(list, 1, 16);
  FOR i := 1 TO 16 DO WRITE(list[i], ' ');
  WRITELN;
  FOR i := 0 TO 7 DO
    FOR j := 0 TO 9 DO
      IF (i = 3) AND (j < 8) OR (j = 6) AND (i > 3) THEN board[i, j] := 'X'
      ELSE board[i, j] := '.';
  filled := 0;
  Fill(0, 0);
  WRITE('filled ', filled, ' ');
  filled := 0;
  Fill(7, 0);
  WRITELN(filled);
  FOR i := 0 TO 7 DO BEGIN
    FOR j := 0 TO 9 DO WRITE(board[i, j]);
    WRITELN;
  END;
  IF IsEven(10) AND IsOdd(7) AND NOT IsEven(99) THEN WRITELN('parity ok');
  perms := 0;
  Permute('', 'abcd');
  WRITELN(perms, ' ', lastPerm);
  coins[1] := 1; coins[2] := 5; coins[3] := 10; coins[4] := 25;
  WRITELN('ways ', Ways(10, 4), ' ', Ways(30, 4), ' ', Ways(100, 4));
END.
