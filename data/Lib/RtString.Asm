; Runtime library: string comparisons and concatenation. A string on the run-time stack is its
; length byte (on top, at SP+1) followed by its characters in order; the routines take their
; string operands off the stack and leave a string result there in their place.
;
; __sequ, __snotequ, __sless, __slessorequ, __sgreater, __sgreaterorequ: the left string (pushed
;   first) with the right one (on top); the boolean in R16, the Z flag set exactly when false.
; __AddStrings          left string + right string
; __AddCharToString     string on the stack + the character in R16
; __AddStringToChar     the character in R16 + string on the stack
; __AddStrToCharOnStack the character pushed before the string + the string
; __TwoCharsToString    the character in R16 + the character in R20
; __CharToString        the character in R16 as a string of length 1
; __dumpstring          takes the string on top off the run-time stack
; __CopyString          COPY: the string at RAM address Z from index R20 (1 the first
;                       character; 0 counts as 1), at most R16 characters; an index past the
;                       end gives the empty string
; __CopyCString         the same from program-memory address Z
; __POSN                the position (1 the first) of the pattern string on the stack in the
;                       string at address Z (program memory when T is set), searching from
;                       position R16 (0 counts as 1); 0 when not found or when the pattern is
;                       empty; the result in R16, the pattern taken off the stack
; __Insert              INSERT: the string on the stack into the string at RAM address Z before
;                       position R16 (0 counts as 1, past the end appends), keeping at most R20
;                       characters; the string taken off the stack
; __Delete              DELETE: R16 characters from position R20 of the string at RAM address Z;
;                       nothing for position 0 or past the end
; __AddStringToString   STRADD: the string on the stack appended to the string at RAM address Z,
;                       keeping at most R16 characters; the string taken off the stack
; __AddStringToStringWA the same with the destination address pushed below the string, taken
;                       off the stack too
;
; They change R0, R1, R16 to R27, R30 and R31.
; On a device without SPH (the device constant CPUHASSPH is 0) the stack pointer's high byte
; is taken as 0 and never written.
;
	INCLUDE	RtMacros.Asm
	GLOBAL	__sequ,__snotequ,__sless,__slessorequ,__sgreater,__sgreaterorequ
	GLOBAL	__AddStrings,__AddCharToString,__AddStringToChar,__AddStrToCharOnStack
	GLOBAL	__TwoCharsToString,__CharToString,__dumpstring,__CopyString,__CopyCString
	GLOBAL	__POSN,__Insert,__Delete,__AddStringToString,__AddStringToStringWA
	CODE

; The string comparisons take both strings off the run-time stack (the right one on top, each a
; length byte followed by its characters) and compare them character by character, a shorter
; string that is the start of the other being the smaller. Each routine names in R23 the
; outcomes for which it is true: 1 less, 2 equal, 4 greater.
; Size: 2 words.
	IFREF	__sequ
__sequ:
	REGUSE	#__sequ
	LDI	R23,2
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

; Size: 2 words.
	IFREF	__snotequ
__snotequ:
	REGUSE	#__snotequ
	LDI	R23,5
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

; Size: 2 words.
	IFREF	__sless
__sless:
	REGUSE	#__sless
	LDI	R23,1
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

; Size: 2 words.
	IFREF	__slessorequ
__slessorequ:
	REGUSE	#__slessorequ
	LDI	R23,3
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

; Size: 2 words.
	IFREF	__sgreater
__sgreater:
	REGUSE	#__sgreater
	LDI	R23,4
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

; Size: 2 words.
	IFREF	__sgreaterorequ
__sgreaterorequ:
	REGUSE	#__sgreaterorequ
	LDI	R23,6
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

; X: the right string's length byte, then its characters; Z: the left string's. R18:R19 gets
; the address of the left string's last byte, the stack pointer once both are taken off.
; Size: 52 words (51 without SPH).
	IFREF	__StrCompare
__StrCompare:
	REGUSE	#__StrCompare
	POP	R25
	POP	R24
	__LOADSP	R26,R27
	ADIW	R26,1
	LD	R22,X+
	MOV	R30,R26
	MOV	R31,R27
	ADD	R30,R22
	BRCC	RT_STRCOMPARE_1
	INC	R31
RT_STRCOMPARE_1:	LD	R21,Z+
	MOV	R18,R30
	MOV	R19,R31
	SUBI	R18,1
	SBCI	R19,0
	ADD	R18,R21
	BRCC	RT_STRCOMPARE_2
	INC	R19
