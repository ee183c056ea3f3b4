; Runtime library: string comparisons and concatenation. A string on the run-time stack is its
; length byte (on top, at SP+1) followed by its characters in order; the routines take their
; string operands off the stack and leave a string result there in their place.
;
; The string comparisons (left string pushed first, right one on top) leave the boolean in R16
; and return with the Z flag set exactly when it is false. Above each routine: what it takes and
; leaves, and its size. The routines change R0, R1, R16 to R27, R30 and R31.
; On a device without SPH (the device constant CPUHASSPH is 0) the stack pointer's high byte
; is taken as 0 and never written.
;
	INCLUDE	RtMacros.Asm
; The return address that a routine lifts off the stack while it works there.
	DEFREG	R24,RETLO
	DEFREG	R25,RETHI
	GLOBAL	__sequ,__snotequ,__sless,__slessorequ,__sgreater,__sgreaterorequ
	GLOBAL	__AddStrings,__AddCharToString,__AddStringToChar,__AddStrToCharOnStack
	GLOBAL	__TwoCharsToString,__CharToString,__dumpstring,__CopyString,__CopyCString
	GLOBAL	__POSN,__POSNW,__Insert,__InsertW,__Delete,__AddStringToString
	GLOBAL	__AddStringToStringWA
	CODE

; __sequ: left string = right string. 2 words.
	IFREF	__sequ
__sequ:
	REGUSE	#__sequ
	LDI	R23,2
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

; __snotequ: left string <> right string. 2 words.
	IFREF	__snotequ
__snotequ:
	REGUSE	#__snotequ
	LDI	R23,5
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

; __sless: left string < right string. 2 words.
	IFREF	__sless
__sless:
	REGUSE	#__sless
	LDI	R23,1
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

; __slessorequ: left string <= right string. 2 words.
	IFREF	__slessorequ
__slessorequ:
	REGUSE	#__slessorequ
	LDI	R23,3
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

; __sgreater: left string > right string. 2 words.
	IFREF	__sgreater
__sgreater:
	REGUSE	#__sgreater
	LDI	R23,4
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

; __sgreaterorequ: left string >= right string. 2 words.
	IFREF	__sgreaterorequ
__sgreaterorequ:
	REGUSE	#__sgreaterorequ
	LDI	R23,6
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

; __StrCompare: compares the two strings and gives R16 := 1 when the outcome is one of those
; named in R23 (1 less, 2 equal, 4 greater), else 0. 52 words (51 without SPH).
	IFREF	__StrCompare
; Both strings come off the run-time stack and are compared character by character, a shorter
; string that is the start of the other being the smaller.
; X: the right string's length byte, then its characters; Z: the left string's. R18:R19 gets
; the address of the left string's last byte, the stack pointer once both are taken off.
	DEFREG	R20,COMMON	; the characters both strings have, still to compare
	DEFREG	R21,LEFTLEN	; the lengths
	DEFREG	R22,RIGHTLEN
	DEFREG	R23,WANTED	; the outcomes that give true
__StrCompare:
	REGUSE	#__StrCompare
	POP	RETHI
	POP	RETLO
	__LOADSP	R26,R27
	ADIW	R26,1
	LD	RIGHTLEN,X+
	MOV	R30,R26
	MOV	R31,R27
	ADD	R30,RIGHTLEN
	BRCC	RT_STRCOMPARE_LEFT
	INC	R31
RT_STRCOMPARE_LEFT:	LD	LEFTLEN,Z+
	MOV	R18,R30
	MOV	R19,R31
	SUBI	R18,1
	SBCI	R19,0
	ADD	R18,LEFTLEN
	BRCC	RT_STRCOMPARE_MIN
	INC	R19
RT_STRCOMPARE_MIN:	MOV	COMMON,LEFTLEN
	CP	RIGHTLEN,COMMON
	BRSH	RT_STRCOMPARE_CHARS
	MOV	COMMON,RIGHTLEN
RT_STRCOMPARE_CHARS:	TST	COMMON
	BREQ	RT_STRCOMPARE_LENGTHS
RT_STRCOMPARE_LOOP:	LD	R16,Z+
	LD	R17,X+
	CP	R16,R17
	BRLO	RT_STRCOMPARE_LT
	BRNE	RT_STRCOMPARE_GT
	DEC	COMMON
	BRNE	RT_STRCOMPARE_LOOP
