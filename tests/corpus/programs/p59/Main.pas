LINK CODEADD, $0060 PROGRAM Main;
VECTOR SHORTJMP RESET;
TYPE TS = STRING[7];
VAR T: ARRAY[1..3] OF TS; I, L: BYTE;
BEGIN
  I := 2; T[1] := 'q'; T[3] := 'z';
  T[I] := 'abc'; STRADD(T[I], 'de'); INSERT('X', T[I], 2); DELETE(T[I], 1, 1);
  T[I + 1] := T[I] + '!'; L := LENGTH(T[I]);
{#P  cli}{#P  sleep}
END.
