PROGRAM Lists;
{ Pointers: NEW and DISPOSE, a sorted linked list, a stack and a binary
  tree, with the heap reused after DISPOSE. }
TYPE
  PNode = ^TNode;
  TNode = RECORD
    Value: INTEGER;
    Name: STRING[8];
    Next: PNode;
  END;
  PTree = ^TTree;
  TTree = RECORD
    Key: LONGINT;
    Left, Right: PTree;
  END;
  PInt = ^INTEGER;
VAR
  head, p, q: PNode;
  root: PTree;
  ip, jp: PInt;
  i, n: INTEGER;
  k: LONGINT;

PROCEDURE Insert(VAR list: PNode; v: INTEGER; s: STRING);
VAR cur, prev, node: PNode;
BEGIN
  NEW(node);
  node^.Value := v;
  node^.Name := s;
  prev := NIL;
  cur := list;
  WHILE (cur <> NIL) AND (cur^.Value < v) DO BEGIN
    prev := cur;
    cur := cur^.Next;
  END;
  node^.Next := cur;
  IF prev = NIL THEN list := node ELSE prev^.Next := node;
END;

PROCEDURE Show(list: PNode);
BEGIN
  WHILE list <> NIL DO BEGIN
    WRITE(list^.Name, '=', list^.Value, ' ');
    list := list^.Next;
  END;
  WRITELN;
END;

PROCEDURE Remove(VAR list: PNode; v: INTEGER);
VAR cur: PNode;
BEGIN
  IF list <> NIL THEN
    IF list^.Value = v THEN BEGIN
      cur := list;
      list := list^.Next;
      DISPOSE(cur);
    END
    ELSE Remove(list^.Next, v);
END;

FUNCTION Count(list: PNode): INTEGER;
BEGIN
  IF list = NIL THEN Count := 0 ELSE Count := 1 + Count(list^.Next);
END;

PROCEDURE Reverse(VAR list: PNode);
VAR prev, cur, nxt: PNode;
BEGIN
  prev := NIL;
  cur := list;
  WHILE cur <> NIL DO BEGIN
    nxt := cur^.Next;
    cur^.Next := prev;
    prev := cur;
    cur := nxt;
  END;
  list := prev;
END;

PROCEDURE Add(VAR t: PTree; k: LONGINT);
BEGIN
  IF t = NIL THEN BEGIN
    NEW(t);
    t^.Key := k;
    t^.Left := NIL;
    t^.Right := NIL;
  END
  ELSE IF k < t^.Key THEN Add(t^.Left, k)
  ELSE Add(t^.Right, k);
END;

PROCEDURE Walk(t: PTree);
BEGIN
  IF t <> NIL THEN BEGIN
    Walk(t^.Left);
    WRITE(t^.Key, ' ');
    Walk(t^.Right);
  END;
END;

FUNCTION Depth(t: PTree): INTEGER;
VAR a, b: INTEGER;
BEGIN
  IF t = NIL THEN Depth := 0
  ELSE BEGIN
    a := Depth(t^.Left);
    b := Depth(t^.Right);
    IF a > b THEN Depth := a + 1 ELSE Depth := b + 1;
  END;
END;

PROCEDURE Clear(VAR t: PTree);
BEGIN
  IF t <> NIL THEN BEGIN
    Clear(t^.Left);
    Clear(t^.Right);
    DISPOSE(t);
    t := NIL;
  END;
END;

BEGIN
  head := NIL;
  Insert(head, 30, 'thirty');
  Insert(head, 10, 'ten');
  Insert(head, 20, 'twenty');
  Insert(head, 40, 'forty');
  Insert(head, 5, 'five');
  Show(head);
  WRITELN('count ', Count(head));
  Remove(head, 20);
  Remove(head, 5);
  Remove(head, 99);
  Show(head);
  Reverse(head);
  Show(head);
  p := head;
  q := p^.Next;
  WRITELN('second ', q^.Name, ' third ', p^.Next^.Next^.Value);
  WHILE head <> NIL DO BEGIN
    p := head;
    head := head^.Next;
    DISPOSE(p);
  END;
  WRITELN('empty ', Count(head));

  root := NIL;
  n := 50;
  FOR i := 1 TO 15 DO BEGIN
    n := (n * 7 + 3) MOD 61;
    k := n;
    Add(root, k * 1000 - 20000);
  END;
  Walk(root);
  WRITELN;
  WRITELN('depth ', Depth(root));
  Clear(root);
  IF root = NIL THEN WRITELN('cleared');
  NEW(ip);
  NEW(jp);
  ip^ := 1234;
  jp^ := -ip^ * 2;
  WRITELN(ip^, ' ', jp^, ' ', ip^ + jp^);
  DISPOSE(ip);
  DISPOSE(jp);
END.