RT_STRCOMPARE_LENGTHS:	CP	LEFTLEN,RIGHTLEN
	BRLO	RT_STRCOMPARE_LT
	BRNE	RT_STRCOMPARE_GT
	LDI	R16,2
	RJMP	RT_STRCOMPARE_OUTCOME
RT_STRCOMPARE_LT:	LDI	R16,1
	RJMP	RT_STRCOMPARE_OUTCOME
RT_STRCOMPARE_GT:	LDI	R16,4
RT_STRCOMPARE_OUTCOME:	AND	R16,WANTED
	BREQ	RT_STRCOMPARE_DROP
	LDI	R16,1
RT_STRCOMPARE_DROP:	__STORESP	R18,R19,R0
	PUSH	RETLO
	PUSH	RETHI
	TST	R16
	RET
	REGEND
	ENDIF

; Concatenation. Each routine lifts its return address off the run-time stack first and puts
; it back on top of the result. A result longer than 255 characters keeps its first 255.
; R26..R27 (X) and R30..R31 (Z) walk the strings; the new stack pointer is set with interrupts
; held off (the write to SPL follows the one to SREG, which takes effect one instruction later).

; __TwoCharsToString: the character in R16 + the character in R20. 9 words.
	IFREF	__TwoCharsToString
__TwoCharsToString:
	REGUSE	#__TwoCharsToString
	POP	RETHI
	POP	RETLO
	PUSH	R20
	PUSH	R16
	LDI	R16,2
	PUSH	R16
	PUSH	RETLO
	PUSH	RETHI
	RET
	REGEND
	ENDIF

; __AddCharToString: the string on the stack + the character in R16. 31 words.
	IFREF	__AddCharToString
__AddCharToString:
	REGUSE	#__AddCharToString
	POP	RETHI
	POP	RETLO
	__LOADSP	R26,R27
	ADIW	R26,1
	LD	R22,X
	CPI	R22,255
	BREQ	RT_ADDCHARTOSTRING_EXIT
	__LOADSP	R18,R19
	SUBI	R18,1
	SBCI	R19,0
	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
	MOV	R30,R26
	MOV	R31,R27
	SBIW	R30,1
	MOV	R23,R22
	INC	R23
RT_ADDCHARTOSTRING_LOOP:	LD	R0,X+
	ST	Z+,R0
	DEC	R23
	BRNE	RT_ADDCHARTOSTRING_LOOP
	ST	Z,R16
	INC	R22
	__LOADSP	R30,R31
	ADIW	R30,1
	ST	Z,R22
RT_ADDCHARTOSTRING_EXIT:	PUSH	RETLO
	PUSH	RETHI
	RET
	REGEND
	ENDIF

; __AddStringToChar: the character in R16 + the string on the stack. 32 words.
	IFREF	__AddStringToChar
__AddStringToChar:
	REGUSE	#__AddStringToChar
	POP	RETHI
	POP	RETLO
	__LOADSP	R26,R27
	ADIW	R26,1
	LD	R22,X
	CPI	R22,255
	BREQ	RT_ADDSTRINGTOCHAR_FULL
	__LOADSP	R18,R19
	SUBI	R18,1
	SBCI	R19,0
	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
	ST	X,R16
	INC	R22
	ST	-X,R22
	RJMP	RT_ADDSTRINGTOCHAR_EXIT
RT_ADDSTRINGTOCHAR_FULL:	MOV	R30,R26
	MOV	R31,R27
	SUBI	R26,$01
	SBCI	R27,$FF
	SUBI	R30,$00
	SBCI	R31,$FF
	LDI	R23,254
RT_ADDSTRINGTOCHAR_LOOP:	LD	R0,-X
	ST	-Z,R0
	DEC	R23
	BRNE	RT_ADDSTRINGTOCHAR_LOOP
	ST	X,R16
RT_ADDSTRINGTOCHAR_EXIT:	PUSH	RETLO
	PUSH	RETHI
	RET
	REGEND
	ENDIF

; __AddStrToCharOnStack: the character pushed before the string + the string. 47 words.
	IFREF	__AddStrToCharOnStack
