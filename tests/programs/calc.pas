PROGRAM Calc;
{ A small calculator: reads expression lines until an empty one, parses
  them by recursive descent (with operator precedence and parentheses) and
  prints the LONGINT result or the position of the first error. }
VAR
  line: STRING[80];
  pos1: INTEGER;
  failed: BOOLEAN;
  errAt: INTEGER;
  value: LONGINT;
  count: INTEGER;

FUNCTION Peek: CHAR;
BEGIN
  WHILE (pos1 <= LENGTH(line)) AND (line[pos1] = ' ') DO pos1 := pos1 + 1;
  IF pos1 > LENGTH(line) THEN Peek := '$' ELSE Peek := line[pos1];
END;

PROCEDURE Fail;
BEGIN
  IF NOT failed THEN BEGIN
    failed := TRUE;
    errAt := pos1;
  END;
END;

FUNCTION Expression: LONGINT; FORWARD;

FUNCTION Factor: LONGINT;
VAR v: LONGINT;
    c: CHAR;
BEGIN
  v := 0;
  c := Peek;
  CASE c OF
    '0'..'9': BEGIN
      WHILE (pos1 <= LENGTH(line)) AND (line[pos1] IN ['0'..'9']) DO BEGIN
        v := v * 10 + ORD(line[pos1]) - ORD('0');
        pos1 := pos1 + 1;
      END;
    END;
    '(': BEGIN
      pos1 := pos1 + 1;
      v := Expression;
      IF Peek = ')' THEN pos1 := pos1 + 1 ELSE Fail;
    END;
    '-': BEGIN
      pos1 := pos1 + 1;
      v := -Factor;
    END;
  ELSE
    Fail;
  END;
  Factor := v;
END;

FUNCTION Term: LONGINT;
VAR v, r: LONGINT;
    op: CHAR;
BEGIN
  v := Factor;
  op := Peek;
  WHILE (op = '*') OR (op = '/') OR (op = '%') DO BEGIN
    pos1 := pos1 + 1;
    r := Factor;
    IF op = '*' THEN v := v * r
    ELSE IF r = 0 THEN Fail
    ELSE IF op = '/' THEN v := v DIV r
    ELSE v := v MOD r;
    op := Peek;
  END;
  Term := v;
END;

FUNCTION Expression: LONGINT;
VAR v: LONGINT;
    op: CHAR;
BEGIN
  v := Term;
  op := Peek;
  WHILE (op = '+') OR (op = '-') DO BEGIN
    pos1 := pos1 + 1;
    IF op = '+' THEN v := v + Term ELSE v := v - Term;
    op := Peek;
  END;
  Expression := v;
END;

BEGIN
  count := 0;
  READLN(line);
  WHILE line <> '' DO BEGIN
    count := count + 1;
    pos1 := 1;
    failed := FALSE;
    value := Expression;
    IF NOT failed AND (Peek <> '$') THEN Fail;
    WRITE(count:2, ': ', line, ' = ');
    IF failed THEN WRITELN('error at ', errAt)
    ELSE WRITELN(value);
    READLN(line);
  END;
  WRITELN(count, ' lines');
END.
