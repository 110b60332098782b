PROGRAM Consts;
{ Constants and typed constants: constant expressions, arrays and records
  of typed constants used as tables, string constants, SIZEOF of the
  types, and nested CASE statements on table values. }
CONST
  Base = 10;
  Limit = Base * Base - 1;
  Neg = -Base;
  Star = '*';
  Big = 100000;
TYPE
  TEntry = RECORD
    Code: INTEGER;
    Mark: CHAR;
    Weight: LONGINT;
  END;
  TColor = (Red, Green, Blue);
CONST
  Table: ARRAY[1..4] OF TEntry = (
    (Code: 3; Mark: 'c'; Weight: 300000),
    (Code: -1; Mark: 'n'; Weight: -5),
    (Code: 42; Mark: 'x'; Weight: 7),
    (Code: 0; Mark: 'z'; Weight: 0));
  Names: ARRAY[TColor] OF STRING[5] = ('red', 'green', 'blue');
  Squares: ARRAY[0..5] OF BYTE = (0, 1, 4, 9, 16, 25);
  Matrix: ARRAY[1..2, 1..3] OF INTEGER = ((1, 2, 3), (-4, -5, -6));
  Ratio: REAL = 0.125;
  Title: STRING[5] = 'Table';
  Flags: ARRAY[1..3] OF BOOLEAN = (TRUE, FALSE, TRUE);
VAR
  i, j, s: INTEGER;
  w: LONGINT;
  c: TColor;

BEGIN
  WRITELN(Title, ' ', Limit, ' ', Neg, ' ', Big * 3, ' ', Star, Star, ' ', Limit DIV 7, ' ', -Neg MOD 3);
  w := 0;
  FOR i := 1 TO 4 DO
    WITH Table[i] DO BEGIN
      WRITE(Code, Mark, ' ');
      w := w + Weight;
    END;
  WRITELN(w);
  FOR c := Red TO Blue DO WRITE(Names[c], LENGTH(Names[c]), ' ');
  WRITELN;
  s := 0;
  FOR i := 0 TO 5 DO s := s + Squares[i];
  WRITE(s, ' ');
  s := 0;
  FOR i := 1 TO 2 DO
    FOR j := 1 TO 3 DO s := s + Matrix[i, j] * j;
  WRITE(s, ' ', Ratio * 8:4:1, ' ');
  FOR i := 1 TO 3 DO IF Flags[i] THEN WRITE(i);
  WRITELN;
  WRITELN(SIZEOF(TEntry), ' ', SIZEOF(Table), ' ', SIZEOF(Names), ' ', SIZEOF(Matrix), ' ', SIZEOF(TColor), ' ', SIZEOF(REAL));
  FOR i := 1 TO 4 DO BEGIN
    CASE Table[i].Mark OF
      'a'..'m': CASE Table[i].Code OF
                  0..9: WRITE('small ');
                ELSE
                  WRITE('big ');
                END;
      'n': WRITE('none ');
      'x', 'y': CASE Table[i].Weight > 5 OF
                  TRUE: WRITE('heavy ');
                  FALSE: WRITE('light ');
                END;
    ELSE
      WRITE('other ');
    END;
  END;
  WRITELN;
END.
