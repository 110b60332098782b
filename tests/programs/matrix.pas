PROGRAM Matrix;
{ Arrays of arrays passed by value and VAR, records holding arrays,
  matrix products in LONGINT, Pascal's triangle and a magic square. }
CONST
  Size = 4;
TYPE
  TRow = ARRAY[1..Size] OF INTEGER;
  TMat = ARRAY[1..Size] OF TRow;
  TStats = RECORD
    Count: INTEGER;
    Values: ARRAY[0..9] OF LONGINT;
    Label1: STRING[6];
  END;
VAR
  a, b, c: TMat;
  i, j, k: INTEGER;
  st: TStats;
  tri: ARRAY[0..12, 0..12] OF LONGINT;
  magic: ARRAY[0..4, 0..4] OF INTEGER;
  row: TRow;

PROCEDURE Multiply(x, y: TMat; VAR z: TMat);
VAR p, q, r: INTEGER;
    s: LONGINT;
BEGIN
  FOR p := 1 TO Size DO
    FOR q := 1 TO Size DO BEGIN
      s := 0;
      FOR r := 1 TO Size DO s := s + x[p, r] * y[r, q];
      z[p][q] := s;
    END;
END;

PROCEDURE Transpose(VAR m: TMat);
VAR p, q, t: INTEGER;
BEGIN
  FOR p := 1 TO Size - 1 DO
    FOR q := p + 1 TO Size DO BEGIN
      t := m[p, q]; m[p, q] := m[q, p]; m[q, p] := t;
    END;
END;

PROCEDURE Print(VAR m: TMat);
VAR p, q: INTEGER;
BEGIN
  FOR p := 1 TO Size DO BEGIN
    FOR q := 1 TO Size DO WRITE(m[p, q]:6);
    WRITELN;
  END;
END;

FUNCTION RowSum(r: TRow): INTEGER;
VAR p, s: INTEGER;
BEGIN
  s := 0;
  FOR p := 1 TO Size DO s := s + r[p];
  RowSum := s;
END;

PROCEDURE AddValue(VAR s: TStats; v: LONGINT);
BEGIN
  s.Values[s.Count] := v;
  s.Count := s.Count + 1;
END;

BEGIN
  FOR i := 1 TO Size DO
    FOR j := 1 TO Size DO BEGIN
      a[i, j] := i + j - 1;
      IF i = j THEN b[i, j] := 2 ELSE b[i, j] := 0;
    END;
  b[1, Size] := -1;
  Multiply(a, b, c);
  Print(c);
  Transpose(c);
  Print(c);
  row := c[2];
  WRITELN('row sum ', RowSum(row), ' ', RowSum(c[Size]), ' ', RowSum(a[1]));

  st.Count := 0;
  st.Label1 := 'powers';
  k := 1;
  FOR i := 0 TO 9 DO BEGIN
    AddValue(st, k);
    k := k * 3;
  END;
  WITH st DO BEGIN
    WRITE(Label1, ' ', Count, ':');
    FOR i := 0 TO Count - 1 DO WRITE(' ', Values[i]);
    WRITELN;
  END;

  FOR i := 0 TO 12 DO BEGIN
    tri[i, 0] := 1;
    tri[i, i] := 1;
    FOR j := 1 TO i - 1 DO tri[i, j] := tri[i - 1, j - 1] + tri[i - 1, j];
  END;
  FOR j := 0 TO 12 DO WRITE(tri[12, j], ' ');
  WRITELN;

  FOR i := 0 TO 4 DO
    FOR j := 0 TO 4 DO magic[i, j] := 0;
  i := 0; j := 2;
  FOR k := 1 TO 25 DO BEGIN
    magic[i, j] := k;
    IF magic[(i + 4) MOD 5, (j + 1) MOD 5] <> 0 THEN i := (i + 1) MOD 5
    ELSE BEGIN
      i := (i + 4) MOD 5;
      j := (j + 1) MOD 5;
    END;
  END;
  FOR i := 0 TO 4 DO BEGIN
    k := 0;
    FOR j := 0 TO 4 DO BEGIN
      WRITE(magic[i, j]:3);
      k := k + magic[j, i];
    END;
    WRITELN(' |', k);
  END;
END.