RT_STRCOMPARE_2:	MOV	R20,R21
	CP	R22,R20
	BRSH	RT_STRCOMPARE_3
	MOV	R20,R22
RT_STRCOMPARE_3:	TST	R20
	BREQ	RT_STRCOMPARE_L
RT_STRCOMPARE_C:	LD	R16,Z+
	LD	R17,X+
	CP	R16,R17
	BRLO	RT_STRCOMPARE_LT
	BRNE	RT_STRCOMPARE_GT
	DEC	R20
	BRNE	RT_STRCOMPARE_C
RT_STRCOMPARE_L:	CP	R21,R22
	BRLO	RT_STRCOMPARE_LT
	BRNE	RT_STRCOMPARE_GT
	LDI	R16,2
	RJMP	RT_STRCOMPARE_R
RT_STRCOMPARE_LT:	LDI	R16,1
	RJMP	RT_STRCOMPARE_R
RT_STRCOMPARE_GT:	LDI	R16,4
RT_STRCOMPARE_R:	AND	R16,R23
	BREQ	RT_STRCOMPARE_S
	LDI	R16,1
RT_STRCOMPARE_S:	__STORESP	R18,R19,R0
	PUSH	R24
	PUSH	R25
	TST	R16
	RET
	REGEND
	ENDIF

; Concatenation. Each routine lifts its return address off the run-time stack first and puts
; it back on top of the result. A result longer than 255 characters keeps its first 255.
; R26..R27 (X) and R30..R31 (Z) walk the strings; the new stack pointer is set with interrupts
; held off (the write to SPL follows the one to SREG, which takes effect one instruction later).

; Size: 9 words.
	IFREF	__TwoCharsToString
__TwoCharsToString:
	REGUSE	#__TwoCharsToString
	POP	R25
	POP	R24
	PUSH	R20
	PUSH	R16
	LDI	R16,2
	PUSH	R16
	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; The character in R16 after the string on the stack.
; Size: 31 words.
	IFREF	__AddCharToString
__AddCharToString:
	REGUSE	#__AddCharToString
	POP	R25
	POP	R24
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
RT_ADDCHARTOSTRING_EXIT:	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; The character in R16 before the string on the stack.
; Size: 32 words.
	IFREF	__AddStringToChar
__AddStringToChar:
	REGUSE	#__AddStringToChar
	POP	R25
	POP	R24
	__LOADSP	R26,R27
	ADIW	R26,1
	LD	R22,X
	CPI	R22,255
	BREQ	RT_ADDSTRINGTOCHAR_F
	__LOADSP	R18,R19
	SUBI	R18,1
	SBCI	R19,0
	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
	ST	X,R16
	INC	R22
	ST	-X,R22
	RJMP	RT_ADDSTRINGTOCHAR_EXIT
RT_ADDSTRINGTOCHAR_F:	MOV	R30,R26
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
RT_ADDSTRINGTOCHAR_EXIT:	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; The character pushed before the string (it lies just below it) put in front of the string.
; Size: 47 words.
	IFREF	__AddStrToCharOnStack
__AddStrToCharOnStack:
	REGUSE	#__AddStrToCharOnStack
	POP	R25
	POP	R24
	__LOADSP	R26,R27
	ADIW	R26,1
	LD	R22,X
	MOV	R23,R22
	LDI	R21,1
	CPI	R22,255
	BRNE	RT_ADDSTRTOCHARONSTACK_1
	LDI	R23,254
	LDI	R21,2
RT_ADDSTRTOCHARONSTACK_1:	MOV	R30,R26
	MOV	R31,R27
	ADD	R30,R22
	BRCC	RT_ADDSTRTOCHARONSTACK_2
	INC	R31
RT_ADDSTRTOCHARONSTACK_2:	LDD	R16,Z+1
	MOV	R30,R26
	MOV	R31,R27
	ADD	R30,R23
	BRCC	RT_ADDSTRTOCHARONSTACK_3
	INC	R31
RT_ADDSTRTOCHARONSTACK_3:	ADIW	R30,1
	MOV	R26,R30
	MOV	R27,R31
	ADD	R30,R21
	BRCC	RT_ADDSTRTOCHARONSTACK_4
	INC	R31
RT_ADDSTRTOCHARONSTACK_4:	TST	R23
	BREQ	RT_ADDSTRTOCHARONSTACK_5
RT_ADDSTRTOCHARONSTACK_LOOP:	LD	R0,-X
	ST	-Z,R0
	DEC	R23
	BRNE	RT_ADDSTRTOCHARONSTACK_LOOP
