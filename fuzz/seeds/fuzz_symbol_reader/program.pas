program p; {#C DEFINE A}{#C IFDEFINED A} x := N*2+$FF; {#C ELSE} y {#C ENDIF}
'It''s'+#13 1.5E3 1..5 (* c *) { c } // c
{#K+}{#X CODE}{#P nop}{#S V} SIZEOF(V) end.
