PROGRAM Bits;
{ Logical and shift operators on every integer size, unsigned WORD and
  BYTE comparisons, DIV and MOD by powers of two with negative operands,
  swaps through temporaries and BOOLEAN functions in conditions. }
VAR
  b, b2: BYTE;
  w, w2: WORD;
  i, j, t: INTEGER;
  l, l2: LONGINT;
  k, n: INTEGER;
  flag: BOOLEAN;

FUNCTION IsEven(x: INTEGER): BOOLEAN;
BEGIN
  IsEven := (x AND 1) = 0;
END;

FUNCTION Between(x, lo, hi: LONGINT): BOOLEAN;
BEGIN
  Between := (x >= lo) AND (x <= hi);
END;

FUNCTION BitCount(v: WORD): INTEGER;
VAR c: INTEGER;
BEGIN
  c := 0;
  WHILE v <> 0 DO BEGIN
    IF (v AND 1) <> 0 THEN c := c + 1;
    v := v SHR 1;
  END;
  BitCount := c;
END;

BEGIN
  b := 200; b2 := 100;
  WRITELN(b + b2, ' ', b AND b2, ' ', b OR b2, ' ', b XOR b2, ' ', b SHR 3, ' ', (b SHL 1) AND 255);
  w := 60000; w2 := 5000;
  WRITELN(w, ' ', w + w2, ' ', w - w2, ' ', w DIV 7, ' ', w MOD 7, ' ', w SHR 4);
  IF w > w2 THEN WRITELN('w > w2') ELSE WRITELN('w <= w2');
  IF w > 40000 THEN WRITELN('w > 40000');
  IF b > 150 THEN WRITELN('b > 150');
  i := -37;
  WRITELN(i DIV 2, ' ', i MOD 2, ' ', i DIV 4, ' ', i MOD 4, ' ', i DIV 8, ' ', i MOD 8);
  WRITELN(i SHL 2, ' ', i AND 255, ' ', i OR 7, ' ', i XOR -1, ' ', NOT i);
  l := -100000;
  WRITELN(l DIV 16, ' ', l MOD 16, ' ', l SHR 4, ' ', l SHL 3, ' ', l AND 65535, ' ', NOT l);
  l := 2147483647; l2 := l + 1;
  WRITELN(l2, ' ', -l);
  i := 32767; j := i + 1;
  WRITELN(j, ' ', j - 1);
  i := 3; j := 8;
  t := i; i := j; j := t;
  WRITELN(i, ' ', j, ' ', t);
  k := 5; n := k; t := n;
  IF t <> 0 THEN WRITELN('t ', t, ' ', n);
  n := 0;
  FOR k := 1 TO 20 DO IF IsEven(k) THEN n := n + k;
  WRITELN('even sum ', n);
  IF IsEven(7) THEN WRITELN('7 even') ELSE WRITELN('7 odd');
  IF NOT IsEven(7) AND Between(5, 1, 10) THEN WRITELN('both');
  flag := Between(100000, 0, 99999) OR IsEven(2);
  IF flag THEN WRITELN('flag');
  n := 0;
  FOR k := 0 TO 255 DO n := n + BitCount(k);
  WRITELN('bits ', n, ' ', BitCount(65535), ' ', BitCount(32768));
  b := 255; b := b + 1;
  WRITELN('wrap ', b);
  w := 0; w := w - 1;
  WRITELN('wrap ', w);
  i := 1000;
  WRITELN((i DIV 2) * 2, ' ', (i * 33) DIV 32, ' ',  ABS(-i));
  IF (i DIV 2) * 2 = i THEN WRITELN('i even');
END.
