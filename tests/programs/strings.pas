PROGRAM Strings;
{ Strings: concatenation, COPY, POS, DELETE, comparison, characters,
  reversal, STR and VAL, and strings cut to their declared length. }
TYPE
  TShort = STRING[5];
  TLine = STRING[40];
VAR
  s, t, u: TLine;
  short: TShort;
  words: ARRAY[1..5] OF STRING[10];
  c: CHAR;
  i, j, code, n: INTEGER;
  l: LONGINT;

FUNCTION Reverse(x: STRING): STRING;
VAR r: STRING;
    k: INTEGER;
BEGIN
  r := '';
  FOR k := LENGTH(x) DOWNTO 1 DO r := r + x[k];
  Reverse := r;
END;

FUNCTION Upper(x: STRING): STRING;
VAR k: INTEGER;
BEGIN
  FOR k := 1 TO LENGTH(x) DO x[k] := UPCASE(x[k]);
  Upper := x;
END;

FUNCTION CountChar(x: STRING; ch: CHAR): INTEGER;
VAR k, m: INTEGER;
BEGIN
  m := 0;
  FOR k := 1 TO LENGTH(x) DO
    IF x[k] = ch THEN m := m + 1;
  CountChar := m;
END;

PROCEDURE ReplaceAll(VAR x: TLine; what, by: STRING);
VAR k: INTEGER;
BEGIN
  k := POS(what, x);
  WHILE k > 0 DO BEGIN
    DELETE(x, k, LENGTH(what));
    x := COPY(x, 1, k - 1) + by + COPY(x, k, 255);
    k := POS(what, x);
  END;
END;

FUNCTION Rep(ch: CHAR; n: INTEGER): STRING;
VAR r: STRING;
    k: INTEGER;
BEGIN
  r := '';
  FOR k := 1 TO n DO r := r + ch;
  Rep := r;
END;

{ Texts cut at 255 characters and at the declared length. }
PROCEDURE Limits;
VAR long: STRING;
    ten: STRING[10];
    k: INTEGER;
BEGIN
  long := Rep('a', 200) + Rep('b', 100);
  WRITELN(LENGTH(long), ' ', long[255], ' ', long[200], ' ', long[201]);
  ten := Rep('x', 8) + 'yz12';
  WRITELN(ten, ' ', LENGTH(ten));
  long := Rep('q', 255);
  long := long + 'w';
  WRITELN(LENGTH(long), ' ', long[255]);
  ten := '';
  FOR k := 1 TO 15 DO ten := ten + CHR(ORD('a') + k);
  WRITELN(ten, ' ', LENGTH(ten));
  long := COPY(Rep('m', 255), 250, 10);
  WRITELN(long, ' ', LENGTH(long), ' ', POS('mm', long));
  DELETE(long, 2, 100);
  WRITELN(long, ' ', LENGTH(long));
  long := 'abc';
  DELETE(long, 0, 1);
  WRITE(long, ' ');
  DELETE(long, 4, 1);
  WRITE(long, ' ');
  DELETE(long, 3, 1);
  WRITELN(long);
END;

FUNCTION IsPalindrome(x: STRING): BOOLEAN;
BEGIN
  IsPalindrome := x = Reverse(x);
END;

BEGIN
  s := 'Hello';
  t := 'World';
  u := s + ', ' + t + '!';
  WRITELN(u, ' ', LENGTH(u));
  WRITELN(COPY(u, 8, 5), '|', COPY(u, 1, 0), '|', COPY(u, 12, 10), '|');
  WRITELN(POS('World', u), ' ', POS('o', u), ' ', POS('xyz', u));
  DELETE(u, 6, 7);
  WRITELN(u, ' ', LENGTH(u));
  WRITELN(Reverse('stressed'), ' ', Upper('mixed Case 42'));
  short := 'abcdefgh';
  WRITELN(short, ' ', LENGTH(short));
  short := s + t;
  WRITELN(short);
  s := 'banana';
  WRITELN('a in banana ', CountChar(s, 'a'), ' n ', CountChar(s, 'n'));
  ReplaceAll(s, 'an', 'AN');
  WRITELN(s);
  s := 'a-b-c-d';
  ReplaceAll(s, '-', '+=');
  WRITELN(s);

  words[1] := 'pear'; words[2] := 'apple'; words[3] := 'fig';
  words[4] := 'applesauce'; words[5] := 'Zebra';
  FOR i := 1 TO 4 DO
    FOR j := 5 DOWNTO i + 1 DO
      IF words[j] < words[j - 1] THEN BEGIN
        s := words[j]; words[j] := words[j - 1]; words[j - 1] := s;
      END;
  FOR i := 1 TO 5 DO WRITE(words[i], ' ');
  WRITELN;
  IF 'abc' < 'abd' THEN WRITE('lt ');
  IF 'abc' <= 'abc' THEN WRITE('le ');
  IF 'ab' < 'abc' THEN WRITE('prefix ');
  s := 'b';
  IF NOT (s < 'abc') THEN WRITE('first-char ');
  IF s = 'b' THEN WRITE('char-equal ');
  s := '';
  IF s = '' THEN WRITE('empty ');
  IF s < 'ab' THEN WRITE('empty-less ');
  WRITELN;
  IF IsPalindrome('racecar') THEN WRITELN('racecar yes');
  IF NOT IsPalindrome('rocket') THEN WRITELN('rocket no');

  c := 'A';
  s := c;
  FOR i := 1 TO 5 DO BEGIN
    c := SUCC(c);
    s := s + c;
  END;
  WRITELN(s, ' ', s[3], ' ', ORD(s[6]), ' ', CHR(ORD(s[1]) + 32));
  s[0] := CHR(3);
  WRITELN(s, ' ', LENGTH(s));

  STR(-4711, s);
  STR(123456, t);
  l := 99;
  STR(l:6, u);
  WRITELN('[', s, '] [', t, '] [', u, ']');
  VAL('1234', n, code);
  WRITE(n, ' ', code, ' ');
  VAL('12x4', n, code);
  WRITELN(code);
  VAL('-300', n, code);
  WRITELN(n * 2, ' ', code);
  WRITELN('[', 'ab':5, '] [', 'x':3, '] [', s:1, ']');
  Limits;
END.
