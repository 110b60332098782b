{ Not mended in time (fc).  Still differs with the mends of 19-21: tarvel g70, fpc g74.  Not yet checked against the 255-character string rule. }
{ seed 31337576. Cause: code generation (TARVEL_OFF=all still wrong); after g4 := g4 + g4 + g4 repeatedly (past 255 characters), (-LENGTH(g4 + g3)) AND 255 * 7 gives 0 instead of 4.  Not analysed. }
{ differs: line 1: tarvel 'g70', fpc 'g74'
  tarvel prints:
    g70
  fpc prints:
    g74
}
PROGRAM prog;

TYPE
  TE1 = (e1a, e1b, e1c);
  TR1 = RECORD
    r1f1: BYTE;
  END;
VAR
  g3: CHAR;
  g4: STRING;
  g7: BYTE;
  g9: BOOLEAN;
PROCEDURE p1;
VAR
  k2: INTEGER;
BEGIN
  k2 := 0; WHILE (k2 < 5) AND (g4[LENGTH(g4)] <> g4[(1 + (ORD('b') AND 3))]) DO BEGIN k2 := k2 + 1;
    g4 := g4 + g4 + g4;
  END;
END;
PROCEDURE q1(n1: INTEGER);
BEGIN
    IF ((TRUE OR g9) AND (e1c < e1a)) THEN BEGIN
    END ELSE BEGIN
      g7 := ((((-LENGTH(g4 + g3)) AND 255) * (100 AND 7)) AND 255);
    END;
END;
VAR
  k4: LONGINT;
BEGIN
  g3 := 'y';
  g4 := 'ccbX';
  g7 := 33;
  g9 := FALSE;
  p1;
  q1(1);
  WRITELN('g7', g7);
END.
