PROGRAM Ledger;
{ REAL and LONGINT bookkeeping: records with string fields, functions that
  return records' fields, WHILE loops over REAL values, rounding, and
  comparisons of mixed INTEGER, LONGINT and REAL operands. }
TYPE
  TEntry = RECORD
    Name: STRING[16];
    Qty: INTEGER;
    Price: REAL;
    Code: LONGINT;
  END;
VAR
  Book: ARRAY[1..8] OF TEntry;
  Count, i, j: INTEGER;
  sum, x, y: REAL;
  big: LONGINT;
  best: INTEGER;

PROCEDURE Add(n: STRING; q: INTEGER; p: REAL; c: LONGINT);
BEGIN
  Count := Count + 1;
  WITH Book[Count] DO BEGIN
    Name := n; Qty := q; Price := p; Code := c;
  END;
END;

FUNCTION Value(k: INTEGER): REAL;
BEGIN
  Value := Book[k].Qty * Book[k].Price;
END;

FUNCTION Power(b: REAL; e: INTEGER): REAL;
VAR r: REAL;
BEGIN
  r := 1;
  WHILE e > 0 DO BEGIN r := r * b; e := e - 1; END;
  Power := r;
END;

BEGIN
  Count := 0;
  Add('bolts', 120, 0.25, 100001);
  Add('nuts', 300, 0.1, 100002);
  Add('washers', 75, 0.05, 200003);
  Add('brackets', 12, 4.5, 300004);
  Add('hinges', 8, 12.75, 300005);
  Add('screws', 1000, 0.02, 100006);
  sum := 0;
  FOR i := 1 TO Count DO sum := sum + Value(i);
  WRITELN('total ', sum:10:2);
  best := 1;
  FOR i := 2 TO Count DO IF Value(i) > Value(best) THEN best := i;
  WRITELN('best ', Book[best].Name, ' ', Value(best):8:2);
  FOR i := 1 TO Count DO
    WITH Book[i] DO
      IF (Code DIV 100000 = 3) OR (Qty > 500) THEN
        WRITELN(Name:10, Qty:6, Price:8:3, TRUNC(Price * 10):4);
  big := 0;
  FOR i := 1 TO Count DO big := big + Book[i].Code MOD 1000 * Book[i].Qty;
  WRITELN('weighted ', big);
  x := 1.5; j := 0;
  WHILE x < 1000.0 DO BEGIN x := x * 1.5; j := j + 1; END;
  WRITELN('steps ', j, ' ', x:12:4);
  WRITELN(Power(2, 10):8:1, ' ', Power(0.5, 3):8:4, ' ', Power(-3, 3):8:1);
  y := -2.75;
  WRITELN(ABS(y):6:2, ' ', ' ', TRUNC(y), ' ', (y * y):8:4, ' ', SQRT(16.0):6:2);
  IF 3 < 3.5 THEN WRITELN('int < real');
  IF big > 70000 THEN WRITELN('long > 70000');
  i := 7;
  sum := i / 2;
  WRITELN(sum:6:2, ' ', i DIV 2, ' ', -i DIV 2, ' ', -i MOD 3, ' ', i MOD -3);
END.
