PROGRAM Chains;
{ ELSE IF chains and CASE statements whose tests and arms begin alike:
  chains on REAL, STRING, LONGINT, CHAR and function results, and CASE
  arms that share their first and last statements, inside loops. }
VAR
  i, k, n: INTEGER;
  r: REAL;
  s: STRING[10];
  l: LONGINT;
  c: CHAR;
  total: LONGINT;
  calls: INTEGER;

FUNCTION F(x: INTEGER): INTEGER;
BEGIN
  calls := calls + 1;
  F := x MOD 4;
END;

FUNCTION RealKind(x: REAL): INTEGER;
BEGIN
  IF x < -1 THEN RealKind := 1
  ELSE IF x < 0 THEN RealKind := 2
  ELSE IF x = 0 THEN RealKind := 3
  ELSE IF x <= 1 THEN RealKind := 4
  ELSE RealKind := 5;
END;

FUNCTION StrKind(x: STRING): INTEGER;
BEGIN
  IF x = 'alpha' THEN StrKind := 1
  ELSE IF x < 'beta' THEN StrKind := 2
  ELSE IF x = 'beta' THEN StrKind := 3
  ELSE IF x > 'omega' THEN StrKind := 5
  ELSE StrKind := 4;
END;

FUNCTION LongKind(x: LONGINT): INTEGER;
BEGIN
  IF x < -100000 THEN LongKind := 1
  ELSE IF x < 0 THEN LongKind := 2
  ELSE IF x < 65536 THEN LongKind := 3
  ELSE LongKind := 4;
END;

BEGIN
  r := -3;
  FOR i := 1 TO 9 DO BEGIN
    WRITE(RealKind(r));
    r := r + 0.75;
  END;
  WRITE(' ');
  WRITE(StrKind('alpha'), StrKind('aardvark'), StrKind('beta'), StrKind('gamma'), StrKind('zeta'), StrKind(''));
  WRITE(' ');
  WRITE(LongKind(-200000), LongKind(-100000), LongKind(-1), LongKind(0), LongKind(65535), LongKind(65536));
  WRITELN;
  calls := 0;
  n := 0;
  FOR i := 0 TO 7 DO
    IF F(i) = 0 THEN n := n + 1
    ELSE IF F(i) = 1 THEN n := n + 10
    ELSE IF F(i) = 2 THEN n := n + 100
    ELSE n := n + 1000;
  WRITELN('f chain ', n, ' calls ', calls);
  total := 0;
  FOR i := 1 TO 20 DO BEGIN
    l := i * 1000;
    CASE i MOD 5 OF
      0: BEGIN total := total + l; total := total + 1; END;
      1: BEGIN total := total + l; total := total - 1; END;
      2, 3: BEGIN total := total + l * 2; total := total + 1; END;
    ELSE
      total := total + l;
    END;
  END;
  WRITELN('case total ', total);
  n := 0;
  FOR i := 1 TO 26 DO BEGIN
    c := CHR(ORD('a') + i - 1);
    IF c IN ['a', 'e', 'i', 'o', 'u'] THEN n := n + 100
    ELSE IF c < 'h' THEN n := n + 1
    ELSE IF c = 'x' THEN n := n + 50
    ELSE n := n + 2;
  END;
  WRITE('chars ', n, ' ');
  k := 0;
  i := 0;
  REPEAT
    i := i + 1;
    CASE i OF
      1..3: k := k + i;
      4, 6: k := k * 2;
      5: k := k - 1;
    ELSE
      IF ODD(i) THEN k := k + 1 ELSE k := k + 3;
    END;
  UNTIL (i >= 12) OR (k > 1000);
  WRITELN(k, ' ', i);
  s := 'b';
  n := 0;
  FOR i := 1 TO 4 DO BEGIN
    IF s = 'a' THEN n := n + 1
    ELSE IF s = 'b' THEN BEGIN n := n + 10; s := 'c'; END
    ELSE IF s = 'c' THEN BEGIN n := n + 100; s := 'a'; END;
  END;
  WRITELN('strings ', n, ' ', s);
END.