RT_ADDSTRTOCHARONSTACK_5:	ST	-Z,R16
	INC	R22
	BRNE	RT_ADDSTRTOCHARONSTACK_6
	DEC	R22
RT_ADDSTRTOCHARONSTACK_6:	ST	-Z,R22
	SBIW	R30,1
	MOV	R18,R30
	MOV	R19,R31
	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; The right string (on top) after the left one: the right string's characters, and the left
; string with its length byte, change places by three reversals; the right string's length
; byte is freed.
; Size: 78 words.
	IFREF	__AddStrings
__AddStrings:
	REGUSE	#__AddStrings
	POP	R25
	POP	R24
	__LOADSP	R26,R27
	ADIW	R26,1
	LD	R22,X
	MOV	R30,R26
	MOV	R31,R27
	ADD	R30,R22
	BRCC	RT_ADDSTRINGS_1
	INC	R31
RT_ADDSTRINGS_1:	LDD	R21,Z+1
	MOV	R23,R21
	ADD	R23,R22
	BRCC	RT_ADDSTRINGS_2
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
RT_ADDSTRINGS_M:	LD	R0,-Z
	ST	-X,R0
	DEC	R23
	BRNE	RT_ADDSTRINGS_M
	ST	X,R22
	MOV	R18,R26
	MOV	R19,R27
	SUBI	R18,1
	SBCI	R19,0
	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
RT_ADDSTRINGS_2:	MOV	R20,R26
	MOV	R23,R27
	ADIW	R26,1
	MOV	R30,R26
	MOV	R31,R27
	ADD	R30,R22
	BRCC	RT_ADDSTRINGS_3
	INC	R31
RT_ADDSTRINGS_3:	SBIW	R30,1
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
	BRCC	RT_ADDSTRINGS_4
	INC	R31
RT_ADDSTRINGS_4:	PUSH	R30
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
	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; Size: 8 words.
	IFREF	__CharToString
__CharToString:
	REGUSE	#__CharToString
	POP	R25
	POP	R24
	PUSH	R16
	LDI	R16,1
	PUSH	R16
	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; The new stack pointer lies 1 + length bytes higher: on the last character.
; Size: 16 words.
	IFREF	__dumpstring
__dumpstring:
	REGUSE	#__dumpstring
	POP	R25
	POP	R24
	__LOADSP	R18,R19
	MOV	R30,R18
	MOV	R31,R19
	LDD	R22,Z+1
	SUBI	R18,$FF
	SBCI	R19,$FF
	ADD	R18,R22
	BRCC	RT_DUMPSTRING_1
	INC	R19
RT_DUMPSTRING_1:	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; R0 := the byte at Z, from program memory when T is set, else from RAM. Changes only R0.
; Size: 5 words.
	IFREF	__StrReadZ
__StrReadZ:
	REGUSE	#__StrReadZ
	BRTS	RT_STRREADZ_C
	LD	R0,Z
	RET
RT_STRREADZ_C:	LPM
	RET
	REGEND
	ENDIF

; Size: 2 words.
	IFREF	__CopyString
__CopyString:
	REGUSE	#__CopyString
	CLT
	RJMP	__CopyCore
	REGADD	##,#__CopyCore
	REGEND
	ENDIF

; Size: 2 words.
	IFREF	__CopyCString
__CopyCString:
	REGUSE	#__CopyCString
	SET
	RJMP	__CopyCore
	REGADD	##,#__CopyCore
	REGEND
	ENDIF

; The characters are pushed from the last to the first, then the length, so that the result
; lies on the stack in order with its length byte on top.
; Size: 35 words.
	IFREF	__CopyCore
__CopyCore:
	REGUSE	#__CopyCore
	POP	R25
	POP	R24
	RCALL	__StrReadZ
	REGADD	##,#__StrReadZ
	MOV	R22,R0
	TST	R20
	BRNE	RT_COPYCORE_1
	LDI	R20,1
RT_COPYCORE_1:	CP	R22,R20
	BRLO	RT_COPYCORE_E
	MOV	R23,R22
	SUB	R23,R20
	INC	R23
	CP	R16,R23
	BRLO	RT_COPYCORE_2
	MOV	R16,R23
RT_COPYCORE_2:	ADD	R30,R20
	BRCC	RT_COPYCORE_3
	INC	R31
RT_COPYCORE_3:	ADD	R30,R16
	BRCC	RT_COPYCORE_4
	INC	R31
RT_COPYCORE_4:	MOV	R23,R16
	TST	R23
	BREQ	RT_COPYCORE_D
