{ seed 31345940. Cause: optimizer: TARVEL_OFF=window mends it, no single window rule does (a combination); LONGINT g7 := (1 + (g7 AND 2147483647)) in a REPEAT gains 8 instead of 4 after a function with LONGINT loop tests. }
{ differs: line 1: tarvel 'g738', fpc 'g734'
  tarvel prints:
    g738
  fpc prints:
    g734
}
PROGRAM prog;

TYPE
  TR1 = RECORD
    r1f2: CHAR;
  END;
  TR2 = RECORD
    r2f1: CHAR;
  END;
VAR
  g4: STRING[8];
  g6: BYTE;
  g7: LONGINT;
  g10: STRING;
FUNCTION f1(a1: REAL): INTEGER;
VAR
  k1: INTEGER;
  k2: INTEGER;
BEGIN
  f1 := (((255 - ((g7 + g6) AND 2147483647)) AND 2147483647) AND 32767);
    k1 := 0; WHILE (k1 < 3) AND ((100000 DIV 100) = g6) DO BEGIN k1 := k1 + 1;
  END;
  k2 := 0; WHILE (k2 < 4) AND (((g7 - LENGTH(g4)) AND 2147483647) >= (-100)) DO BEGIN k2 := k2 + 1;
  END;
END;
VAR
  k3: INTEGER;
BEGIN
  g4 := '1';
  g6 := 12;
  g7 := 33;
  g10 := 'YXza';
  k3 := 0; REPEAT k3 := k3 + 1;
    g7 := (((5 DIV 4) + ((g7 AND 2147483647) SHR 0)) AND 2147483647);
  UNTIL (k3 >= 5) OR (((LENGTH(g10) SHL 0) AND 255) <> (LENGTH(g10) MOD 2));
  WRITELN('g7', g7);
END.
