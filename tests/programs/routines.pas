PROGRAM Routines;
{ Nested routines with value and VAR parameters of every type, recursion
  and functions of every result type. }
TYPE
  TColor = (Red, Green, Blue);
  TPair = RECORD
    A, B: INTEGER;
  END;
  TVec = ARRAY[1..4] OF INTEGER;
  TName = STRING[20];
VAR
  b: BYTE;
  i: INTEGER;
  w: WORD;
  l: LONGINT;
  c: CHAR;
  f: BOOLEAN;
  col: TColor;
  p: TPair;
  v: TVec;
  s: TName;
  r: REAL;
  k: INTEGER;

PROCEDURE Bump(VAR xb: BYTE; VAR xi: INTEGER; VAR xw: WORD; VAR xl: LONGINT;
               VAR xc: CHAR; VAR xf: BOOLEAN; VAR xe: TColor);
BEGIN
  xb := xb + 1;
  xi := xi - 1;
  xw := xw + 1000;
  xl := xl * 3;
  xc := SUCC(xc);
  xf := NOT xf;
  xe := SUCC(xe);
END;

PROCEDURE Swap(VAR q: TPair);
VAR t: INTEGER;
BEGIN
  t := q.A; q.A := q.B; q.B := t;
END;

FUNCTION SumVec(x: TVec): INTEGER;
VAR j, t: INTEGER;
BEGIN
  t := 0;
  FOR j := 1 TO 4 DO t := t + x[j];
  x[1] := 999;
  SumVec := t;
END;

PROCEDURE Twice(VAR x: TVec);
VAR j: INTEGER;
BEGIN
  FOR j := 1 TO 4 DO x[j] := x[j] * 2;
END;

FUNCTION Shout(t: TName): TName;
BEGIN
  Shout := t + '!';
END;

FUNCTION Half(x: REAL): REAL;
BEGIN
  Half := x / 2;
END;

FUNCTION NextColor(e: TColor): TColor;
BEGIN
  IF e = Blue THEN NextColor := Red ELSE NextColor := SUCC(e);
END;

FUNCTION IsEven(n: INTEGER): BOOLEAN;
BEGIN
  IsEven := NOT ODD(n);
END;

FUNCTION Initial(t: TName): CHAR;
BEGIN
  Initial := t[1];
END;

FUNCTION LowByte(n: INTEGER): BYTE;
BEGIN
  LowByte := n MOD 256;
END;

FUNCTION Fact(n: INTEGER): LONGINT;
BEGIN
  IF n <= 1 THEN Fact := 1 ELSE Fact := n * Fact(n - 1);
END;

FUNCTION Ackermann(m, n: INTEGER): INTEGER;
BEGIN
  IF m = 0 THEN Ackermann := n + 1
  ELSE IF n = 0 THEN Ackermann := Ackermann(m - 1, 1)
  ELSE Ackermann := Ackermann(m - 1, Ackermann(m, n - 1));
END;

PROCEDURE Outer(depth: INTEGER);
VAR total: INTEGER;

  PROCEDURE Middle(n: INTEGER);

    PROCEDURE Inner;
    BEGIN
      total := total + n * depth;
    END;

  BEGIN
    Inner;
    IF n > 1 THEN Middle(n - 1);
  END;

BEGIN
  total := 0;
  Middle(4);
  WRITELN('outer ', depth, ' total ', total);
END;

FUNCTION Hanoi(n: INTEGER; a, bb, cc: CHAR): INTEGER;
BEGIN
  IF n = 0 THEN Hanoi := 0
  ELSE Hanoi := Hanoi(n - 1, a, cc, bb) + 1 + Hanoi(n - 1, cc, bb, a);
END;

BEGIN
  b := 254; i := -32767; w := 64000; l := 100000; c := 'y'; f := FALSE; col := Red;
  Bump(b, i, w, l, c, f, col);
  WRITE(b, ' ', i, ' ', w, ' ', l, ' ', c, ' ');
  IF f THEN WRITE('true ') ELSE WRITE('false ');
  WRITELN(ORD(col));
  Bump(b, i, w, l, c, f, col);
  WRITE(b, ' ', i, ' ', w, ' ', l, ' ', c, ' ');
  IF f THEN WRITE('true ') ELSE WRITE('false ');
  WRITELN(ORD(col));
  p.A := 3; p.B := -8;
  Swap(p);
  WRITELN('pair ', p.A, ' ', p.B);
  FOR k := 1 TO 4 DO v[k] := k * k;
  WRITELN('sum ', SumVec(v), ' first ', v[1]);
  Twice(v);
  WRITELN('twice ', v[1], ' ', v[2], ' ', v[3], ' ', v[4]);
  s := 'hello';
  s := Shout(Shout(s));
  WRITELN(s, ' ', LENGTH(s), ' ', Initial(s));
  r := Half(Half(10.0));
  WRITELN('half ', r:6:3);
  col := Blue;
  col := NextColor(col);
  WRITELN('next ', ORD(col), ' ', ORD(NextColor(Green)));
  FOR k := 3 TO 6 DO
    IF IsEven(k) THEN WRITELN(k, ' even') ELSE WRITELN(k, ' odd');
  WRITELN('low ', LowByte(1000), ' ', LowByte(255));
  FOR k := 1 TO 12 DO WRITE(Fact(k), ' ');
  WRITELN;
  WRITELN('ack ', Ackermann(2, 3), ' ', Ackermann(3, 3));
  Outer(1);
  Outer(3);
  WRITELN('hanoi ', Hanoi(10, 'A', 'B', 'C'));
END.
