LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;
VECTOR LONGJMP RESET;
TYPE S8 = STRING[8];
VAR TICKS: WORD ABSOLUTE $0300; HL: LONGINT ABSOLUTE $0302; BAD: BYTE ABSOLUTE $0306;
  EXITS: BYTE ABSOLUTE $0307; EIGHTS: WORD ABSOLUTE $0308; OTHERS: WORD ABSOLUTE $030A;
  I: BYTE; S: S8;
{#K-}
FUNCTION Scale(X: WORD): LONGINT; BEGIN Scale := X * 3; END;
PROCEDURE Tick; VECTOR LONGJMP TIMER0_OVF;
VAR T: WORD; L: LONGINT;
BEGIN
  INTERRUPT_ENTRY;
  T := TICKS + 1;
  TICKS := T;
  L := Scale(T);
  HL := HL + L;
  IF (T AND 7) = 0 THEN BEGIN EIGHTS := EIGHTS + 1; INTERRUPT_EXIT; END;
  OTHERS := OTHERS + 1;
  INTERRUPT_EXIT;
END;
{#K+}
FUNCTION Fact(N: BYTE): LONGINT;
BEGIN
  IF N <= 1 THEN Fact := 1 ELSE Fact := Fact(N - 1) * N;
END;
FUNCTION Fib(N: BYTE): WORD;
BEGIN
  IF N < 2 THEN Fib := N ELSE Fib := Fib(N - 1) + Fib(N - 2);
END;
FUNCTION Join(A, B: S8): S8; BEGIN Join := A + B; END;
PROCEDURE Framed(X: BYTE);
VAR T: BYTE;
BEGIN
  T := X;
  {#K-}
  IF X = 0 THEN EXIT;
  EXITS := EXITS + T;
END;
{#K-}
PROCEDURE Plain(X: BYTE);
BEGIN
  {#K+}
  IF X = 0 THEN EXIT;
  EXITS := EXITS + X;
END;
{#K-}
BEGIN
  TICKS := 0; HL := 0; BAD := 0; EXITS := 0; EIGHTS := 0; OTHERS := 0;
  {#P  ldi r24,2}{#P  out TCCR0B,r24}{#P  ldi r24,1}{#P  sts TIMSK0,r24}{#P  sei}
  FOR I := 1 TO 30 DO BEGIN
    IF Fact(8) <> 40320 THEN BAD := BAD + 1;
    IF Fib(10) <> 55 THEN BAD := BAD + 1;
    S := Join('ab', 'cd');
    IF S <> 'abcd' THEN BAD := BAD + 1;
  END;
  {#P  cli}
  Framed(0); Framed(5); Plain(0); Plain(7);
  {#P  sleep}
END.
