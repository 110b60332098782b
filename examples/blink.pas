PROGRAM Blink;
{ Blinks a LED on bit 0 of port 1 of an H8/3048 board.  On the board the
  timer interrupt's vector points at Tick, which counts ticks and turns the
  LED every Period ticks.  The main program blinks the LED a few times by a
  counted delay first, printing what it does, so it also runs without the
  timer. }
CONST
  Period = 50;
  Blinks = 6;
VAR
  P1DDR: BYTE ABSOLUTE $FFFFC0;
  P1DR: BYTE ABSOLUTE $FFFFC2;
  Ticks: WORD;
  Shown: INTEGER;

PROCEDURE Tick(VAR r: REGISTERS); INTERRUPT;
BEGIN
  Ticks := Ticks + 1;
  IF Ticks >= Period THEN BEGIN
    Ticks := 0;
    P1DR := P1DR XOR 1;
  END;
END;

PROCEDURE Delay(n: INTEGER);
VAR
  i: INTEGER;
BEGIN
  FOR i := 1 TO n DO;
END;

BEGIN
  P1DDR := $FF;
  P1DR := 0;
  Ticks := 0;
  FOR Shown := 1 TO Blinks DO BEGIN
    P1DR := P1DR XOR 1;
    WRITELN('LED ', P1DR AND 1);
    Delay(1000);
  END;
END.