; The character lies just below the string.
__AddStrToCharOnStack:
	REGUSE	#__AddStrToCharOnStack
	POP	RETHI
	POP	RETLO
	__LOADSP	R26,R27
	ADIW	R26,1
	LD	R22,X
	MOV	R23,R22
	LDI	R21,1
	CPI	R22,255
	BRNE	RT_ADDSTRTOCHARONSTACK_FINDCHAR
	LDI	R23,254
	LDI	R21,2
RT_ADDSTRTOCHARONSTACK_FINDCHAR:	MOV	R30,R26
	MOV	R31,R27
	ADD	R30,R22
	BRCC	RT_ADDSTRTOCHARONSTACK_CHAR
	INC	R31
RT_ADDSTRTOCHARONSTACK_CHAR:	LDD	R16,Z+1
	MOV	R30,R26
	MOV	R31,R27
	ADD	R30,R23
	BRCC	RT_ADDSTRTOCHARONSTACK_ENDS
	INC	R31
RT_ADDSTRTOCHARONSTACK_ENDS:	ADIW	R30,1
	MOV	R26,R30
	MOV	R27,R31
	ADD	R30,R21
	BRCC	RT_ADDSTRTOCHARONSTACK_MOVE
	INC	R31
RT_ADDSTRTOCHARONSTACK_MOVE:	TST	R23
	BREQ	RT_ADDSTRTOCHARONSTACK_PUTCHAR
RT_ADDSTRTOCHARONSTACK_LOOP:	LD	R0,-X
	ST	-Z,R0
	DEC	R23
	BRNE	RT_ADDSTRTOCHARONSTACK_LOOP
RT_ADDSTRTOCHARONSTACK_PUTCHAR:	ST	-Z,R16
	INC	R22
	BRNE	RT_ADDSTRTOCHARONSTACK_PUTLENGTH
	DEC	R22
RT_ADDSTRTOCHARONSTACK_PUTLENGTH:	ST	-Z,R22
	SBIW	R30,1
	MOV	R18,R30
	MOV	R19,R31
	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
	PUSH	RETLO
	PUSH	RETHI
	RET
	REGEND
	ENDIF

; __AddStrings: left string + right string. 78 words.
	IFREF	__AddStrings
; The right string (on top) after the left one: the right string's characters, and the left
; string with its length byte, change places by three reversals; the right string's length
; byte is freed.
__AddStrings:
	REGUSE	#__AddStrings
	POP	RETHI
	POP	RETLO
	__LOADSP	R26,R27
	ADIW	R26,1
	LD	R22,X
	MOV	R30,R26
	MOV	R31,R27
	ADD	R30,R22
	BRCC	RT_ADDSTRINGS_LEFTLEN
	INC	R31
RT_ADDSTRINGS_LEFTLEN:	LDD	R21,Z+1
	MOV	R23,R21
	ADD	R23,R22
	BRCC	RT_ADDSTRINGS_REVERSE
	; Too long: the right string's last characters go. X still addresses its length byte, Z its
	; last character; the length byte and the characters kept move up over the dropped ones.
	MOV	R20,R23
	INC	R20
	SUB	R22,R20
	MOV	R23,R22
	INC	R23
	MOV	R18,R30
	MOV	R19,R31
	SUB	R30,R20
	SBCI	R31,0
	ADIW	R30,1
	MOV	R26,R18
	MOV	R27,R19
	ADIW	R26,1
RT_ADDSTRINGS_TRIM:	LD	R0,-Z
	ST	-X,R0
	DEC	R23
	BRNE	RT_ADDSTRINGS_TRIM
	ST	X,R22
	MOV	R18,R26
	MOV	R19,R27
	SUBI	R18,1
	SBCI	R19,0
	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
RT_ADDSTRINGS_REVERSE:	MOV	R20,R26
	MOV	R23,R27
	ADIW	R26,1
	MOV	R30,R26
	MOV	R31,R27
	ADD	R30,R22
	BRCC	RT_ADDSTRINGS_RIGHTEND
	INC	R31
RT_ADDSTRINGS_RIGHTEND:	SBIW	R30,1
	MOV	R18,R30
	MOV	R19,R31
	RCALL	__StrReverse
	REGADD	##,#__StrReverse
	MOV	R26,R18
	MOV	R27,R19
	ADIW	R26,1
	MOV	R30,R26
	MOV	R31,R27
	ADD	R30,R21
	BRCC	RT_ADDSTRINGS_LEFTEND
	INC	R31
