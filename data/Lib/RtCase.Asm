; Runtime library: the dispatch of CASE statements. Runtime.Asm brings this module into every
; build with its LIBRARY line.
;
; Both routines take the selector in R16 and the byte address of a table in program memory in
; Z. On a match they drop their own return address and jump to the branch; otherwise they
; return, and the code after the call (the ELSE part) runs. Each table entry names its branch
; by a code word address (DCA); the tables are read as the compiled code reads program memory
; (__LPM). Above each routine: its table, the registers it changes and its size.
	INCLUDE	RtMacros.Asm
	GLOBAL	__jpTable,__switchbyte
	CODE

; __jpTable: a table of consecutive values: a count byte, the first value, then one branch word
; per value. Changes R0, R24, R25, Z. 23 words.
	IFREF	__jpTable
; A selector below the first value wraps to at least 256 - first, which is never below the
; count, since the last value (first + count - 1) is at most 255.
__jpTable:
	REGUSE	#__jpTable
	__LPM
	MOV	R25,R0
	ADIW	R30,1
	__LPM
	ADIW	R30,1
	MOV	R24,R16
	SUB	R24,R0
	CP	R24,R25
	BRSH	RT_JPTABLE_NONE
	LSL	R24
	ADD	R30,R24
	BRCC	RT_JPTABLE_LOAD
	INC	R31
RT_JPTABLE_LOAD:
	__LPM
	MOV	R24,R0
	ADIW	R30,1
	__LPM
	MOV	R31,R0
	MOV	R30,R24
	POP	R0
	POP	R0
	IJMP
RT_JPTABLE_NONE:
	RET
	REGEND
	ENDIF

; __switchbyte: a table of ranges, searched in order: a count byte, then per entry the low and
; the high value and the branch word. Changes R0, R24, R25, Z. 26 words.
	IFREF	__switchbyte
; Z stands on the high value of the entry whichever test fails.
__switchbyte:
	REGUSE	#__switchbyte
	__LPM
	MOV	R25,R0
	ADIW	R30,1
	TST	R25
	BREQ	RT_SWITCH_NONE
RT_SWITCH_ENTRY:
	__LPM
	ADIW	R30,1
	CP	R16,R0
	BRLO	RT_SWITCH_NEXT
	__LPM
	CP	R0,R16
	BRLO	RT_SWITCH_NEXT
	ADIW	R30,1
	__LPM
	MOV	R24,R0
	ADIW	R30,1
	__LPM
	MOV	R31,R0
	MOV	R30,R24
	POP	R0
	POP	R0
	IJMP
RT_SWITCH_NEXT:
	ADIW	R30,3
	DEC	R25
	BRNE	RT_SWITCH_ENTRY
RT_SWITCH_NONE:
	RET
	REGEND
	ENDIF

	END
