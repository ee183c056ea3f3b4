LINK $0068, $0100 PROGRAM Main;
VECTOR LONGJMP RESET;
LABEL SKIP, BACK, DONE;
BEGIN
  IF FALSE THEN BEGIN {#P  lds r24,$0300}{#P  inc r24}{#P  sts $0300,r24} END ELSE BEGIN {#P  lds r24,$0301}{#P  inc r24}{#P  sts $0301,r24} END;
  IF TRUE THEN BEGIN {#P  lds r24,$0302}{#P  inc r24}{#P  sts $0302,r24} END ELSE BEGIN {#P  lds r24,$0303}{#P  inc r24}{#P  sts $0303,r24} END;
  WHILE TRUE DO BEGIN {#P  lds r24,$0304}{#P  inc r24}{#P  sts $0304,r24} BREAK; {#P  lds r24,$0305}{#P  inc r24}{#P  sts $0305,r24} END;
  WHILE FALSE DO BEGIN {#P  lds r24,$0306}{#P  inc r24}{#P  sts $0306,r24} END;
  REPEAT {#P  lds r24,$0307}{#P  inc r24}{#P  sts $0307,r24} UNTIL TRUE;
  GOTO SKIP;
  BEGIN {#P  lds r24,$0308}{#P  inc r24}{#P  sts $0308,r24} END;
  BACK: BEGIN {#P  lds r24,$0309}{#P  inc r24}{#P  sts $0309,r24} END;
  GOTO DONE;
  SKIP: BEGIN {#P  lds r24,$030A}{#P  inc r24}{#P  sts $030A,r24} END;
  GOTO BACK;
  DONE: BEGIN {#P  lds r24,$030B}{#P  inc r24}{#P  sts $030B,r24} END;
  {#P  cli}{#P  sleep}
END.
