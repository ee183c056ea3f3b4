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
;
; They change R0, R1, R16 to R27, R30 and R31.
	GLOBAL	__sequ,__snotequ,__sless,__slessorequ,__sgreater,__sgreaterorequ
	GLOBAL	__AddStrings,__AddCharToString,__AddStringToChar,__AddStrToCharOnStack
	GLOBAL	__TwoCharsToString
	CODE

; The string comparisons take both strings off the run-time stack (the right one on top, each a
; length byte followed by its characters) and compare them character by character, a shorter
; string that is the start of the other being the smaller. Each routine names in R23 the
; outcomes for which it is true: 1 less, 2 equal, 4 greater.
	IFREF	__sequ
__sequ:
	REGUSE	#__sequ
	LDI	R23,2
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

	IFREF	__snotequ
__snotequ:
	REGUSE	#__snotequ
	LDI	R23,5
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

	IFREF	__sless
__sless:
	REGUSE	#__sless
	LDI	R23,1
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

	IFREF	__slessorequ
__slessorequ:
	REGUSE	#__slessorequ
	LDI	R23,3
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

	IFREF	__sgreater
__sgreater:
	REGUSE	#__sgreater
	LDI	R23,4
	RJMP	__StrCompare
	REGADD	##,#__StrCompare
	REGEND
	ENDIF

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
	IFREF	__StrCompare
__StrCompare:
	REGUSE	#__StrCompare
	POP	R25
	POP	R24
	IN	R26,SPL
	IN	R27,SPH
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
RT_STRCOMPARE_S:	IN	R0,SREG
	CLI
	OUT	SPH,R19
	OUT	SREG,R0
	OUT	SPL,R18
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
	IFREF	__AddCharToString
__AddCharToString:
	REGUSE	#__AddCharToString
	POP	R25
	POP	R24
	IN	R26,SPL
	IN	R27,SPH
	ADIW	R26,1
	LD	R22,X
	CPI	R22,255
	BREQ	RT_ADDCHARTOSTRING_X
	IN	R18,SPL
	IN	R19,SPH
	SUBI	R18,1
	SBCI	R19,0
	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
	MOV	R30,R26
	MOV	R31,R27
	SBIW	R30,1
	MOV	R23,R22
	INC	R23
RT_ADDCHARTOSTRING_L:	LD	R0,X+
	ST	Z+,R0
	DEC	R23
	BRNE	RT_ADDCHARTOSTRING_L
	ST	Z,R16
	INC	R22
	IN	R30,SPL
	IN	R31,SPH
	ADIW	R30,1
	ST	Z,R22
RT_ADDCHARTOSTRING_X:	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; The character in R16 before the string on the stack.
	IFREF	__AddStringToChar
__AddStringToChar:
	REGUSE	#__AddStringToChar
	POP	R25
	POP	R24
	IN	R26,SPL
	IN	R27,SPH
	ADIW	R26,1
	LD	R22,X
	CPI	R22,255
	BREQ	RT_ADDSTRINGTOCHAR_F
	IN	R18,SPL
	IN	R19,SPH
	SUBI	R18,1
	SBCI	R19,0
	RCALL	__StrSetSP
	REGADD	##,#__StrSetSP
	ST	X,R16
	INC	R22
	ST	-X,R22
	RJMP	RT_ADDSTRINGTOCHAR_X
RT_ADDSTRINGTOCHAR_F:	MOV	R30,R26
	MOV	R31,R27
	SUBI	R26,$01
	SBCI	R27,$FF
	SUBI	R30,$00
	SBCI	R31,$FF
	LDI	R23,254
RT_ADDSTRINGTOCHAR_L:	LD	R0,-X
	ST	-Z,R0
	DEC	R23
	BRNE	RT_ADDSTRINGTOCHAR_L
	ST	X,R16
RT_ADDSTRINGTOCHAR_X:	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; The character pushed before the string (it lies just below it) put in front of the string.
	IFREF	__AddStrToCharOnStack
__AddStrToCharOnStack:
	REGUSE	#__AddStrToCharOnStack
	POP	R25
	POP	R24
	IN	R26,SPL
	IN	R27,SPH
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
RT_ADDSTRTOCHARONSTACK_L:	LD	R0,-X
	ST	-Z,R0
	DEC	R23
	BRNE	RT_ADDSTRTOCHARONSTACK_L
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
	IFREF	__AddStrings
__AddStrings:
	REGUSE	#__AddStrings
	POP	R25
	POP	R24
	IN	R26,SPL
	IN	R27,SPH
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

; Reverses the bytes from X up to Z (both included). Changes R0, R1, X, Z.
	IFREF	__StrReverse
__StrReverse:
	REGUSE	#__StrReverse
RT_STRREVERSE_L:	CP	R26,R30
	CPC	R27,R31
	BRSH	RT_STRREVERSE_X
	LD	R0,X
	LD	R1,Z
	ST	X+,R1
	ST	Z,R0
	SBIW	R30,1
	RJMP	RT_STRREVERSE_L
RT_STRREVERSE_X:	RET
	REGEND
	ENDIF

; The stack pointer := R19:R18, with interrupts held off for the two writes. The caller's
; return address is lifted off and put back on top. Changes R0, R1, R17.
	IFREF	__StrSetSP
__StrSetSP:
	REGUSE	#__StrSetSP
	POP	R1
	POP	R0
	IN	R17,SREG
	CLI
	OUT	SPH,R19
	OUT	SREG,R17
	OUT	SPL,R18
	PUSH	R0
	PUSH	R1
	RET
	REGEND
	ENDIF
	END