RT_ADDSTRINGS_LEFTEND:	PUSH	R30
	PUSH	R31
	RCALL	__StrReverse
	MOV	R26,R20
	MOV	R27,R23
	ADIW	R26,1
	POP	R31
	POP	R30
	RCALL	__StrReverse
	MOV	R26,R20
	MOV	R27,R23
	ADIW	R26,1
	ADD	R21,R22
	ST	X,R21
	MOV	R18,R20
	MOV	R19,R23
	RCALL	__StrSetSP
	PUSH	RETLO
	PUSH	RETHI
	RET
	REGEND
	ENDIF

; __CharToString: the character in R16 as a string of length 1. 8 words.
	IFREF	__CharToString
__CharToString:
	REGUSE	#__CharToString
	POP	RETHI
	POP	RETLO
	PUSH	R16
	LDI	R16,1
	PUSH	R16
	PUSH	RETLO
	PUSH	RETHI
	RET
	REGEND
	ENDIF

; __dumpstring: takes the string on top off the run-time stack. 16 words.
	IFREF	__dumpstring
; The new stack pointer lies 1 + length bytes higher: on the last character.
__dumpstring:
	REGUSE	#__dumpstring
	POP	RETHI
	POP	RETLO
	__LOADSP	R18,R19
	MOV	R30,R18
	MOV	R31,R19
	LDD	R22,Z+1
	SUBI	R18,$FF
	SBCI	R19,$FF
	ADD	R18,R22
	BRCC	RT_DUMPSTRING_SETSP
	INC	R19
RT_DUMPSTRING_SETSP:	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
	PUSH	RETLO
	PUSH	RETHI
	RET
	REGEND
	ENDIF

; __StrReadZ: R0 := the byte at Z, from program memory when T is set, else from RAM. Changes
; only R0. 5 words.
	IFREF	__StrReadZ
__StrReadZ:
	REGUSE	#__StrReadZ
	BRTS	RT_STRREADZ_FLASH
	LD	R0,Z
	RET
RT_STRREADZ_FLASH:
	__LPM
	RET
	REGEND
	ENDIF

; __CopyString: COPY: the string at RAM address Z from index R20 (1 the first character; 0
; counts as 1), at most R16 characters; an index past the end gives the empty string. 2 words.
	IFREF	__CopyString
__CopyString:
	REGUSE	#__CopyString
	CLT
	RJMP	__CopyCore
	REGADD	##,#__CopyCore
	REGEND
	ENDIF

; __CopyCString: the same as __CopyString from program-memory address Z. 2 words.
	IFREF	__CopyCString
__CopyCString:
	REGUSE	#__CopyCString
	SET
	RJMP	__CopyCore
	REGADD	##,#__CopyCore
	REGEND
	ENDIF

; __CopyCore: __CopyString from RAM (T clear) or program memory (T set). 35 words.
	IFREF	__CopyCore
; The characters are pushed from the last to the first, then the length, so that the result
; lies on the stack in order with its length byte on top.
__CopyCore:
	REGUSE	#__CopyCore
	POP	RETHI
	POP	RETLO
	RCALL	__StrReadZ
	REGADD	##,#__StrReadZ
	MOV	R22,R0
	TST	R20
	BRNE	RT_COPYCORE_INDEX
	LDI	R20,1
RT_COPYCORE_INDEX:	CP	R22,R20
	BRLO	RT_COPYCORE_EMPTY
	MOV	R23,R22
	SUB	R23,R20
	INC	R23
	CP	R16,R23
	BRLO	RT_COPYCORE_START
	MOV	R16,R23
RT_COPYCORE_START:	ADD	R30,R20
	BRCC	RT_COPYCORE_END
	INC	R31
RT_COPYCORE_END:	ADD	R30,R16
	BRCC	RT_COPYCORE_COUNT
	INC	R31
RT_COPYCORE_COUNT:	MOV	R23,R16
	TST	R23
	BREQ	RT_COPYCORE_LENGTH
RT_COPYCORE_LOOP:	SBIW	R30,1
	RCALL	__StrReadZ
	PUSH	R0
	DEC	R23
	BRNE	RT_COPYCORE_LOOP
RT_COPYCORE_LENGTH:	PUSH	R16
	PUSH	RETLO
	PUSH	RETHI
	RET
