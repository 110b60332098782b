{ Reduced from random seed 52004623 (step limit there: the loop bound came out wrong).
  tarvel+h8run: 2 7 17      fpc -Mtp: 5 25 17
  Cause: KeepForVariableInRegister renamed the start constant's register (#3 in r0) to the loop
  register, because ReadBeforeLoad stopped at the label of the SHR loop inside the limit
  expression and took the register as no longer read; the limit's "3 +" then read r0 (no longer 3).
  Fault, not mended yet: the likely mend is that a load covers reads only up to the next label
  (tried, it changes chains, recursion and readin; readin not yet explained). }
PROGRAM prog;
VAR S, K: LONGINT; I: INTEGER; N1, N2, N3: INTEGER;
BEGIN
S := 64; N1 := 0; FOR K := 3 TO 3 + ((4 SHR (S AND 7)) AND 4) DO N1 := N1 + 1;
N2 := 0; FOR K := 3 TO 3 + (4 SHR (S AND 7)) DO N2 := N2 + K;
N3 := 0; FOR I := 2 TO 2 + (16 SHR (S AND 3)) DO N3 := N3 + 1;
WRITELN(N1,' ',N2,' ',N3);
END.
