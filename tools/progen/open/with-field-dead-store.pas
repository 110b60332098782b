{ A store to a record field is dropped as dead although a read of the same field through
  the WITH base lies between it and the next store.
  Found by progen: seed 420304 (--cpu 2000, differs), reduced by hand; the same under 300H
  and 300L.
  tarvel (h8run) prints: 9      fpc -Mtp prints: -11
  "mov.b r0,@(-6,fp)" of v.t := 20 is taken for dead because the next store to @(-6,fp)
  comes before any read of @(-6,fp) by name; the read in between is "mov.b @(2,r1),r0"
  through the WITH base r1 = fp-8, the same byte.  TARVEL_OFF=RuleDeadStore gives fpc's
  output.  A read through a VAR parameter's address in its place is not dropped. }
PROGRAM prog;
TYPE
  TV = RECORD
    f: INTEGER;
    t: BYTE;
  END;
VAR
  v: TV;
BEGIN
  v.f := 9;
  v.t := 20;
  WITH v DO BEGIN
    v.t := t;
    WRITELN(f - v.t);
  END;
END.
