PROGRAM Numeric;
{ REAL values in records and arrays passed by value and VAR, recursion on
  REAL results, SIN and COS in an integration, and conversions between
  REAL, LONGINT and INTEGER. }
TYPE
  TPoint = RECORD
    X, Y: REAL;
    Name: CHAR;
  END;
  TPoly = ARRAY[0..4] OF REAL;
VAR
  pts: ARRAY[1..4] OF TPoint;
  poly: TPoly;
  i: INTEGER;
  area, len: REAL;
  l: LONGINT;

FUNCTION Dist(a, b: TPoint): REAL;
BEGIN
  Dist := SQRT((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y));
END;

PROCEDURE Move(VAR p: TPoint; dx, dy: REAL);
BEGIN
  p.X := p.X + dx;
  p.Y := p.Y + dy;
END;

FUNCTION Eval(VAR c: TPoly; x: REAL): REAL;
VAR k: INTEGER;
    v: REAL;
BEGIN
  v := 0;
  FOR k := 4 DOWNTO 0 DO v := v * x + c[k];
  Eval := v;
END;

FUNCTION Bisect(lo, hi: REAL; depth: INTEGER): REAL;
VAR mid: REAL;
BEGIN
  mid := (lo + hi) / 2;
  IF depth = 0 THEN Bisect := mid
  ELSE IF Eval(poly, lo) * Eval(poly, mid) <= 0 THEN Bisect := Bisect(lo, mid, depth - 1)
  ELSE Bisect := Bisect(mid, hi, depth - 1);
END;

FUNCTION Simpson(a, b: REAL; n: INTEGER): REAL;
VAR h, s: REAL;
    k: INTEGER;
BEGIN
  h := (b - a) / n;
  s := SIN(a) + SIN(b);
  FOR k := 1 TO n - 1 DO
    IF ODD(k) THEN s := s + 4 * SIN(a + k * h)
    ELSE s := s + 2 * SIN(a + k * h);
  Simpson := s * h / 3;
END;

BEGIN
  pts[1].X := 0; pts[1].Y := 0; pts[1].Name := 'A';
  pts[2].X := 4; pts[2].Y := 0; pts[2].Name := 'B';
  pts[3].X := 4; pts[3].Y := 3; pts[3].Name := 'C';
  pts[4] := pts[3];
  pts[4].X := 0;
  pts[4].Name := 'D';
  len := 0;
  area := 0;
  FOR i := 1 TO 4 DO BEGIN
    len := len + Dist(pts[i], pts[i MOD 4 + 1]);
    area := area + pts[i].X * pts[i MOD 4 + 1].Y - pts[i MOD 4 + 1].X * pts[i].Y;
  END;
  WRITELN('perimeter ', len:6:2, ' area ', area / 2:6:2, ' diagonal ', Dist(pts[1], pts[3]):6:2);
  Move(pts[3], -1.5, 0.5);
  WRITELN(pts[3].Name, ' ', pts[3].X:5:2, ' ', pts[3].Y:5:2);
  poly[0] := -2; poly[1] := 0; poly[2] := 1; poly[3] := 0; poly[4] := 0;
  WRITELN('p(3) ', Eval(poly, 3):6:2, ' root ', Bisect(0, 2, 30):10:6);
  WRITELN('integral ', Simpson(0, PI, 20):10:6, ' cos ', COS(0):4:1, ' ', COS(PI):5:1);
  l := 1234567;
  area := l;
  area := area / 1000;
  WRITELN(area:10:3, ' ', TRUNC(area), ' ', TRUNC(-area), ' ', TRUNC(area * 10) - l DIV 100);
  area := 1;
  FOR i := 1 TO 10 DO area := area * 1.05;
  WRITELN('interest ', area:8:5, ' ', TRUNC(area * 10000));
END.
