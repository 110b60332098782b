{ VAL inside WITH: the code is stored through a WITH base reloaded into r1, the register
  that holds the code.
  Found by progen (300H): seed 910037 (differs), also 910080 and 910129, reduced by hand.
  tarvel (h8run) prints:      fpc -Mtp prints:
    2 3                         2 3
    0 12 800 0                  0 12 0 0
    0.1250 -546                 0.1250 0
  After "bsr \val" (and "bsr \asc2r") the WITH record's address is loaded back from its save
  slot into r1 ("mov.l @(-284,fp),r1"), over the code that \val left there, and the code's
  store then writes the low word of that address ("mov.w r1,@(-274,r2)").  Without WITH, or
  with a code target that is not reached through the WITH base, VAL agrees with fpc. }
PROGRAM prog;
TYPE
  TR = RECORD a: INTEGER; b: INTEGER END;
  TQ = ^TR;
VAR
  p: TQ;
  s: STRING;
  arr: ARRAY[1..4] OF INTEGER;
  i: INTEGER;
  r: TR;
  x: REAL;
BEGIN
  NEW(p); p^.a := 2; p^.b := 3;
  FOR i := 1 TO 4 DO arr[i] := 0;
  s := '12';
  WITH p^ DO BEGIN
    VAL(s, arr[a], arr[b]);
    WRITELN(a, ' ', b);
  END;
  WRITELN(arr[1], ' ', arr[2], ' ', arr[3], ' ', arr[4]);
  s := '0.1250'; r.a := 1; r.b := 33;
  WITH r DO BEGIN
    VAL(s, x, b);
  END;
  WRITELN(x:0:4, ' ', r.b);
END.
