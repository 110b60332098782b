PROGRAM UseUnit;
{ Calls the routines of unit MathUnit (mathunit.pas).  The two ".asm"
  files are assembled separately and linked together: the unit's routines
  are declared EXTERNAL here and reached by their names. }
FUNCTION Gcd(a, b: INTEGER): INTEGER; EXTERNAL;
FUNCTION Power(base: LONGINT; e: INTEGER): LONGINT; EXTERNAL;
BEGIN
  WRITELN('gcd(84, 36) = ', Gcd(84, 36));
  WRITELN('3^10 = ', Power(3, 10));
END.
