{ Inside WITH, code reached after a call reads or writes through the base register that the
  call has changed.
  Found by progen: seed 940337 (--cpu 2000, differs: a side-effect counter called 5 times in
  fpc, once here) and 940199 (a CASE arm with a call), reduced by hand; the same under 300H
  and 300L.
  tarvel (h8run) prints:      fpc -Mtp prints:
    1 2                         5 6
    7 9 4                       7 5 4
  WITH r puts r's address in r1 ("lea @(-8,fp),r1"); a routine called inside returns
  through r1 ("mov.l @sp+,r1", "jmp @r1").  The base is loaded again from its save slot
  only where the text that follows the call needs it: the WHILE test at the loop head (first
  loop) and the statement after the CASE (second one, reached from the arm that called f1
  by a branch past the ELSE arm's reload) use r1 as it is. }
PROGRAM prog;
TYPE
  TR = RECORD a: INTEGER; b: INTEGER END;
VAR
  r: TR;
  k, n, c: INTEGER;
FUNCTION f1(x: INTEGER): INTEGER;
BEGIN
  f1 := x + 1;
END;
BEGIN
  r.a := 7; r.b := 9;
  WITH r DO BEGIN
    k := 0; WHILE (k < 5) AND (a = 7) DO BEGIN k := k + 1;
      n := f1(k);
    END;
  END;
  WRITELN(k, ' ', n);
  c := 1;
  WITH r DO BEGIN
    CASE c OF
      1: BEGIN n := f1(3); END;
      ELSE BEGIN a := 4; END;
    END;
    b := 5;
  END;
  WRITELN(r.a, ' ', r.b, ' ', n);
END.
