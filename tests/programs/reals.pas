PROGRAM Reals;
{ REAL arithmetic, conversions from integers, TRUNC, SQRT, comparisons and
  WRITE with widths and decimals. }
VAR
  a, b, c, x, sum: REAL;
  i, n: INTEGER;
  l: LONGINT;
  b8: BYTE;
  v: ARRAY[1..5] OF REAL;

FUNCTION Power(base: REAL; e: INTEGER): REAL;
VAR r: REAL;
BEGIN
  r := 1.0;
  WHILE e > 0 DO BEGIN
    r := r * base;
    e := e - 1;
  END;
  Power := r;
END;

FUNCTION Newton(y: REAL): REAL;
VAR g: REAL;
    k: INTEGER;
BEGIN
  g := y / 2;
  FOR k := 1 TO 20 DO g := (g + y / g) / 2;
  Newton := g;
END;

PROCEDURE Solve(p, q, r: REAL);
VAR d: REAL;
BEGIN
  d := q * q - 4 * p * r;
  IF d < 0 THEN WRITELN('no real roots')
  ELSE IF d = 0 THEN WRITELN('one root ', -q / (2 * p):8:4)
  ELSE WRITELN('roots ', (-q + SQRT(d)) / (2 * p):8:4, ' ', (-q - SQRT(d)) / (2 * p):8:4);
END;

PROCEDURE Scale(VAR z: REAL; f: REAL);
BEGIN
  z := z * f;
END;

BEGIN
  a := 1.5;
  b := -2.25;
  c := a * b + 10;
  WRITELN(a:6:2, b:8:3, c:10:4);
  WRITELN(a + b:5:2, ' ', a - b:5:2, ' ', a / b:9:5, ' ', -a:4:1);
  i := 7;
  x := i / 2;
  WRITELN('7/2 = ', x:4:2, ' trunc ', TRUNC(x), ' ', TRUNC(-x));
  l := 100000;
  x := l;
  x := x * 3 + i;
  WRITELN('long ', x:10:1, ' ', TRUNC(x / 1000));
  b8 := 200;
  x := b8;
  WRITELN('byte ', x:6:1);
  WRITELN('power ', Power(2, 10):8:1, ' ', Power(0.5, 3):8:5, ' ', Power(1.1, 5):9:6);
  WRITELN('sqrt ', SQRT(2.0):10:7, ' ', Newton(2.0):10:7, ' ', SQRT(144):6:2);
  Solve(1, -3, 2);
  Solve(1, 2, 1);
  Solve(1, 0, 1);
  Solve(2, 3, -5);
  sum := 0;
  FOR n := 1 TO 5 DO BEGIN
    v[n] := 1 / n;
    sum := sum + v[n];
  END;
  WRITELN('harmonic ', sum:9:6);
  FOR n := 1 TO 5 DO WRITE(v[n]:7:3);
  WRITELN;
  x := 3;
  Scale(x, 2.5);
  Scale(v[2], 10);
  WRITELN('scaled ', x:5:2, ' ', v[2]:5:2);
  IF a < c THEN WRITE('a<c ');
  IF b <= -2.25 THEN WRITE('b<=-2.25 ');
  IF a <> 1.5 THEN WRITE('wrong ') ELSE WRITE('a=1.5 ');
  IF i > 6.5 THEN WRITE('i>6.5');
  WRITELN;
  WRITELN('[', 0.0:6:2, '] [', 12.5:3:0, '] [', 2.675:1:2, '] [', -0.004:6:2, ']');
  WRITELN('pi ', PI:12:9);
END.
