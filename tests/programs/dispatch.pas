PROGRAM Dispatch;
{ A small stack machine: CASE arms that each call one routine, inside
  loops and inside WITH, over CHAR, INTEGER and enumeration selectors. }
TYPE
  TOp = (opPush, opAdd, opSub, opMul, opDup, opSwap, opDrop, opNeg);
  TMachine = RECORD
    Stack: ARRAY[1..32] OF LONGINT;
    Top: INTEGER;
    Steps: INTEGER;
  END;
VAR
  M: TMachine;
  Prog: STRING;
  i, k: INTEGER;
  op: TOp;
  Counts: ARRAY[0..7] OF INTEGER;

PROCEDURE Push(v: LONGINT);
BEGIN
  WITH M DO BEGIN Top := Top + 1; Stack[Top] := v; END;
END;

FUNCTION Pop: LONGINT;
BEGIN
  WITH M DO BEGIN Pop := Stack[Top]; Top := Top - 1; END;
END;

PROCEDURE DoAdd; VAR a: LONGINT; BEGIN a := Pop; Push(Pop + a); END;
PROCEDURE DoSub; VAR a: LONGINT; BEGIN a := Pop; Push(Pop - a); END;
PROCEDURE DoMul; VAR a: LONGINT; BEGIN a := Pop; Push(Pop * a); END;
PROCEDURE DoDup; VAR a: LONGINT; BEGIN a := Pop; Push(a); Push(a); END;
PROCEDURE DoSwap; VAR a, b: LONGINT; BEGIN a := Pop; b := Pop; Push(a); Push(b); END;
PROCEDURE DoDrop; VAR a: LONGINT; BEGIN a := Pop; END;
PROCEDURE DoNeg; BEGIN Push(-Pop); END;
PROCEDURE Count(n: INTEGER); BEGIN Counts[n] := Counts[n] + 1; END;

PROCEDURE Run(text: STRING);
VAR j: INTEGER; c: CHAR;
BEGIN
  M.Top := 0; M.Steps := 0;
  FOR j := 1 TO LENGTH(text) DO BEGIN
    c := text[j];
    WITH M DO BEGIN
      Steps := Steps + 1;
      CASE c OF
        '0'..'9': Push(ORD(c) - ORD('0'));
        '+': DoAdd;
        '-': DoSub;
        '*': DoMul;
        'd': DoDup;
        's': DoSwap;
        'x': DoDrop;
        'n': DoNeg;
      END;
    END;
  END;
  WRITE(text, ' = ', Pop, ' (', M.Steps, ' steps, depth ', M.Top, ')');
  WRITELN;
END;

PROCEDURE Apply(o: TOp);
BEGIN
  CASE o OF
    opPush: Push(7);
    opAdd: DoAdd;
    opSub: DoSub;
    opMul: DoMul;
    opDup: DoDup;
    opSwap: DoSwap;
    opDrop: DoDrop;
    opNeg: DoNeg;
  END;
END;

BEGIN
  Run('34+');
  Run('92-3*');
  Run('5d*d*');
  Run('12s-');
  Run('78x9+n');
  Run('123**4*5*6*7*8*9*');
  M.Top := 0;
  Push(1);
  FOR i := 1 TO 10 DO BEGIN Apply(opPush); Apply(opAdd); Apply(opDup); Apply(opMul); END;
  WRITELN('applied ', Pop);
  FOR i := 0 TO 7 DO Counts[i] := 0;
  FOR i := 1 TO 100 DO
    CASE i MOD 8 OF
      0: Count(0); 1: Count(1); 2: Count(2); 3: Count(3);
      4: Count(4); 5: Count(5); 6: Count(6); 7: Count(7);
    END;
  FOR i := 0 TO 7 DO WRITE(Counts[i], ' ');
  WRITELN;
  k := 0;
  FOR i := 1 TO 50 DO
    CASE i OF
      1..9: k := k + 1;
      10, 20, 30, 40, 50: k := k + 100;
      11..19, 21..29: k := k + 2;
    ELSE
      k := k - 1;
    END;
  WRITELN('k ', k);
END.
