PROGRAM Format;
VAR
  i: INTEGER;
  l: LONGINT;
  r: REAL;
  s: STRING[40];
  c: CHAR;
  b: BOOLEAN;
BEGIN
  i := -1234;
  l := 123456;
  r := 3.25;
  s := 'Hello';
  s := s + ', H8';
  c := 'x';
  b := i < 0;
  WRITELN('integer: ', i, ' [', i:8, ']');
  WRITELN('longint: ', l);
  WRITELN('real: ', r:8:3);
  WRITELN('string: ', s, ' length ', LENGTH(s));
  WRITELN('char: ', c);
  IF b THEN WRITELN('negative') ELSE WRITELN('not negative');
  STR(l, s);
  WRITELN('str: ', s);
END.
