PROGRAM SetCase;
{ Sets and IN, CASE with ranges, lists and ELSE: short chains and dense
  tables, on INTEGER, CHAR, BYTE and enumeration selectors. }
TYPE
  TDay = (Mon, Tue, Wed, Thu, Fri, Sat, Sun);
VAR
  i, n, vowels, digits, others: INTEGER;
  c: CHAR;
  b: BYTE;
  d: TDay;
  s: STRING[40];

FUNCTION Classify(x: INTEGER): INTEGER;
BEGIN
  CASE x OF
    -100..-1: Classify := -1;
    0: Classify := 0;
    1, 3, 5, 7, 9: Classify := 1;
    2, 4, 6, 8: Classify := 2;
    10..99: Classify := 3;
    1000, 32767: Classify := 5;
  ELSE
    Classify := 4;
  END;
END;

FUNCTION Dense(x: INTEGER): INTEGER;
BEGIN
  CASE x OF
    0: Dense := 10;
    1: Dense := 11;
    2: Dense := 12;
    3: Dense := 13;
    4: Dense := 14;
    5: Dense := 15;
    6: Dense := 16;
    7: Dense := 17;
    8: Dense := 18;
    9: Dense := 19;
    10: Dense := 20;
    11: Dense := 21;
  ELSE
    Dense := -1;
  END;
END;

FUNCTION DayName(e: TDay): STRING;
BEGIN
  CASE e OF
    Mon: DayName := 'Monday';
    Tue: DayName := 'Tuesday';
    Wed: DayName := 'Wednesday';
    Thu: DayName := 'Thursday';
    Fri: DayName := 'Friday';
    Sat, Sun: DayName := 'weekend';
  END;
END;

FUNCTION ByteKind(v: BYTE): CHAR;
BEGIN
  CASE v OF
    0..31: ByteKind := 'c';
    48..57: ByteKind := 'd';
    127: ByteKind := 'x';
    128..255: ByteKind := 'h';
  ELSE
    ByteKind := 'p';
  END;
END;

BEGIN
  FOR i := -3 TO 12 DO WRITE(Classify(i), ' ');
  WRITELN(Classify(-100), ' ', Classify(-101), ' ', Classify(99), ' ', Classify(100),
          ' ', Classify(1000), ' ', Classify(32767), ' ', Classify(-32768));
  FOR i := -2 TO 13 DO WRITE(Dense(i), ' ');
  WRITELN;
  FOR i := 0 TO 6 DO BEGIN
    d := Mon;
    FOR n := 1 TO i DO d := SUCC(d);
    WRITE(DayName(d), ' ');
  END;
  WRITELN;
  WRITELN(ByteKind(0), ByteKind(31), ByteKind(32), ByteKind(48), ByteKind(57), ByteKind(58),
          ByteKind(126), ByteKind(127), ByteKind(128), ByteKind(255));

  s := 'Hello, World 2024! Sets & Cases.';
  vowels := 0; digits := 0; others := 0;
  FOR i := 1 TO LENGTH(s) DO BEGIN
    c := s[i];
    IF c IN ['a', 'e', 'i', 'o', 'u', 'A', 'E', 'I', 'O', 'U'] THEN vowels := vowels + 1
    ELSE IF c IN ['0'..'9'] THEN digits := digits + 1
    ELSE IF NOT (c IN ['a'..'z', 'A'..'Z']) THEN others := others + 1;
  END;
  WRITELN('vowels ', vowels, ' digits ', digits, ' others ', others);
  FOR i := 1 TO LENGTH(s) DO BEGIN
    c := s[i];
    CASE c OF
      'a'..'z': WRITE('l');
      'A'..'Z': WRITE('U');
      '0'..'9': WRITE('9');
      ' ': WRITE('_');
    ELSE
      WRITE('?');
    END;
  END;
  WRITELN;
  n := 0;
  FOR i := 0 TO 255 DO BEGIN
    b := i;
    IF b IN [0, 7, 100..110, 200, 250..255] THEN n := n + 1;
  END;
  WRITELN('byte members ', n);
  n := 0;
  FOR i := -5 TO 300 DO
    IF i IN [1..10, 128, 255] THEN n := n + i;
  WRITELN('integer members ', n);
  d := Wed;
  IF d IN [Sat, Sun] THEN WRITELN('rest') ELSE WRITELN('work');
  IF Sun IN [Fri..Sun] THEN WRITELN('sun in fri..sun');
  IF NOT (Mon IN [Tue..Sun]) THEN WRITELN('mon not in tue..sun');
  n := 0;
  FOR i := 1 TO 40 DO
    CASE i MOD 4 OF
      0: n := n + 1;
      1, 2: n := n + 10;
    ELSE
      n := n + 100;
    END;
  WRITELN('mod case ', n);
END.
