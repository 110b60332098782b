PROGRAM ReadIn;
{ Reads a count, then a name and a score per entry, one line each, and a
  final line character by character; prints a ranked table. }
TYPE
  TEntry = RECORD
    Name: STRING[12];
    Score: INTEGER;
  END;
VAR
  entries: ARRAY[1..10] OF TEntry;
  n, i, j, total: INTEGER;
  big: LONGINT;
  t: TEntry;
  c: CHAR;
  letters, spaces: INTEGER;
  r: REAL;
  rest: STRING[20];

BEGIN
  READLN(n);
  FOR i := 1 TO n DO BEGIN
    READLN(entries[i].Name);
    READLN(entries[i].Score);
  END;
  READLN(big);
  READLN(r);
  total := 0;
  FOR i := 1 TO n DO total := total + entries[i].Score;
  FOR i := 1 TO n - 1 DO
    FOR j := i + 1 TO n DO
      IF entries[j].Score > entries[i].Score THEN BEGIN
        t := entries[i]; entries[i] := entries[j]; entries[j] := t;
      END;
  FOR i := 1 TO n DO
    WITH entries[i] DO
      WRITELN(i:2, '. ', Name, ' ':12 - LENGTH(Name), Score:6);
  WRITELN('total ', total, ' average ', total DIV n);
  WRITELN('big ', big * 2, ' real ', r * 2:8:3);
  letters := 0; spaces := 0;
  REPEAT
    READ(c);
    IF c = ' ' THEN spaces := spaces + 1
    ELSE IF c <> '.' THEN letters := letters + 1;
  UNTIL c = '.';
  WRITELN('letters ', letters, ' spaces ', spaces);
  READLN(rest);
  READLN(c);
  WRITELN('rest [', rest, '] next line starts with ', c);
END.
