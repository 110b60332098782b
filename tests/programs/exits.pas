PROGRAM Exits;
{ EXIT from functions of INTEGER and STRING result, from FOR, WHILE,
  REPEAT and CASE inside routines, from a nested routine, and from the
  main program inside a loop. }
VAR i, n: INTEGER; s: STRING[20];
FUNCTION FirstOver(lim: INTEGER): INTEGER;
VAR k: INTEGER;
BEGIN
  FirstOver := -1;
  FOR k := 1 TO 100 DO
    IF k * k > lim THEN BEGIN FirstOver := k; EXIT; END;
END;
FUNCTION Name(k: INTEGER): STRING;
BEGIN
  Name := 'none';
  IF k = 1 THEN BEGIN Name := 'one'; EXIT END;
  WHILE k > 10 DO BEGIN
    k := k - 10;
    IF k = 5 THEN BEGIN Name := 'five-ish'; EXIT; END;
  END;
  IF k = 2 THEN Name := 'two';
END;
PROCEDURE Count(VAR c: INTEGER);
BEGIN
  REPEAT
    c := c + 1;
    IF c MOD 7 = 0 THEN EXIT;
  UNTIL FALSE;
END;
FUNCTION Kind(c: CHAR): INTEGER;
VAR r: INTEGER;

  PROCEDURE Inner;
  BEGIN
    r := r + 1;
    IF c = ' ' THEN EXIT;
    r := r + 10;
  END;

BEGIN
  r := 0;
  Inner;
  CASE c OF
    'a'..'z': BEGIN r := r + 100; EXIT; END;
    '0'..'9': r := r + 1000;
  END;
  Kind := r;
END;

BEGIN
  WRITELN(Kind(' '), ' ', Kind('7'), ' ', Kind('#'));
  WRITELN(FirstOver(50), ' ', FirstOver(0), ' ', FirstOver(20000));
  WRITELN(Name(1), ' ', Name(2), ' ', Name(35), ' ', Name(42), ' ', Name(3));
  n := 1; Count(n); WRITE(n, ' '); Count(n); WRITELN(n);
  FOR i := 1 TO 10 DO BEGIN
    IF i = 4 THEN EXIT;
    WRITE(i);
  END;
  WRITELN('not reached');
END.
