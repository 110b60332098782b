PROGRAM SortRecords;
{ Sorts a table of parts by weight with insertion sort and prints it. }
TYPE
  TPart = RECORD
    Name: STRING[12];
    Weight: INTEGER;
  END;
VAR
  Parts: ARRAY[1..6] OF TPart;
  Count: INTEGER;

PROCEDURE Add(n: STRING; w: INTEGER);
BEGIN
  Count := Count + 1;
  Parts[Count].Name := n;
  Parts[Count].Weight := w;
END;

PROCEDURE Sort;
VAR
  i, j: INTEGER;
  t: TPart;
BEGIN
  FOR i := 2 TO Count DO BEGIN
    t := Parts[i];
    j := i - 1;
    WHILE (j >= 1) AND (Parts[j].Weight > t.Weight) DO BEGIN
      Parts[j + 1] := Parts[j];
      j := j - 1;
    END;
    Parts[j + 1] := t;
  END;
END;

PROCEDURE Show;
VAR
  i: INTEGER;
BEGIN
  FOR i := 1 TO Count DO
    WITH Parts[i] DO
      WRITELN(Name, ' ', Weight:5);
END;

BEGIN
  Count := 0;
  Add('bolt', 12);
  Add('gear', 250);
  Add('washer', 3);
  Add('spring', 40);
  Add('shaft', 1200);
  Add('nut', 8);
  Sort;
  Show;
END.
