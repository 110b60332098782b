PROGRAM Loops;
{ FOR, WHILE and REPEAT over INTEGER, BYTE, LONGINT, enumeration, WORD and
  CHAR values, across the edges 127/128, 255/256 and 32767/32768. }
TYPE
  TColor = (Red, Orange, Yellow, Green, Blue, Indigo, Violet);
VAR
  i, j, n, lim: INTEGER;
  b, bl: BYTE;
  l, ll, lsum: LONGINT;
  w: WORD;
  c: CHAR;
  e, first, last: TColor;
  count: LONGINT;

PROCEDURE LocalLoops(lo, hi: INTEGER);
VAR k, s: INTEGER;
    kb: BYTE;
BEGIN
  s := 0;
  FOR k := lo TO hi DO s := s + k;
  WRITE('sum ', lo, '..', hi, '=', s);
  s := 0;
  FOR k := hi DOWNTO lo DO s := s - 1;
  WRITE(' count ', -s);
  s := 0;
  FOR kb := 125 TO 130 DO s := s + kb;
  WRITELN(' bytes ', s);
END;

BEGIN
  n := 0;
  FOR i := 32760 TO 32766 DO n := n + 1;
  WRITE(n, ' ');
  n := 0;
  FOR i := -32768 TO -32760 DO n := n + 1;
  WRITE(n, ' ');
  n := 0;
  FOR i := -32767 DOWNTO -32768 DO n := n + 1;
  WRITE(n, ' ');
  n := 0;
  FOR i := 5 TO 4 DO n := n + 1;
  WRITE(n, ' ');
  n := 0;
  FOR i := 4 DOWNTO 5 DO n := n + 1;
  WRITELN(n);

  n := 0;
  FOR b := 120 TO 135 DO n := n + b;
  WRITE('b ', n, ' ');
  n := 0;
  FOR b := 250 TO 254 DO n := n + 1;
  WRITE(n, ' ');
  n := 0;
  FOR b := 130 DOWNTO 126 DO n := n * 2 + b - 125;
  WRITE(n, ' ');
  n := 0;
  FOR b := 200 DOWNTO 1 DO n := n + 1;
  WRITE(n, ' ');
  bl := 140;
  n := 0;
  FOR b := 100 TO bl DO n := n + 1;
  WRITELN(n);

  lsum := 0;
  FOR l := 32765 TO 32770 DO lsum := lsum + l;
  WRITE('l ', lsum, ' ');
  lsum := 0;
  FOR l := 65533 TO 65538 DO lsum := lsum + l;
  WRITE(lsum, ' ');
  ll := -32770;
  count := 0;
  FOR l := -32766 DOWNTO ll DO count := count + 1;
  WRITE(count, ' ');
  count := 0;
  FOR l := 99990 TO 100010 DO count := count + 1;
  WRITELN(count);

  FOR e := Red TO Violet DO WRITE(ORD(e));
  WRITE(' ');
  FOR e := Violet DOWNTO Yellow DO WRITE(ORD(e));
  first := Orange; last := Blue;
  n := 0;
  FOR e := first TO last DO n := n + 1;
  WRITELN(' ', n);

  w := 32765;
  n := 0;
  WHILE w < 32770 DO BEGIN
    w := w + 1;
    n := n + 1;
  END;
  WRITE('w ', w, ' ', n, ' ');
  w := 65530;
  n := 0;
  REPEAT
    w := w + 1;
    n := n + 1;
  UNTIL w = 65535;
  WRITE(w, ' ', n, ' ');
  w := w + 1;
  WRITELN(w);

  c := 'x';
  REPEAT
    WRITE(c);
    c := SUCC(c);
  UNTIL c > 'z';
  c := 'Z';
  WHILE c >= 'U' DO BEGIN
    WRITE(c);
    c := PRED(c);
  END;
  WRITELN;

  b := 250;
  n := 0;
  REPEAT
    b := b + 1;
    n := n + 1;
  UNTIL b = 0;
  WRITE('wrap ', n, ' ');
  i := 32766;
  n := 0;
  WHILE i > 0 DO BEGIN
    i := i + 1;
    n := n + 1;
  END;
  WRITELN(i, ' ', n);

  n := 0;
  FOR i := 1 TO 10 DO
    FOR j := i TO 10 DO
      IF (i + j) MOD 3 = 0 THEN n := n + 1;
  WRITE('pairs ', n, ' ');
  lim := 5;
  n := 0;
  FOR i := 1 TO lim DO BEGIN
    lim := lim + 1;
    n := n + 1;
  END;
  WRITELN(n, ' ', lim);
  LocalLoops(1, 100);
  LocalLoops(-50, -40);
  LocalLoops(3, 2);
END.
