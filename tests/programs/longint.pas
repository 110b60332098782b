PROGRAM LongArith;
{ LONGINT arithmetic with DIV and MOD of negative values, mixes of BYTE,
  WORD, INTEGER and LONGINT, GCD and Fibonacci numbers. }
VAR
  a, b, c: LONGINT;
  i, j: INTEGER;
  w: WORD;
  bt: BYTE;
  fib: ARRAY[0..46] OF LONGINT;
  k: INTEGER;

FUNCTION Gcd(x, y: LONGINT): LONGINT;
BEGIN
  IF y = 0 THEN Gcd := x ELSE Gcd := Gcd(y, x MOD y);
END;

FUNCTION GcdLoop(x, y: INTEGER): INTEGER;
VAR t: INTEGER;
BEGIN
  WHILE y <> 0 DO BEGIN
    t := x MOD y;
    x := y;
    y := t;
  END;
  GcdLoop := x;
END;

FUNCTION Digits(x: LONGINT): INTEGER;
VAR n: INTEGER;
BEGIN
  IF x < 0 THEN x := -x;
  n := 1;
  WHILE x >= 10 DO BEGIN
    x := x DIV 10;
    n := n + 1;
  END;
  Digits := n;
END;

FUNCTION DigitSum(x: LONGINT): INTEGER;
VAR s: INTEGER;
BEGIN
  s := 0;
  REPEAT
    s := s + x MOD 10;
    x := x DIV 10;
  UNTIL x = 0;
  DigitSum := s;
END;

PROCEDURE DivMod(x: LONGINT; y: INTEGER);
BEGIN
  WRITE(x DIV y, ':', x MOD y, ' ');
END;

BEGIN
  a := 2000000000;
  b := 147483647;
  c := a + b;
  WRITELN(c, ' ', c + 1, ' ', -c - 1);
  a := 123456789;
  WRITELN(a * 10, ' ', a DIV 1000, ' ', a MOD 1000, ' ', -a DIV 1000, ' ', -a MOD 1000);
  DivMod(7, 2); DivMod(-7, 2); DivMod(7, -2); DivMod(-7, -2);
  DivMod(100000, 7); DivMod(-100000, 7); DivMod(-1, 32767);
  WRITELN;
  i := -7; j := 2;
  WRITELN(i DIV j, ' ', i MOD j, ' ', (-i) DIV j, ' ', i DIV (-j), ' ', i MOD (-j));
  i := 300; j := 200;
  a := i * j;
  b := i;
  WRITELN('int*int ', a, ' ', b * j, ' ', i * 200);
  bt := 250; w := 60000; i := -5;
  a := bt + w + i;
  WRITELN('mix ', a, ' ', bt * bt, ' ', w DIV bt, ' ', w - bt * 200);
  w := 65535;
  a := w;
  a := a + 1;
  WRITELN('word ', w, ' ', a, ' ', w + 1);
  a := -1;
  WRITELN('shift ', a SHR 28, ' ', 1 SHL 20, ' ', ABS(a), ' ', ABS(-2147483647));
  a := 1;
  FOR k := 1 TO 31 DO a := a * 2;
  WRITELN('pow ', a, ' ', a - 1, ' ', (a - 1) DIV 65536);

  WRITELN('gcd ', Gcd(1071, 462), ' ', Gcd(2147483646, 1073741823), ' ', Gcd(270, 192),
          ' ', GcdLoop(1071, 462), ' ', GcdLoop(-48, 18));
  fib[0] := 0; fib[1] := 1;
  FOR k := 2 TO 46 DO fib[k] := fib[k - 1] + fib[k - 2];
  WRITELN('fib ', fib[20], ' ', fib[30], ' ', fib[40], ' ', fib[46]);
  c := 0;
  FOR k := 0 TO 46 DO
    IF ODD(fib[k]) THEN c := c + 1;
  WRITELN('odd fibs ', c, ' digits ', Digits(fib[46]), ' ', Digits(-5), ' sum ', DigitSum(fib[46]));
  a := 1000000;
  b := a * a DIV a;
  WRITELN('wrap ', a * a, ' ', b);
  IF (a > 999999) AND (a < 1000001) THEN WRITELN('range ok');
  a := 65536;
  IF a > 65535 THEN WRITE('gt ');
  IF a <> 0 THEN WRITE('nz ');
  IF -a < -65535 THEN WRITE('neg ');
  WRITELN;
END.
