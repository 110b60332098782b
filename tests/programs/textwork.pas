PROGRAM TextWork;
{ Strings: building, searching, copying, comparing and converting in
  loops; sets of characters; a word counter and a Caesar shift. }
VAR
  s, t, u: STRING;
  short: STRING[10];
  i, n, code, words: INTEGER;
  l: LONGINT;
  c: CHAR;
  inword: BOOLEAN;

FUNCTION Reverse(x: STRING): STRING;
VAR r: STRING; k: INTEGER;
BEGIN
  r := '';
  FOR k := LENGTH(x) DOWNTO 1 DO r := r + x[k];
  Reverse := r;
END;

FUNCTION Caesar(x: STRING; shift: INTEGER): STRING;
VAR k: INTEGER;
BEGIN
  FOR k := 1 TO LENGTH(x) DO
    IF x[k] IN ['a'..'z'] THEN
      x[k] := CHR((ORD(x[k]) - ORD('a') + shift) MOD 26 + ORD('a'))
    ELSE IF x[k] IN ['A'..'Z'] THEN
      x[k] := CHR((ORD(x[k]) - ORD('A') + shift) MOD 26 + ORD('A'));
  Caesar := x;
END;

PROCEDURE Count(x: STRING; VAR nv, nc: INTEGER);
VAR k: INTEGER;
BEGIN
  nv := 0; nc := 0;
  FOR k := 1 TO LENGTH(x) DO
    IF UPCASE(x[k]) IN ['A', 'E', 'I', 'O', 'U'] THEN nv := nv + 1
    ELSE IF UPCASE(x[k]) IN ['B'..'Z'] THEN nc := nc + 1;
END;

BEGIN
  s := 'The quick brown fox jumps over the lazy dog';
  WRITELN(Reverse(s));
  WRITELN(Caesar(s, 3));
  WRITELN(Caesar(Caesar(s, 3), 23));
  Count(s, n, code);
  WRITELN('vowels ', n, ' consonants ', code);
  words := 0; inword := FALSE;
  FOR i := 1 TO LENGTH(s) DO BEGIN
    IF s[i] = ' ' THEN inword := FALSE
    ELSE IF NOT inword THEN BEGIN inword := TRUE; words := words + 1; END;
  END;
  WRITELN('words ', words);
  WRITELN(POS('fox', s), ' ', POS('cat', s), ' ', COPY(s, 5, 5), '|');
  t := s;
  DELETE(t, 1, 4);
  t := 'very ' + t;
  WRITELN(t, ' ', LENGTH(t));
  short := s;
  WRITELN(short, '|', LENGTH(short));
  u := '';
  FOR i := 1 TO 12 DO BEGIN
    STR(i * i, t);
    u := u + t + ',';
  END;
  WRITELN(u);
  VAL('12345', l, code);
  WRITELN(l * 2, ' ', code);
  VAL('12x45', n, code);
  WRITELN(code);
  n := 0;
  FOR i := ORD('a') TO ORD('z') DO BEGIN c := CHR(i); IF NOT (c IN ['a', 'e', 'i', 'o', 'u']) THEN n := n + 1; END;
  WRITELN('consonant letters ', n);
  IF 'abc' < 'abd' THEN WRITELN('lt') ELSE WRITELN('ge');
  IF 'abc' < 'ab' THEN WRITELN('lt') ELSE WRITELN('ge');
  IF s = Reverse(Reverse(s)) THEN WRITELN('same') ELSE WRITELN('differ');
  t := '';
  FOR i := 1 TO 300 DO IF LENGTH(t) < 250 THEN t := t + CHR(ORD('a') + i MOD 26);
  WRITELN(LENGTH(t), ' ', t[1], t[250], ' ', COPY(t, 240, 20));
END.
