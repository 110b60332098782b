{ x - (4 OR x) of a LONGINT parameter subtracts a register from itself.
  Found by progen: seed 940463 (--cpu 2000, differs: a recursive function), reduced by
  hand; the same under 300H.
  tarvel (h8run) prints: -6 6 -6      fpc -Mtp prints: -2 6 -6
  The OR with 4 becomes "bset #2,r0" on the register that holds a7; the later load of a7
  for the left operand is then taken as already in r0, which "bset" has changed, and the
  difference is "sub.l r0,r0".  TARVEL_OFF=UseBitSet, =ReuseLoadedRegister or
  =ApplyRegisterRules each give fpc's output. }
PROGRAM prog;
VAR g: INTEGER; x: LONGINT;
FUNCTION rf2(n2: INTEGER; a7: LONGINT): LONGINT;
BEGIN
  IF n2 <= 0 THEN rf2 := g
  ELSE rf2 := (rf2(n2 - 1, (a7 - (LENGTH('eb1d') OR a7))) - a7);
END;
BEGIN
  g := 2;
  WRITELN(rf2(2, 8), ' ', rf2(1, -4), ' ', rf2(1, 8));
END.
