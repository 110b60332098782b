{$CPU 300L} {i:CPU}
{ uses: charword enumcast forward pointer strproc strvar succpred tconst variant varshift } {i:USES}
PROGRAM prog;
{@CHECKS}
TYPE
  TS1 = 0..3;
  TR1 = RECORD
    r1f1: CHAR;
    r1f2: BOOLEAN;
    r1f3: BYTE;
    r1f4: STRING[8];
  END;
  TA2 = ARRAY[1..4] OF TR1;
  TP1 = ^TN1;
  TN1 = RECORD
    nv1: INTEGER;
    nc1: CHAR;
    nx1: TP1;
  END;
  TQ1 = ^LONGINT;
  TQ2 = ^TR1;
  TV1 = RECORD
    v1f1: BYTE;
    CASE v1t1: BYTE OF
      1: (v1v3: STRING[5]; v1v4: STRING[5]);
  END;
CONST
  tc1: LONGINT = 70000; {i:tc1}
  tc2: STRING[8] = '2y1'; {i:tc2}
  tc3: STRING[3] = ''; {i:tc3}
VAR
  g2: STRING; {d:g2}
  g4: WORD; {d:g4}
  g6: TA2; {d:g6}
  g7: TR1; {d:g7}
  g8: BYTE; {d:g8}
  g9: INTEGER; {d:g9}
  ph1: TP1; {d:ph1}
  pw1: TP1; {d:pw1}
  pp1: TQ1; {d:pp1}
  pp2: TQ2; {d:pp2}
  pp3: TQ2; {d:pp3}
  gv1: TV1; {d:gv1}
PROCEDURE p1(VAR a7: STRING); {d:p1}
VAR
  v2: TS1; {d:v2}
BEGIN
  v2 := 3; {i:v2}
  a7 := COPY(a7, 2, 5) + pp2^.r1f4[{@cS(}(1 + (POS(COPY(g7.r1f4, {@cI(}(gv1.v1t1 AND 7){@)}, {@cI(}({@cL(}(pp1^ DIV {@cB(}(1 OR 1){@)}){@)} AND
      7){@)}), g6[3].r1f4) AND 3)){@, LENGTH(pp2^.r1f4)}{@)}];
  WITH g6[(1 + (g8 AND 3))], gv1 DO BEGIN
    WRITELN('w3', ' ', g2 + 'bX2Y ', ' ', {@cB(}(((ORD(pp3^.r1f4[{@cS(}(1 + (2 AND 0)){@, LENGTH(pp3^.r1f4)}{@)}]) SHL 4) AND 255) DIV {@cB(}((((g7.r1f3
        * r1f3) AND 32767) AND 127) OR 1){@)}){@)});
  END;
END;
VAR
  k1: INTEGER; {d:k1}
BEGIN
  g2 := 'zbY2abz'; {i:g2}
  g4 := 12; {i:g4}
  g6[1].r1f1 := 'b'; {i:g6}
g6[1].r1f2 := FALSE; {i:g6}
g6[1].r1f3 := 3; {i:g6}
g6[1].r1f4 := 'xzX'; {i:g6}
g6[2].r1f1 := 'c'; {i:g6}
g6[2].r1f2 := FALSE; {i:g6}
g6[2].r1f3 := 9; {i:g6}
g6[2].r1f4 := 'xby2xX'; {i:g6}
g6[3].r1f1 := 'a'; {i:g6}
g6[3].r1f2 := TRUE; {i:g6}
g6[3].r1f3 := 5; {i:g6}
g6[3].r1f4 := '1'; {i:g6}
g6[4].r1f1 := 'y'; {i:g6}
g6[4].r1f2 := FALSE; {i:g6}
g6[4].r1f3 := 0; {i:g6}
g6[4].r1f4 := '  2'; {i:g6}
  g7.r1f1 := 'A'; {i:g7}
g7.r1f2 := FALSE; {i:g7}
g7.r1f3 := 11; {i:g7}
g7.r1f4 := ' y 2'; {i:g7}
  g8 := 12; {i:g8}
  g9 := 64; {i:g9}
  ph1 := NIL; {i:ph1}
  pw1 := NIL; {i:pw1}
  NEW(pp1); {i:pp1}
pp1^ := 3; {i:pp1}
  NEW(pp2); {i:pp2}
pp2^.r1f1 := 'A'; {i:pp2}
pp2^.r1f2 := FALSE; {i:pp2}
pp2^.r1f3 := 2; {i:pp2}
pp2^.r1f4 := 'X'; {i:pp2}
  NEW(pp3); {i:pp3}
pp3^.r1f1 := 'c'; {i:pp3}
pp3^.r1f2 := FALSE; {i:pp3}
pp3^.r1f3 := 33; {i:pp3}
pp3^.r1f4 := ' zY c'; {i:pp3}
  gv1.v1f1 := 80; {i:gv1}
gv1.v1t1 := 5; {i:gv1}
  k1 := 0; REPEAT k1 := k1 + 1;
    pw1 := ph1; WHILE pw1 <> NIL DO BEGIN pw1^.nv1 := {@cI(}(pw1^.nv1 + (SUCC(g6[(1 + (g9 AND 3))].r1f3) AND 255)){@)}; WRITELN('w7', ' ', pw1^.nv1,
        ' ', pw1^.nc1); pw1 := pw1^.nx1 END;
    p1(g2);
  UNTIL (k1 >= 1) OR ({@cL(}(-tc1){@)} > (({@cI(}g4{@)} * g6[(1 + (tc1 AND 3))].r1f3) AND 32767));
END.