RT_COPYCORE_EMPTY:	CLR	R16
	RJMP	RT_COPYCORE_LENGTH
	REGEND
	ENDIF

; __POSN: R16 := the position (1 the first) of the pattern string on the stack in the string at
; address Z (program memory when T is set), searching from position R16 (0 counts as 1); 0 when
; not found or when the pattern is empty. The pattern is taken off the stack. 2 words.
	IFREF	__POSN
__POSN:
	REGUSE	#__POSN
	CLR	R17
	RJMP	__POSNW
	REGADD	##,#__POSNW
	REGEND
	ENDIF

; __POSNW: __POSN with the start in R17:R16; a start above 255 or below 0 (R17 not 0) finds
; nothing. 54 words.
	IFREF	__POSNW
; R19:R18 holds the searched string's address. Each candidate position compares the pattern,
; read afresh from above the stack pointer, with the text from that position.
	DEFREG	R20,UNMATCHED	; the pattern characters not yet compared
	DEFREG	R21,LASTPOS	; the last position where the pattern still fits
	DEFREG	R22,PATLEN	; the pattern's length
	DEFREG	R23,TEXTLEN	; the searched string's length
__POSNW:
	REGUSE	#__POSNW
	POP	RETHI
	POP	RETLO
	__LOADSP	R26,R27
	ADIW	R26,1
	LD	PATLEN,X
	RCALL	__StrReadZ
	REGADD	##,#__StrReadZ
	MOV	TEXTLEN,R0
	MOV	R18,R30
	MOV	R19,R31
	TST	R17
	BRNE	RT_POSN_NONE
	TST	R16
	BRNE	RT_POSN_PATTERN
	LDI	R16,1
RT_POSN_PATTERN:	TST	PATLEN
	BREQ	RT_POSN_NONE
	MOV	LASTPOS,TEXTLEN
	SUB	LASTPOS,PATLEN
	BRLO	RT_POSN_NONE
	INC	LASTPOS
RT_POSN_LOOP:	CP	LASTPOS,R16
	BRLO	RT_POSN_NONE
	MOV	R30,R18
	MOV	R31,R19
	ADD	R30,R16
	BRCC	RT_POSN_TRY
	INC	R31
RT_POSN_TRY:	__LOADSP	R26,R27
	ADIW	R26,2
	MOV	UNMATCHED,PATLEN
RT_POSN_CHAR:	RCALL	__StrReadZ
	ADIW	R30,1
	LD	R1,X+
	CP	R0,R1
	BRNE	RT_POSN_NEXT
	DEC	UNMATCHED
	BRNE	RT_POSN_CHAR
	RJMP	RT_POSN_DROP
RT_POSN_NEXT:	INC	R16
	BRNE	RT_POSN_LOOP
RT_POSN_NONE:	CLR	R16
RT_POSN_DROP:	__LOADSP	R18,R19
	SUBI	R18,$FF
	SBCI	R19,$FF
	ADD	R18,PATLEN
	BRCC	RT_POSN_SETSP
	INC	R19
RT_POSN_SETSP:	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
	PUSH	RETLO
	PUSH	RETHI
	RET
	REGEND
	ENDIF

; __Insert: INSERT: the string on the stack into the string at RAM address Z before position R16
; (0 counts as 1, past the end appends), keeping at most R20 characters; the string is taken off
; the stack. 2 words.
	IFREF	__Insert
__Insert:
	REGUSE	#__Insert
	CLR	R17
	RJMP	__InsertW
	REGADD	##,#__InsertW
	REGEND
	ENDIF

; __InsertW: __Insert with the position a signed number in R17:R16: below 1 it counts as 1, above
; 255 it is past the end. 85 words.
	IFREF	__InsertW
; R16 the position, R20 the room (characters), R22 the destination's length, R23 the inserted
; string's; R21 the characters kept in front, R18 those of the inserted string that fit, R19
; those of the old tail that fit behind them. The tail moves up first (from its end), then the
; inserted characters are copied from the stack into the gap. Past the end of a string of 255
; characters the position wraps to 0, which leaves no room in front: nothing is inserted.
__InsertW:
	REGUSE	#__InsertW
	POP	RETHI
	POP	RETLO
	__LOADSP	R26,R27
	ADIW	R26,1
	LD	R23,X
	LD	R22,Z
	TST	R17
	BRMI	RT_INSERT_FIRST
	BRNE	RT_INSERT_END
	TST	R16
	BRNE	RT_INSERT_POSITION
