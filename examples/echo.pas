PROGRAM Echo;
{ Serial echo: reads lines from the serial device AUX and sends each back in
  upper case with its length, until a line "END" arrives.  Errors go to the
  error device ERRDV. }
VAR
  Line: STRING[80];
  i, Count: INTEGER;
BEGIN
  Count := 0;
  WRITELN(AUX, 'echo ready');
  REPEAT
    READLN(AUX, Line);
    FOR i := 1 TO LENGTH(Line) DO
      Line[i] := UPCASE(Line[i]);
    IF Line <> 'END' THEN BEGIN
      Count := Count + 1;
      WRITELN(AUX, Line, ' (', LENGTH(Line), ')');
    END;
  UNTIL Line = 'END';
  IF Count = 0 THEN
    WRITELN(ERRDV, 'no lines');
  WRITELN(AUX, Count, ' lines');
END.
