PROGRAM Nested;
{ Routines nested three deep that loop over the variables of the routines
  around them, records reached through WITH and pointers, VAR parameters
  updated in loops, and CASE arms that call routines inside loops. }
TYPE
  PNode = ^TNode;
  TNode = RECORD
    Value: INTEGER;
    Weight: LONGINT;
    Next: PNode;
  END;
  TPoint = RECORD
    X, Y: INTEGER;
  END;
VAR
  Head, p: PNode;
  Pts: ARRAY[1..10] OF TPoint;
  Sums: ARRAY[0..3] OF LONGINT;
  i, n: INTEGER;
  big: LONGINT;

PROCEDURE Push(v: INTEGER);
VAR q: PNode;
BEGIN
  NEW(q);
  q^.Value := v;
  q^.Weight := v * 1000;
  q^.Next := Head;
  Head := q;
END;

FUNCTION ListSum: LONGINT;
VAR q: PNode; s: LONGINT;
BEGIN
  s := 0; q := Head;
  WHILE q <> NIL DO BEGIN s := s + q^.Weight + q^.Value; q := q^.Next; END;
  ListSum := s;
END;

PROCEDURE Outer(m: INTEGER; VAR total: LONGINT);
VAR k, acc, r, q, u: INTEGER;
  PROCEDURE Middle(d: INTEGER);
  VAR j: INTEGER;
    PROCEDURE Inner;
    BEGIN
      FOR k := 1 TO m DO acc := acc + k * d;
      FOR r := m DOWNTO 1 DO total := total + r;
    END;
  BEGIN
    FOR j := 1 TO 3 DO Inner;
    FOR k := 0 TO d DO acc := acc - 1;
  END;
BEGIN
  acc := 0;
  FOR u := 1 TO 4 DO Middle(u);
  total := total + acc;
END;

PROCEDURE Bump(VAR x: INTEGER; by: INTEGER);
BEGIN
  x := x + by;
END;

FUNCTION Kind(v: INTEGER): INTEGER;
BEGIN
  CASE v MOD 5 OF
    0: Kind := 10;
    1: BEGIN Bump(v, 7); Kind := v; END;
    2, 3: Kind := -v;
  ELSE
    Kind := 0;
  END;
END;

PROCEDURE Tally(v: INTEGER);
BEGIN
  Sums[v MOD 4] := Sums[v MOD 4] + v;
END;

BEGIN
  Head := NIL;
  FOR i := 1 TO 12 DO Push(i * i);
  WRITELN('list ', ListSum);
  p := Head; n := 0;
  WHILE (p <> NIL) AND (p^.Value > 20) DO BEGIN n := n + 1; p := p^.Next; END;
  WRITELN('above 20: ', n);

  FOR i := 1 TO 10 DO
    WITH Pts[i] DO BEGIN X := i * 3; Y := 100 - i * i; END;
  n := 0;
  FOR i := 1 TO 10 DO
    WITH Pts[i] DO
      IF X > Y THEN n := n + X - Y ELSE Bump(n, 1);
  WRITELN('points ', n, ' ', Pts[10].Y);

  big := 0;
  Outer(5, big);
  WRITELN('outer ', big);
  big := 0;
  Outer(1, big);
  WRITELN('outer1 ', big);

  n := 0;
  FOR i := -7 TO 20 DO n := n + Kind(i);
  WRITELN('kinds ', n);
  FOR i := 0 TO 3 DO Sums[i] := 0;
  FOR i := 1 TO 50 DO
    CASE i MOD 3 OF
      0: Tally(i);
      1: Tally(i * 2);
      2: Tally(i + 100);
    END;
  FOR i := 0 TO 3 DO WRITE(Sums[i], ' ');
  WRITELN;
  n := 0;
  FOR i := 1 TO 30 DO Bump(n, i MOD 7);
  WRITELN('bumped ', n);
END.
