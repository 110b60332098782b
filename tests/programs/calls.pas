PROGRAM CallsInExpressions;
{ Calls inside expressions: function results on both sides of an
  operator, calls in array indexes and arguments, string functions in
  concatenations, VAR parameters handed down through several levels and
  a counter that shows each call runs exactly once. }
TYPE
  TArr = ARRAY[1..6] OF INTEGER;
VAR
  data: TArr;
  calls, i, n: INTEGER;
  s: STRING[60];
  l: LONGINT;
  r: REAL;

FUNCTION Next(VAR k: INTEGER): INTEGER;
BEGIN
  k := k + 1;
  calls := calls + 1;
  Next := k;
END;

FUNCTION Sq(x: INTEGER): INTEGER;
BEGIN
  calls := calls + 1;
  Sq := x * x;
END;

FUNCTION Big(x: INTEGER): LONGINT;
BEGIN
  Big := x * 100000;
END;

FUNCTION Half(x: REAL): REAL;
BEGIN
  Half := x / 2;
END;

FUNCTION Word2(x: INTEGER): STRING;
BEGIN
  CASE x OF
    1: Word2 := 'one';
    2: Word2 := 'two';
    3: Word2 := 'three';
  ELSE
    Word2 := '?';
  END;
END;

FUNCTION Twice(t: STRING): STRING;
BEGIN
  Twice := t + t;
END;

PROCEDURE Level3(VAR a: TArr; VAR total: INTEGER);
VAR k: INTEGER;
BEGIN
  FOR k := 1 TO 6 DO total := total + a[k];
  a[6] := total;
END;

PROCEDURE Level2(VAR a: TArr; VAR total: INTEGER);
BEGIN
  a[1] := a[1] + 100;
  Level3(a, total);
END;

PROCEDURE Level1(VAR a: TArr; VAR total: INTEGER);
BEGIN
  total := 0;
  Level2(a, total);
END;

BEGIN
  calls := 0;
  FOR i := 1 TO 6 DO data[i] := i * 3;
  n := 0;
  WRITELN(Sq(3) + Sq(4), ' ', Sq(Sq(2)) - Sq(3), ' ', data[Sq(2) - 2], ' ', calls);
  i := 0;
  n := Next(i) + Next(i) * 10;
  n := n DIV 10 + n MOD 10;
  WRITELN(n, ' ', i, ' ', calls);
  l := Big(3) + Big(-2) * 2;
  WRITELN(l, ' ', Big(Sq(2)) DIV Big(2));
  r := Half(Half(9)) + Half(1);
  WRITELN(r:6:3, ' ', Half(3) * Half(4):6:2);
  s := Word2(1) + '-' + Word2(2) + '-' + Word2(Sq(2) - 1) + '-' + Word2(7);
  WRITELN(s, ' ', LENGTH(Word2(3) + Word2(3)), ' ', Twice(Word2(2)), ' ', POS('two', s));
  s := COPY(Twice('abc'), 2, 4) + Twice(COPY('xyz', 2, 1));
  WRITELN(s);
  IF Word2(1) < Word2(2) THEN WRITELN('one < two');
  IF Twice('a') = 'aa' THEN WRITELN('aa');
  Level1(data, n);
  WRITELN('levels ', n, ' ', data[1], ' ', data[6]);
  calls := 0;
  i := 0;
  FOR n := 1 TO 3 DO data[Next(i)] := Sq(n) + Sq(n + 1);
  WRITELN(data[1], ' ', data[2], ' ', data[3], ' ', data[4], ' ', data[5], ' ', i, ' ', calls);
END.