RT_INSERT_FIRST:	LDI	R16,1
RT_INSERT_POSITION:	CP	R22,R16
	BRSH	RT_INSERT_FRONT
RT_INSERT_END:	MOV	R16,R22
	INC	R16
RT_INSERT_FRONT:	MOV	R21,R16
	DEC	R21
	CP	R21,R20
	BRLO	RT_INSERT_FIT
	CP	R20,R22
	BRSH	RT_INSERT_DROP
	ST	Z,R20
	RJMP	RT_INSERT_DROP
RT_INSERT_FIT:	MOV	R17,R20
	SUB	R17,R21
	MOV	R18,R23
	CP	R18,R17
	BRLO	RT_INSERT_TAIL
	MOV	R18,R17
RT_INSERT_TAIL:	SUB	R17,R18
	MOV	R19,R22
	SUB	R19,R21
	CP	R19,R17
	BRLO	RT_INSERT_LENGTH
	MOV	R19,R17
RT_INSERT_LENGTH:	MOV	R0,R21
	ADD	R0,R18
	ADD	R0,R19
	ST	Z,R0
	MOV	R20,R30
	MOV	R22,R31
	ADD	R30,R16
	BRCC	RT_INSERT_TAILEND
	INC	R31
RT_INSERT_TAILEND:	ADD	R30,R19
	BRCC	RT_INSERT_TAILDEST
	INC	R31
RT_INSERT_TAILDEST:	MOV	R26,R30
	MOV	R27,R31
	ADD	R26,R18
	BRCC	RT_INSERT_MOVETAIL
	INC	R27
RT_INSERT_MOVETAIL:	TST	R19
	BREQ	RT_INSERT_GAP
RT_INSERT_TAILLOOP:	LD	R0,-Z
	ST	-X,R0
	DEC	R19
	BRNE	RT_INSERT_TAILLOOP
RT_INSERT_GAP:	MOV	R30,R20
	MOV	R31,R22
	ADD	R30,R16
	BRCC	RT_INSERT_FILL
	INC	R31
RT_INSERT_FILL:	__LOADSP	R26,R27
	ADIW	R26,2
	TST	R18
	BREQ	RT_INSERT_DROP
RT_INSERT_FILLLOOP:	LD	R0,X+
	ST	Z+,R0
	DEC	R18
	BRNE	RT_INSERT_FILLLOOP
RT_INSERT_DROP:	__LOADSP	R18,R19
	SUBI	R18,$FF
	SBCI	R19,$FF
	ADD	R18,R23
	BRCC	RT_INSERT_SETSP
	INC	R19
RT_INSERT_SETSP:	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
	PUSH	RETLO
	PUSH	RETHI
	RET
	REGEND
	ENDIF

; __Delete: DELETE: R16 characters from position R20 of the string at RAM address Z; nothing for
; position 0 or past the end. 33 words.
	IFREF	__Delete
; The characters behind the deleted ones move down over them.
	DEFREG	R22,LENGTH	; the string's length
	DEFREG	R23,REST	; the characters from the position to the end
__Delete:
	REGUSE	#__Delete
	LD	LENGTH,Z
	TST	R20
	BREQ	RT_DELETE_EXIT
	CP	LENGTH,R20
	BRLO	RT_DELETE_EXIT
	TST	R16
	BREQ	RT_DELETE_EXIT
	MOV	REST,LENGTH
	SUB	REST,R20
	INC	REST
	CP	R16,REST
	BRLO	RT_DELETE_SHORTEN
	MOV	R16,REST
RT_DELETE_SHORTEN:	MOV	R21,LENGTH
	SUB	R21,R16
	ST	Z,R21
	SUB	REST,R16
	BREQ	RT_DELETE_EXIT
	MOV	R26,R30
	MOV	R27,R31
	ADD	R26,R20
	BRCC	RT_DELETE_SOURCE
	INC	R27
RT_DELETE_SOURCE:	MOV	R30,R26
	MOV	R31,R27
	ADD	R30,R16
	BRCC	RT_DELETE_LOOP
	INC	R31
RT_DELETE_LOOP:	LD	R0,Z+
	ST	X+,R0
	DEC	REST
	BRNE	RT_DELETE_LOOP
