{ Three stores through a pointer in a procedure end in error 98 (out of registers).
  Found by progen: seed 920049 (--cpu 2000, tarvel error 98; also 15 programs of seeds
  910000.. under 300H and 12 of 930000.. under 300L), reduced by hand.
  tarvel: Error:98 at "pw^.nx := ph" (the third store).      fpc -Mtp prints: 2 q
  The same statements in the main block compile; in a procedure every global is reached
  through the display and the registers of the earlier pointer chains are not given back,
  so the third chain finds none free. }
PROGRAM prog;
TYPE
  TP = ^TN;
  TN = RECORD nv: INTEGER; nc: CHAR; nx: TP END;
  TQ = ^BYTE;
VAR
  ph, pw: TP;
  pb: TQ;
  c: CHAR;
PROCEDURE p1(VAR a: CHAR);
BEGIN
  NEW(pw); pw^.nv := pb^; pw^.nc := a; pw^.nx := ph; ph := pw;
END;
BEGIN
  ph := NIL; NEW(pb); pb^ := 2; c := 'q';
  p1(c);
  WRITELN(ph^.nv, ' ', ph^.nc);
END.
