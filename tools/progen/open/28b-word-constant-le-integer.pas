{ Reduced from random seed 52008350.
  tarvel+h8run: 1 1 1 1      fpc -Mtp: 0 0 0 0
  A constant of the WORD range (33333, also 100000 DIV 3) compared with an INTEGER expression
  gives TRUE for small INTEGER values: the compare seems done on 16 bits as signed, 33333 read as
  -32203. Same with TARVEL_OFF=all, so code generation (the relation of a WORD-range constant and
  an INTEGER), not a rewrite. Not one of the documented BYTE differences: taken as a fault, not
  mended yet. }
PROGRAM prog;
VAR b: BOOLEAN; g8: INTEGER;
BEGIN
  g8 := 33; b := ((100000 DIV 3) <= SUCC(g8)); IF b THEN WRITELN(1) ELSE WRITELN(0);
  g8 := -12; b := ((100000 DIV 3) <= SUCC(g8)); IF b THEN WRITELN(1) ELSE WRITELN(0);
  g8 := 0; b := (33333 <= SUCC(g8)); IF b THEN WRITELN(1) ELSE WRITELN(0);
  g8 := 0; b := (33333 <= g8 + 1); IF b THEN WRITELN(1) ELSE WRITELN(0);
END.