RT_COPYCORE_LOOP:	SBIW	R30,1
	RCALL	__StrReadZ
	PUSH	R0
	DEC	R23
	BRNE	RT_COPYCORE_LOOP
RT_COPYCORE_D:	PUSH	R16
	PUSH	R24
	PUSH	R25
	RET
RT_COPYCORE_E:	CLR	R16
	RJMP	RT_COPYCORE_D
	REGEND
	ENDIF

; R22: the pattern's length, R23: the searched string's; R21: the last position where the
; pattern still fits; R19:R18 the searched string's address. Each candidate position compares
; the pattern, read afresh from above the stack pointer, with the text from that position.
; Size: 52 words.
	IFREF	__POSN
__POSN:
	REGUSE	#__POSN
	POP	R25
	POP	R24
	__LOADSP	R26,R27
	ADIW	R26,1
	LD	R22,X
	RCALL	__StrReadZ
	REGADD	##,#__StrReadZ
	MOV	R23,R0
	MOV	R18,R30
	MOV	R19,R31
	TST	R16
	BRNE	RT_POSN_1
	LDI	R16,1
RT_POSN_1:	TST	R22
	BREQ	RT_POSN_N
	MOV	R21,R23
	SUB	R21,R22
	BRLO	RT_POSN_N
	INC	R21
RT_POSN_LOOP:	CP	R21,R16
	BRLO	RT_POSN_N
	MOV	R30,R18
	MOV	R31,R19
	ADD	R30,R16
	BRCC	RT_POSN_2
	INC	R31
RT_POSN_2:	__LOADSP	R26,R27
	ADIW	R26,2
	MOV	R20,R22
RT_POSN_C:	RCALL	__StrReadZ
	ADIW	R30,1
	LD	R1,X+
	CP	R0,R1
	BRNE	RT_POSN_X
	DEC	R20
	BRNE	RT_POSN_C
	RJMP	RT_POSN_D
RT_POSN_X:	INC	R16
	BRNE	RT_POSN_LOOP
RT_POSN_N:	CLR	R16
RT_POSN_D:	__LOADSP	R18,R19
	SUBI	R18,$FF
	SBCI	R19,$FF
	ADD	R18,R22
	BRCC	RT_POSN_3
	INC	R19
RT_POSN_3:	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; R16 the position, R20 the room (characters), R22 the destination's length, R23 the inserted
; string's; R21 the characters kept in front, R18 those of the inserted string that fit, R19
; those of the old tail that fit behind them. The tail moves up first (from its end), then the
; inserted characters are copied from the stack into the gap.
; Size: 82 words.
	IFREF	__Insert
__Insert:
	REGUSE	#__Insert
	POP	R25
	POP	R24
	__LOADSP	R26,R27
	ADIW	R26,1
	LD	R23,X
	LD	R22,Z
	TST	R16
	BRNE	RT_INSERT_1
	LDI	R16,1
RT_INSERT_1:	CP	R22,R16
	BRSH	RT_INSERT_2
	MOV	R16,R22
	INC	R16
RT_INSERT_2:	MOV	R21,R16
	DEC	R21
	CP	R21,R20
	BRLO	RT_INSERT_3
	CP	R20,R22
	BRSH	RT_INSERT_R
	ST	Z,R20
	RJMP	RT_INSERT_R
RT_INSERT_3:	MOV	R17,R20
	SUB	R17,R21
	MOV	R18,R23
	CP	R18,R17
	BRLO	RT_INSERT_4
	MOV	R18,R17
RT_INSERT_4:	SUB	R17,R18
	MOV	R19,R22
	SUB	R19,R21
	CP	R19,R17
	BRLO	RT_INSERT_5
	MOV	R19,R17
RT_INSERT_5:	MOV	R0,R21
	ADD	R0,R18
	ADD	R0,R19
	ST	Z,R0
	MOV	R20,R30
	MOV	R22,R31
	ADD	R30,R16
	BRCC	RT_INSERT_6
	INC	R31
RT_INSERT_6:	ADD	R30,R19
	BRCC	RT_INSERT_7
	INC	R31
RT_INSERT_7:	MOV	R26,R30
	MOV	R27,R31
	ADD	R26,R18
	BRCC	RT_INSERT_8
	INC	R27
RT_INSERT_8:	TST	R19
	BREQ	RT_INSERT_9
RT_INSERT_T:	LD	R0,-Z
	ST	-X,R0
	DEC	R19
	BRNE	RT_INSERT_T
RT_INSERT_9:	MOV	R30,R20
	MOV	R31,R22
	ADD	R30,R16
	BRCC	RT_INSERT_10
	INC	R31
