PROGRAM Compare;
{ Comparisons across types: WORD values above 32767, BYTE against
  negative INTEGERs, LONGINT against INTEGER, CHAR order, and MIN/MAX
  helpers of every integer type, with the results counted. }
VAR
  w1, w2: WORD;
  b1, b2: BYTE;
  i1, i2: INTEGER;
  l1, l2: LONGINT;
  c1, c2: CHAR;
  k, hits: INTEGER;
  ws: ARRAY[1..6] OF WORD;
  bs: ARRAY[1..6] OF BYTE;

PROCEDURE Mark(cond: BOOLEAN);
BEGIN
  IF cond THEN WRITE('1') ELSE WRITE('0');
END;

FUNCTION MaxW(a, b: WORD): WORD;
BEGIN
  IF a > b THEN MaxW := a ELSE MaxW := b;
END;

FUNCTION MinB(a, b: BYTE): BYTE;
BEGIN
  IF a < b THEN MinB := a ELSE MinB := b;
END;

FUNCTION MaxL(a, b: LONGINT): LONGINT;
BEGIN
  IF a >= b THEN MaxL := a ELSE MaxL := b;
END;

BEGIN
  w1 := 40000; w2 := 1000;
  Mark(w1 > w2); Mark(w1 < w2); Mark(w1 >= 40000); Mark(w1 <= 39999); Mark(w1 = 40000); Mark(w2 <> 1000);
  WRITE(' ');
  b1 := 200; b2 := 100;
  Mark(b1 > b2); Mark(b1 < b2); Mark(b1 > 127); Mark(b2 < 128); Mark(b1 >= 200); Mark(b1 <= 199);
  WRITE(' ');
  i1 := -5; i2 := 3;
  Mark(i1 < i2); Mark(i1 > i2); Mark(i1 < 0); Mark(b1 > i1); Mark(i1 < b2); Mark(-32768 < i1);
  WRITE(' ');
  l1 := 70000; l2 := -70000;
  Mark(l1 > l2); Mark(l1 > i2); Mark(l2 < i1); Mark(l1 > 65535); Mark(l2 < -65536); Mark(l1 = 70000);
  WRITE(' ');
  c1 := 'a'; c2 := 'Z';
  Mark(c1 > c2); Mark(c1 = 'a'); Mark(c2 >= 'A'); Mark(c2 <= 'Z'); Mark(CHR(200) > c1); Mark(c1 <> c2);
  WRITELN;
  ws[1] := 65535; ws[2] := 32768; ws[3] := 32767; ws[4] := 0; ws[5] := 1; ws[6] := 50000;
  bs[1] := 255; bs[2] := 128; bs[3] := 127; bs[4] := 0; bs[5] := 1; bs[6] := 200;
  hits := 0;
  FOR k := 1 TO 6 DO BEGIN
    IF ws[k] > 32767 THEN hits := hits + 1;
    IF bs[k] >= 128 THEN hits := hits + 10;
    IF ws[k] < bs[k] THEN hits := hits + 100;
  END;
  WRITELN('hits ', hits);
  WRITELN(MaxW(65535, 1), ' ', MaxW(32768, 32767), ' ', MinB(255, 128), ' ', MinB(0, 1),
          ' ', MaxL(-1, -2), ' ', MaxL(2147483647, -2147483647));
  w1 := 0;
  FOR k := 1 TO 6 DO w1 := MaxW(w1, ws[k]);
  b1 := 255;
  FOR k := 1 TO 6 DO b1 := MinB(b1, bs[k]);
  WRITELN('max ', w1, ' min ', b1);
  i1 := 0;
  FOR k := 1 TO 6 DO
    IF (ws[k] > 100) AND (ws[k] < 60000) OR (bs[k] = 0) THEN i1 := i1 + k;
  WRITELN('mixed ', i1);
END.
