UNIT MathUnit;
{ Small integer helpers shared by programs. }
INTERFACE
FUNCTION Gcd(a, b: INTEGER): INTEGER;
FUNCTION Power(base: LONGINT; e: INTEGER): LONGINT;
IMPLEMENTATION
FUNCTION Gcd(a, b: INTEGER): INTEGER;
VAR
  t: INTEGER;
BEGIN
  WHILE b <> 0 DO BEGIN
    t := a MOD b;
    a := b;
    b := t;
  END;
  Gcd := a;
END;

FUNCTION Power(base: LONGINT; e: INTEGER): LONGINT;
VAR
  p: LONGINT;
BEGIN
  p := 1;
  WHILE e > 0 DO BEGIN
    p := p * base;
    e := e - 1;
  END;
  Power := p;
END;
END.