RT_INSERT_10:	__LOADSP	R26,R27
	ADIW	R26,2
	TST	R18
	BREQ	RT_INSERT_R
RT_INSERT_S:	LD	R0,X+
	ST	Z+,R0
	DEC	R18
	BRNE	RT_INSERT_S
RT_INSERT_R:	__LOADSP	R18,R19
	SUBI	R18,$FF
	SBCI	R19,$FF
	ADD	R18,R23
	BRCC	RT_INSERT_11
	INC	R19
RT_INSERT_11:	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; R22 the length, R23 the characters from the position to the end; the characters behind the
; deleted ones move down over them.
; Size: 33 words.
	IFREF	__Delete
__Delete:
	REGUSE	#__Delete
	LD	R22,Z
	TST	R20
	BREQ	RT_DELETE_EXIT
	CP	R22,R20
	BRLO	RT_DELETE_EXIT
	TST	R16
	BREQ	RT_DELETE_EXIT
	MOV	R23,R22
	SUB	R23,R20
	INC	R23
	CP	R16,R23
	BRLO	RT_DELETE_1
	MOV	R16,R23
RT_DELETE_1:	MOV	R21,R22
	SUB	R21,R16
	ST	Z,R21
	SUB	R23,R16
	BREQ	RT_DELETE_EXIT
	MOV	R26,R30
	MOV	R27,R31
	ADD	R26,R20
	BRCC	RT_DELETE_2
	INC	R27
RT_DELETE_2:	MOV	R30,R26
	MOV	R31,R27
	ADD	R30,R16
	BRCC	RT_DELETE_LOOP
	INC	R31
RT_DELETE_LOOP:	LD	R0,Z+
	ST	X+,R0
	DEC	R23
	BRNE	RT_DELETE_LOOP
RT_DELETE_EXIT:	RET
	REGEND
	ENDIF

; Size: 2 words.
	IFREF	__AddStringToString
__AddStringToString:
	REGUSE	#__AddStringToString
	CLR	R21
	RJMP	__AppendCore
	REGADD	##,#__AppendCore
	REGEND
	ENDIF

; The destination address lies below the string: after the return address, the length byte
; is at SP+3 and the address at SP+4+length (low byte first).
; Size: 12 words.
	IFREF	__AddStringToStringWA
__AddStringToStringWA:
	REGUSE	#__AddStringToStringWA
	__LOADSP	R26,R27
	ADIW	R26,3
	LD	R0,X
	ADD	R26,R0
	BRCC	RT_ASSWA_1
	INC	R27
RT_ASSWA_1:	ADIW	R26,1
	LD	R30,X+
	LD	R31,X
	LDI	R21,2
	RJMP	__AppendCore
	REGADD	##,#__AppendCore
	REGEND
	ENDIF

; R16 the room, R21 the bytes below the string to take off with it; R22 the destination's
; length, R23 the appended string's, R18 the characters that fit.
; Size: 41 words.
	IFREF	__AppendCore
__AppendCore:
	REGUSE	#__AppendCore
	POP	R25
	POP	R24
	__LOADSP	R26,R27
	ADIW	R26,1
	LD	R23,X+
	LD	R22,Z
	MOV	R18,R16
	SUB	R18,R22
	BRLO	RT_APPEND_R
	BREQ	RT_APPEND_R
	CP	R23,R18
	BRSH	RT_APPEND_1
	MOV	R18,R23
RT_APPEND_1:	TST	R18
	BREQ	RT_APPEND_R
	MOV	R0,R22
	ADD	R0,R18
	ST	Z,R0
	ADD	R30,R22
	BRCC	RT_APPEND_2
	INC	R31
RT_APPEND_2:	ADIW	R30,1
RT_APPEND_LOOP:	LD	R0,X+
	ST	Z+,R0
	DEC	R18
	BRNE	RT_APPEND_LOOP
RT_APPEND_R:	__LOADSP	R18,R19
	SUBI	R18,$FF
	SBCI	R19,$FF
	ADD	R18,R23
	BRCC	RT_APPEND_3
	INC	R19
RT_APPEND_3:	ADD	R18,R21
	BRCC	RT_APPEND_4
	INC	R19
RT_APPEND_4:	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; Reverses the bytes from X up to Z (both included). Changes R0, R1, X, Z.
; Size: 10 words.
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

; The stack pointer := R19:R18, with interrupts held off for the two writes. The caller's
; return address is lifted off and put back on top. Changes R0, R1, R17.
; Size: 10 words (9 without SPH).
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
