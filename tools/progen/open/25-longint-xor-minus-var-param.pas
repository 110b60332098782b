{ seed 31345050. Cause: code generation; (TRUNC(0.5) XOR g2) - ((g7 - g2) AND 2147483647) for LONGINT g2 set through a VAR parameter in a WHILE gives 20 instead of 2147483590.  Reproduced on current fd (also with TARVEL_OFF=all: "w8 a 20"); not analysed further, out of time. }
{ differs: line 1: tarvel 'w8 a 20', fpc 'w8 a 2147483590'
  tarvel prints:
    w8 a 20
  fpc prints:
    w8 a 2147483590
}
PROGRAM prog;

TYPE
  TS1 = 2..11;
  TA1 = ARRAY[TS1] OF INTEGER;
  TR1 = RECORD
    r1f1: BOOLEAN;
  END;
VAR
  g1: INTEGER;
  g2: LONGINT;
  g5: TS1;
  g6: TA1;
  g7: BYTE;
  g8: CHAR;
PROCEDURE p1(a1: BYTE; VAR a2: LONGINT; VAR a3: CHAR);
VAR
  v2: INTEGER;
  k1: INTEGER;
BEGIN
  v2 := 7;
  g5 := (2 + ((((ORD('#') + g6[(2 + (g1 AND 7))]) AND 32767) + ((g5 - a1) AND 32767)) AND 7));
  k1 := 0; WHILE (k1 < 1) AND (((-5) AND 255) > ((2 - g7) AND 255)) DO BEGIN k1 := k1 + 1;
      a2 := (g5 AND 32767);
  END;
END;
VAR
  k5: INTEGER;
  k6: INTEGER;
BEGIN
  g1 := 3;
  g2 := (-1);
  g5 := 5;
  g6[2] := 9;
g6[3] := (-1);
g6[4] := 2;
g6[5] := 1;
g6[6] := 33;
g6[7] := 30000;
g6[8] := 2;
g6[9] := 64;
g6[10] := 1;
g6[11] := 3;
  g7 := 64;
  g8 := 'a';
  CASE g5 OF
    4: BEGIN
      k5 := 0; WHILE (k5 < 2) AND TRUE DO BEGIN k5 := k5 + 1;
      END;
    END;
    ELSE BEGIN
      k6 := 0; WHILE (k6 < 4) AND (g8 IN [' ', 'x', 'A'..'Z']) DO BEGIN k6 := k6 + 1;
      END;
    END;
  END;
  p1(((g7 SHL 3) AND 255), g2, g8);
        WRITELN('w8', ' ', g8, ' ', (((TRUNC(0.5) XOR g2) - ((g7 - g2) AND 2147483647)) AND 2147483647));
END.
