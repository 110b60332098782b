{ A loop inside WITH reads a field through the base register after a call in its body has
  changed that register.
  Found by progen: seed 940337 (--cpu 2000, differs: a side-effect counter called 5 times
  in fpc, once here), reduced by hand; the same under 300H and 300L.
  tarvel (h8run) prints: 1 2        fpc -Mtp prints: 5 6
  WITH r puts r's address in r1 ("lea @(-8,fp),r1"); the WHILE test at the loop head reads
  a through @r1; the routine called in the body returns through r1 ("mov.l @sp+,r1",
  "jmp @r1"), and the branch back to the head does not load the base again, so the second
  test reads the code at the return address. }
PROGRAM prog;
TYPE
  TR = RECORD a: INTEGER; b: INTEGER END;
VAR
  r: TR;
  k, n: INTEGER;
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
END.
