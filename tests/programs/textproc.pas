PROGRAM TextProc;
{ Text processing: splitting into words, a Caesar cipher, number to text
  with padding, counting letters, run-length coding and a word table
  sorted with string compares. }
TYPE
  TWord = STRING[16];
VAR
  text, coded, plain: STRING[80];
  words: ARRAY[1..12] OF TWord;
  count, i, j: INTEGER;
  freq: ARRAY[0..25] OF INTEGER;
  s: STRING[80];
  w: TWord;

PROCEDURE Split(line: STRING);
VAR k: INTEGER;
    cur: TWord;
BEGIN
  count := 0;
  cur := '';
  FOR k := 1 TO LENGTH(line) + 1 DO
    IF (k > LENGTH(line)) OR (line[k] = ' ') THEN BEGIN
      IF cur <> '' THEN BEGIN
        count := count + 1;
        words[count] := cur;
        cur := '';
      END;
    END
    ELSE cur := cur + line[k];
END;

FUNCTION Caesar(x: STRING; shift: INTEGER): STRING;
VAR k: INTEGER;
    ch: CHAR;
BEGIN
  FOR k := 1 TO LENGTH(x) DO BEGIN
    ch := x[k];
    IF (ch >= 'a') AND (ch <= 'z') THEN
      x[k] := CHR((ORD(ch) - ORD('a') + shift + 26) MOD 26 + ORD('a'))
    ELSE IF (ch >= 'A') AND (ch <= 'Z') THEN
      x[k] := CHR((ORD(ch) - ORD('A') + shift + 26) MOD 26 + ORD('A'));
  END;
  Caesar := x;
END;

FUNCTION Pad(n: LONGINT; width: INTEGER; fill: CHAR): STRING;
VAR t: STRING[20];
BEGIN
  STR(n, t);
  WHILE LENGTH(t) < width DO t := fill + t;
  Pad := t;
END;

FUNCTION RunLength(x: STRING): STRING;
VAR k, run: INTEGER;
    r: STRING;
    num: STRING[5];
BEGIN
  r := '';
  k := 1;
  WHILE k <= LENGTH(x) DO BEGIN
    run := 1;
    WHILE (k + run <= LENGTH(x)) AND (x[k + run] = x[k]) DO run := run + 1;
    IF run > 1 THEN BEGIN
      STR(run, num);
      r := r + num;
    END;
    r := r + x[k];
    k := k + run;
  END;
  RunLength := r;
END;

FUNCTION Trim(x: STRING): STRING;
BEGIN
  WHILE (LENGTH(x) > 0) AND (x[1] = ' ') DO DELETE(x, 1, 1);
  WHILE (LENGTH(x) > 0) AND (x[LENGTH(x)] = ' ') DO DELETE(x, LENGTH(x), 1);
  Trim := x;
END;

BEGIN
  text := 'the quick brown fox jumps over the lazy dog';
  Split(text);
  WRITELN('words ', count);
  FOR i := 1 TO count - 1 DO
    FOR j := i + 1 TO count DO
      IF words[j] < words[i] THEN BEGIN
        w := words[i]; words[i] := words[j]; words[j] := w;
      END;
  FOR i := 1 TO count DO WRITE(words[i], ',');
  WRITELN;
  coded := Caesar('Hello, World xyz', 3);
  plain := Caesar(coded, -3);
  WRITELN(coded, ' / ', plain);
  FOR i := 0 TO 25 DO freq[i] := 0;
  FOR i := 1 TO LENGTH(text) DO
    IF text[i] <> ' ' THEN freq[ORD(text[i]) - ORD('a')] := freq[ORD(text[i]) - ORD('a')] + 1;
  s := '';
  FOR i := 0 TO 25 DO
    IF freq[i] > 1 THEN s := s + CHR(i + ORD('a')) + CHR(freq[i] + ORD('0'));
  WRITELN('repeated ', s);
  WRITELN('[', Pad(42, 6, '0'), '] [', Pad(-7, 4, ' '), '] [', Pad(1234567, 3, '*'), ']');
  WRITELN(RunLength('aaabccddddde'), ' ', RunLength('abc'), ' ', RunLength('zzzzzzzzzzzz'), ' [', RunLength(''), ']');
  WRITELN('[', Trim('   padded text  '), '] [', Trim('    '), '] [', Trim('x'), ']');
  s := 'one,two,,three';
  i := POS(',', s);
  WHILE i > 0 DO BEGIN
    WRITE('<', COPY(s, 1, i - 1), '>');
    DELETE(s, 1, i);
    i := POS(',', s);
  END;
  WRITELN('<', s, '>');
END.