RT_DELETE_EXIT:	RET
	REGEND
	ENDIF

; __AddStringToString: STRADD: the string on the stack appended to the string at RAM address Z,
; keeping at most R16 characters; the string is taken off the stack. 2 words.
	IFREF	__AddStringToString
__AddStringToString:
	REGUSE	#__AddStringToString
	CLR	R21
	RJMP	__AppendCore
	REGADD	##,#__AppendCore
	REGEND
	ENDIF

; __AddStringToStringWA: the same as __AddStringToString with the destination address pushed
; below the string, taken off the stack too. 12 words.
	IFREF	__AddStringToStringWA
; The destination address lies below the string: after the return address, the length byte
; is at SP+3 and the address at SP+4+length (low byte first).
__AddStringToStringWA:
	REGUSE	#__AddStringToStringWA
	__LOADSP	R26,R27
	ADIW	R26,3
	LD	R0,X
	ADD	R26,R0
	BRCC	RT_ASSWA_DEST
	INC	R27
RT_ASSWA_DEST:	ADIW	R26,1
	LD	R30,X+
	LD	R31,X
	LDI	R21,2
	RJMP	__AppendCore
	REGADD	##,#__AppendCore
	REGEND
	ENDIF

; __AppendCore: __AddStringToString, taking R21 bytes below the string off the stack with it.
; 41 words.
	IFREF	__AppendCore
	DEFREG	R16,ROOM	; the characters the destination takes
	DEFREG	R18,FITS	; the characters that fit, until the stack pointer is worked out
	DEFREG	R21,BELOW	; the bytes below the string to take off with it
	DEFREG	R22,DESTLEN	; the destination's length
	DEFREG	R23,ADDLEN	; the appended string's length
__AppendCore:
	REGUSE	#__AppendCore
	POP	RETHI
	POP	RETLO
	__LOADSP	R26,R27
	ADIW	R26,1
	LD	ADDLEN,X+
	LD	DESTLEN,Z
	MOV	FITS,ROOM
	SUB	FITS,DESTLEN
	BRLO	RT_APPEND_DROP
	BREQ	RT_APPEND_DROP
	CP	ADDLEN,FITS
	BRSH	RT_APPEND_FITS
	MOV	FITS,ADDLEN
RT_APPEND_FITS:	TST	FITS
	BREQ	RT_APPEND_DROP
	MOV	R0,DESTLEN
	ADD	R0,FITS
	ST	Z,R0
	ADD	R30,DESTLEN
	BRCC	RT_APPEND_END
	INC	R31
RT_APPEND_END:	ADIW	R30,1
RT_APPEND_LOOP:	LD	R0,X+
	ST	Z+,R0
	DEC	FITS
	BRNE	RT_APPEND_LOOP
RT_APPEND_DROP:	__LOADSP	R18,R19
	SUBI	R18,$FF
	SBCI	R19,$FF
	ADD	R18,ADDLEN
	BRCC	RT_APPEND_BELOW
	INC	R19
RT_APPEND_BELOW:	ADD	R18,BELOW
	BRCC	RT_APPEND_SETSP
	INC	R19
RT_APPEND_SETSP:	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
	PUSH	RETLO
	PUSH	RETHI
	RET
	REGEND
	ENDIF

; __StrReverse: reverses the bytes from X up to Z (both included). Changes R0, R1, X, Z.
; 10 words.
	IFREF	__StrReverse
__StrReverse:
	REGUSE	#__StrReverse
RT_STRREVERSE_LOOP:	CP	R26,R30
	CPC	R27,R31
	BRSH	RT_STRREVERSE_EXIT
	LD	R0,X
	LD	R1,Z
	ST	X+,R1
	ST	Z,R0
	SBIW	R30,1
	RJMP	RT_STRREVERSE_LOOP
RT_STRREVERSE_EXIT:	RET
	REGEND
	ENDIF

; __StrSetSP: the stack pointer := R19:R18, with interrupts held off for the two writes; the
; caller's return address is lifted off and put back on top. Changes R0, R1, R17.
; 10 words (9 without SPH).
	IFREF	__StrSetSP
__StrSetSP:
	REGUSE	#__StrSetSP
	POP	R1
	POP	R0
	__STORESP	R18,R19,R17
	PUSH	R0
	PUSH	R1
	RET
	REGEND
	ENDIF
	END
