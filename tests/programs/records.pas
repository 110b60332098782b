PROGRAM Records;
{ Records with variant parts, arrays of records, WITH and typed constants. }
TYPE
  TKind = (Circle, Rect, Dot);
  TShape = RECORD
    Id: BYTE;
    Name: STRING[7];
    CASE Kind: TKind OF
      Circle: (Radius: INTEGER);
      Rect: (W, H: INTEGER; Filled: BOOLEAN);
      Dot: ();
  END;
  TOverlay = RECORD
    CASE INTEGER OF
      0: (L: LONGINT);
      1: (W0, W1: WORD);
      2: (B0, B1, B2, B3: BYTE);
  END;
  TPoint = RECORD
    X, Y: INTEGER;
  END;
  TLine = RECORD
    P, Q: TPoint;
    Tag: CHAR;
  END;
CONST
  Primes: ARRAY[1..6] OF INTEGER = (2, 3, 5, 7, 11, 13);
  Origin: TPoint = (X: 10; Y: -20);
  Greeting: STRING[10] = 'hi there';
  Limit: LONGINT = 70000;
  Letter: CHAR = 'Q';
VAR
  Shapes: ARRAY[1..4] OF TShape;
  Lines: ARRAY[0..2] OF TLine;
  o: TOverlay;
  i, sum: INTEGER;
  pt: TPoint;

PROCEDURE Describe(VAR s: TShape);
BEGIN
  WITH s DO BEGIN
    WRITE(Id, ' ', Name, ': ');
    CASE Kind OF
      Circle: WRITELN('circle r=', s.Radius);
      Rect: BEGIN
        WRITE('rect ', s.W, 'x', s.H);
        IF s.Filled THEN WRITELN(' filled') ELSE WRITELN(' empty');
      END;
      Dot: WRITELN('dot');
    END;
  END;
END;

FUNCTION Area(s: TShape): INTEGER;
BEGIN
  CASE s.Kind OF
    Circle: Area := 3 * s.Radius * s.Radius;
    Rect: Area := s.W * s.H;
  ELSE
    Area := 0;
  END;
END;

PROCEDURE Shift(VAR l: TLine; dx, dy: INTEGER);
BEGIN
  WITH l.P DO BEGIN
    X := X + dx;
    Y := Y + dy;
  END;
  WITH l.Q DO BEGIN
    X := X + dx;
    Y := Y + dy;
  END;
END;

BEGIN
  WITH Shapes[1] DO BEGIN Id := 1; Name := 'wheel'; Kind := Circle; END;
  Shapes[1].Radius := 5;
  WITH Shapes[2] DO BEGIN Id := 2; Name := 'board'; Kind := Rect; END;
  Shapes[2].W := 4; Shapes[2].H := 6; Shapes[2].Filled := TRUE;
  WITH Shapes[3] DO BEGIN Id := 3; Name := 'pixel'; Kind := Dot; END;
  Shapes[4] := Shapes[2];
  Shapes[4].Id := 4;
  Shapes[4].Name := 'frame-long';
  Shapes[4].Filled := FALSE;
  Shapes[4].H := 7;
  sum := 0;
  FOR i := 1 TO 4 DO BEGIN
    Describe(Shapes[i]);
    sum := sum + Area(Shapes[i]);
  END;
  WRITELN('total sum ', sum);
  WRITELN('sizes ', SIZEOF(TShape), ' ', SIZEOF(TOverlay), ' ', SIZEOF(TLine));

  o.L := 305419896;
  WRITELN('words ', o.W0, ' ', o.W1);
  WRITELN('bytes ', o.B0, ' ', o.B1, ' ', o.B2, ' ', o.B3);
  o.B3 := 0;
  WRITELN('long ', o.L);

  FOR i := 0 TO 2 DO
    WITH Lines[i] DO BEGIN
      P.X := i; P.Y := i * 2;
      Q := P;
      Q.X := Q.X + 100;
      Tag := CHR(ORD('a') + i);
    END;
  Shift(Lines[1], -5, 50);
  FOR i := 0 TO 2 DO
    WITH Lines[i] DO
      WRITELN(Tag, ' (', P.X, ',', P.Y, ')-(', Q.X, ',', Q.Y, ')');

  sum := 0;
  FOR i := 1 TO 6 DO sum := sum + Primes[i];
  WRITELN('primes ', sum, ' last ', Primes[6]);
  pt := Origin;
  WRITELN('origin ', pt.X, ' ', pt.Y, ' ', Origin.Y);
  WRITELN(Greeting, ' ', LENGTH(Greeting), ' ', Limit + 1, ' ', Letter);
  WRITELN(COPY(Greeting, 4, 5), ' ', Limit * 2, ' ', Primes[Primes[2]]);
END.
