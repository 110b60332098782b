PROGRAM Booleans;
{ BOOLEAN values stored and combined (AND, OR, XOR, NOT, comparisons of
  BOOLEANs), bit operations on integers, and enumerations with ORD, SUCC
  and PRED. }
TYPE
  TLevel = (Low, Mid, High, Max);
VAR
  p, q, r: BOOLEAN;
  flags: ARRAY[1..8] OF BOOLEAN;
  i, n, m: INTEGER;
  w: WORD;
  b: BYTE;
  l: LONGINT;
  lv: TLevel;

PROCEDURE Show(x: BOOLEAN);
BEGIN
  IF x THEN WRITE('T') ELSE WRITE('F');
END;

FUNCTION Majority(a, b, c: BOOLEAN): BOOLEAN;
BEGIN
  Majority := (a AND b) OR (a AND c) OR (b AND c);
END;

FUNCTION Parity(x: WORD): BOOLEAN;
VAR odd1: BOOLEAN;
BEGIN
  odd1 := FALSE;
  WHILE x <> 0 DO BEGIN
    IF (x AND 1) <> 0 THEN odd1 := NOT odd1;
    x := x SHR 1;
  END;
  Parity := odd1;
END;

PROCEDURE Toggle(VAR f: BOOLEAN);
BEGIN
  f := NOT f;
END;

BEGIN
  FOR i := 0 TO 7 DO BEGIN
    p := ODD(i);
    q := ODD(i DIV 2);
    r := ODD(i DIV 4);
    Show(p AND q); Show(p OR q); Show(p XOR q); Show(NOT p);
    Show(p = q); Show(p <> r); Show(Majority(p, q, r));
    WRITE(' ');
  END;
  WRITELN;
  FOR i := 1 TO 8 DO flags[i] := i MOD 3 = 0;
  Toggle(flags[1]);
  Toggle(flags[3]);
  n := 0;
  FOR i := 1 TO 8 DO IF flags[i] THEN n := n + i;
  WRITE('flags ', n, ' ');
  FOR i := 1 TO 8 DO Show(flags[i]);
  WRITELN;
  p := TRUE; q := FALSE;
  r := p AND NOT q AND (3 < 4);
  Show(r);
  r := (p > q) AND (q < p) AND (q <= q);
  Show(r);
  r := NOT (p AND q) = (NOT p OR NOT q);
  Show(r);
  WRITELN;

  w := 43981;
  WRITELN('bits ', w AND 255, ' ', w SHR 8, ' ', w OR 15, ' ', w XOR 65535, ' ', (w SHL 4) AND 65535);
  n := -16;
  WRITELN(n AND 255, ' ', n OR 7, ' ', n XOR -1, ' ', NOT n, ' ', n SHR 2, ' ', 5 SHL 3);
  b := 170;
  WRITELN(b AND 15, ' ', b OR 85, ' ', b XOR 255, ' ', b SHR 4, ' ', NOT b AND 255);
  l := 305419896;
  WRITELN(l AND 65535, ' ', l SHR 16, ' ', l XOR l, ' ', (l SHL 8) SHR 8);
  m := 0;
  FOR i := 0 TO 20 DO IF Parity(i) THEN m := m + 1;
  WRITELN('odd parity ', m);

  lv := Low;
  WHILE lv < Max DO BEGIN
    WRITE(ORD(lv), ' ');
    lv := SUCC(lv);
  END;
  WRITE(ORD(lv), ' ', ORD(PRED(lv)), ' ');
  IF lv = Max THEN WRITE('max ');
  IF (lv > Mid) AND (PRED(lv) >= High) THEN WRITE('order ');
  WRITELN(ORD(SUCC(Low)) + ORD(PRED(Max)), ' ', ORD(High) * 10);
  n := 5;
  WRITELN(SUCC(n), ' ', PRED(n), ' ', PRED(-32767), ' ', SUCC(CHR(65)), ' ', ABS(-n), ' ', ABS(n - 9));
END.
