PROGRAM Inventory;
{ Records on the heap reached through pointers and WITH, an array of
  pointers, nested routines reaching the locals of outer ones, a function
  returning a pointer and a CASE over a dense range of codes. }
TYPE
  PItem = ^TItem;
  TItem = RECORD
    Code: INTEGER;
    Name: STRING[10];
    Qty: WORD;
    Price: LONGINT;
    Next: PItem;
  END;
  TStore = RECORD
    First: PItem;
    Count: INTEGER;
    Total: LONGINT;
  END;
VAR
  store: TStore;
  slots: ARRAY[1..5] OF PItem;
  i: INTEGER;
  p: PItem;

FUNCTION MakeItem(c: INTEGER; n: STRING; q: WORD; pr: LONGINT): PItem;
VAR it: PItem;
BEGIN
  NEW(it);
  WITH it^ DO BEGIN
    Code := c;
    Name := n;
    Qty := q;
    Price := pr;
    Next := NIL;
  END;
  MakeItem := it;
END;

PROCEDURE AddItem(VAR s: TStore; it: PItem);
BEGIN
  it^.Next := s.First;
  s.First := it;
  WITH s DO BEGIN
    Count := Count + 1;
    Total := Total + it^.Qty * it^.Price;
  END;
END;

FUNCTION Category(code: INTEGER): CHAR;
BEGIN
  CASE code OF
    100: Category := 'a';
    101: Category := 'b';
    102: Category := 'c';
    103: Category := 'd';
    104: Category := 'e';
    105: Category := 'f';
    106: Category := 'g';
    107: Category := 'h';
    108: Category := 'i';
    109: Category := 'j';
    110: Category := 'k';
    111, 112: Category := 'l';
  ELSE
    Category := '-';
  END;
END;

PROCEDURE Report(VAR s: TStore);
VAR shown: INTEGER;
    value: LONGINT;

  PROCEDURE Line(it: PItem);

    PROCEDURE Tally;
    BEGIN
      shown := shown + 1;
      value := value + it^.Qty * it^.Price;
    END;

  BEGIN
    WITH it^ DO
      WRITELN(Code:4, ' ', Category(Code), ' ', Name, ' ':10 - LENGTH(Name), Qty:6, Price:8);
    Tally;
  END;

BEGIN
  shown := 0;
  value := 0;
  p := s.First;
  WHILE p <> NIL DO BEGIN
    Line(p);
    p := p^.Next;
  END;
  WRITELN('shown ', shown, ' of ', s.Count, ' value ', value, ' total ', s.Total);
END;

FUNCTION Find(VAR s: TStore; c: INTEGER): PItem;
VAR q: PItem;
BEGIN
  q := s.First;
  WHILE (q <> NIL) AND (q^.Code <> c) DO q := q^.Next;
  Find := q;
END;

BEGIN
  store.First := NIL;
  store.Count := 0;
  store.Total := 0;
  slots[1] := MakeItem(100, 'bolt', 500, 12);
  slots[2] := MakeItem(104, 'gear', 40, 2500);
  slots[3] := MakeItem(111, 'spring', 65535, 1);
  slots[4] := MakeItem(112, 'shaft', 3, 120000);
  slots[5] := MakeItem(120, 'misc', 0, 99);
  FOR i := 1 TO 5 DO AddItem(store, slots[i]);
  Report(store);
  p := Find(store, 104);
  IF p <> NIL THEN
    WITH p^ DO BEGIN
      Qty := Qty - 15;
      WRITELN('found ', Name, ' now ', Qty);
    END;
  IF Find(store, 999) = NIL THEN WRITELN('999 missing');
  WITH store DO
    WITH First^ DO
      WRITELN('first ', Name, ' count ', Count);
  FOR i := 99 TO 113 DO WRITE(Category(i));
  WRITELN;
  FOR i := 1 TO 5 DO DISPOSE(slots[i]);
END.
