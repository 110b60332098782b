{ A REAL divided by an integer DIV is computed as (a * y) / x.
  Found by progen: seed 910400 (--cpu 300H, differs), also 5005 of an earlier run under
  300L, reduced by hand.
  tarvel (h8run) prints:      fpc -Mtp prints:
    115.2000                    172.8000
    1.0                         1.3
  The quotient 2.7 / (t DIV 2), t = 3, is rotated as if the DIV were a "/": 2.7 * 2 / 3
  in place of 2.7 / 1. }
PROGRAM prog;
VAR
  t, k: INTEGER;
  x: REAL;
BEGIN
  x := 3.0; t := TRUNC(x); k := 32;
  WRITELN((2.7 / (t DIV 2)) * 64:0:4);
  WRITELN(3.5 / (k DIV 13) - SIN(2.7):1:1);
END.
