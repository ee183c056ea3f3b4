; Runtime library: ordinal functions, sign extensions and the increment and decrement of a
; variable. Bytes in R16, words in R17:R16, longs in R19..R16; results in the same registers.
; Besides those the routines change only R24. SUCC and PRED wrap around at the ends of their
; type; a variable at Z is 2, 3 or 4 bytes, low byte first, and Z is kept. Above each routine:
; what it takes and leaves, and its size.
	INCLUDE	RtMacros.Asm
	GLOBAL	__ExtendSint,__ExtendSintToLint,__ExtendInt,__intABS,__lintABS,__SingleABS
	GLOBAL	__lintODD,__succ8,__pred8,__SIntsucc,__SINTpred,__succ16
	GLOBAL	__succ16w,__pred16,__pred16w,__succ32,__pred32,__inc16Z
	GLOBAL	__inc24Z,__inc32Z,__dec16Z,__dec24Z,__dec32Z
	CODE

; __ExtendSint: R17:R16 := R16 extended by its sign. 4 words.
	IFREF	__ExtendSint
__ExtendSint:
	REGUSE	#__ExtendSint
	CLR	R17
	SBRC	R16,7
	COM	R17
	RET
	REGEND
	ENDIF

; __ExtendSintToLint: R19..R16 := R16 extended by its sign. 6 words.
	IFREF	__ExtendSintToLint
__ExtendSintToLint:
	REGUSE	#__ExtendSintToLint
	CLR	R17
	SBRC	R16,7
	COM	R17
	MOV	R18,R17
	MOV	R19,R17
	RET
	REGEND
	ENDIF

; __ExtendInt: R19..R16 := R17:R16 extended by its sign. 5 words.
	IFREF	__ExtendInt
__ExtendInt:
	REGUSE	#__ExtendInt
	CLR	R18
	SBRC	R17,7
	COM	R18
	MOV	R19,R18
	RET
	REGEND
	ENDIF

; __intABS: R17:R16 := its absolute value; -32768 stays as it is. 6 words.
	IFREF	__intABS
__intABS:
	REGUSE	#__intABS
	SBRS	R17,7
	RET
	__NEG16	R16,R17
	RET
	REGEND
	ENDIF

; __lintABS: R19..R16 := its absolute value; the most negative LONGINT stays as it is. 10 words.
	IFREF	__lintABS
__lintABS:
	REGUSE	#__lintABS
	SBRS	R19,7
	RET
	__NEG32	R16,R17,R18,R19
	RET
	REGEND
	ENDIF

; __SingleABS: the SINGLE in R19..R16 := its absolute value. 2 words.
	IFREF	__SingleABS
__SingleABS:
	REGUSE	#__SingleABS
	ANDI	R19,$7F
	RET
	REGEND
	ENDIF

; __lintODD: R16 := 1 when the lowest byte in R16 is odd, else 0; the Z flag set when 0.
; 2 words.
	IFREF	__lintODD
__lintODD:
	REGUSE	#__lintODD
	ANDI	R16,1
	RET
	REGEND
	ENDIF

; __succ8: R16 := R16 + 1. 2 words.
	IFREF	__succ8
__succ8:
	REGUSE	#__succ8
	INC	R16
	RET
	REGEND
	ENDIF

; __pred8: R16 := R16 - 1. 2 words.
	IFREF	__pred8
__pred8:
	REGUSE	#__pred8
	DEC	R16
	RET
	REGEND
	ENDIF

; __SIntsucc: R16 := R16 + 1 (SHORTINT). 2 words.
	IFREF	__SIntsucc
__SIntsucc:
	REGUSE	#__SIntsucc
	INC	R16
	RET
	REGEND
	ENDIF

; __SINTpred: R16 := R16 - 1 (SHORTINT). 2 words.
	IFREF	__SINTpred
__SINTpred:
	REGUSE	#__SINTpred
	DEC	R16
	RET
	REGEND
	ENDIF

; __succ16: R17:R16 := R17:R16 + 1. 3 words.
	IFREF	__succ16
__succ16:
	REGUSE	#__succ16
	SUBI	R16,$FF
	SBCI	R17,$FF
	RET
	REGEND
	ENDIF

; __succ16w: R17:R16 := R17:R16 + 1 (WORD). 3 words.
	IFREF	__succ16w
__succ16w:
	REGUSE	#__succ16w
	SUBI	R16,$FF
	SBCI	R17,$FF
	RET
	REGEND
	ENDIF

; __pred16: R17:R16 := R17:R16 - 1. 3 words.
	IFREF	__pred16
__pred16:
	REGUSE	#__pred16
	SUBI	R16,1
	SBCI	R17,0
	RET
	REGEND
	ENDIF

; __pred16w: R17:R16 := R17:R16 - 1 (WORD). 3 words.
	IFREF	__pred16w
__pred16w:
	REGUSE	#__pred16w
	SUBI	R16,1
	SBCI	R17,0
	RET
	REGEND
	ENDIF

; __succ32: R19..R16 := R19..R16 + 1. 5 words.
	IFREF	__succ32
__succ32:
	REGUSE	#__succ32
	SUBI	R16,$FF
	SBCI	R17,$FF
	SBCI	R18,$FF
	SBCI	R19,$FF
	RET
	REGEND
	ENDIF

; __pred32: R19..R16 := R19..R16 - 1. 5 words.
	IFREF	__pred32
__pred32:
	REGUSE	#__pred32
	SUBI	R16,1
	SBCI	R17,0
	SBCI	R18,0
	SBCI	R19,0
	RET
	REGEND
	ENDIF

; __inc16Z: the word at Z := itself + 1. Changes R24. 7 words.
	IFREF	__inc16Z
__inc16Z:
	REGUSE	#__inc16Z
	LD	R24,Z
	SUBI	R24,$FF
	ST	Z,R24
	LDD	R24,Z+1
	SBCI	R24,$FF
	STD	Z+1,R24
	RET
	REGEND
	ENDIF

; __inc24Z: the three bytes at Z := themselves + 1. Changes R24. 10 words.
	IFREF	__inc24Z
__inc24Z:
	REGUSE	#__inc24Z
	LD	R24,Z
	SUBI	R24,$FF
	ST	Z,R24
	LDD	R24,Z+1
	SBCI	R24,$FF
	STD	Z+1,R24
	LDD	R24,Z+2
	SBCI	R24,$FF
	STD	Z+2,R24
	RET
	REGEND
	ENDIF

; __inc32Z: the four bytes at Z := themselves + 1. Changes R24. 13 words.
	IFREF	__inc32Z
__inc32Z:
	REGUSE	#__inc32Z
	LD	R24,Z
	SUBI	R24,$FF
	ST	Z,R24
	LDD	R24,Z+1
	SBCI	R24,$FF
	STD	Z+1,R24
	LDD	R24,Z+2
	SBCI	R24,$FF
	STD	Z+2,R24
	LDD	R24,Z+3
	SBCI	R24,$FF
	STD	Z+3,R24
	RET
	REGEND
	ENDIF

; __dec16Z: the word at Z := itself - 1. Changes R24. 7 words.
	IFREF	__dec16Z
__dec16Z:
	REGUSE	#__dec16Z
	LD	R24,Z
	SUBI	R24,1
	ST	Z,R24
	LDD	R24,Z+1
	SBCI	R24,0
	STD	Z+1,R24
	RET
	REGEND
	ENDIF

; __dec24Z: the three bytes at Z := themselves - 1. Changes R24. 10 words.
	IFREF	__dec24Z
__dec24Z:
	REGUSE	#__dec24Z
	LD	R24,Z
	SUBI	R24,1
	ST	Z,R24
	LDD	R24,Z+1
	SBCI	R24,0
	STD	Z+1,R24
	LDD	R24,Z+2
	SBCI	R24,0
	STD	Z+2,R24
	RET
	REGEND
	ENDIF

; __dec32Z: the four bytes at Z := themselves - 1. Changes R24. 13 words.
	IFREF	__dec32Z
__dec32Z:
	REGUSE	#__dec32Z
	LD	R24,Z
	SUBI	R24,1
	ST	Z,R24
	LDD	R24,Z+1
	SBCI	R24,0
	STD	Z+1,R24
	LDD	R24,Z+2
	SBCI	R24,0
	STD	Z+2,R24
	LDD	R24,Z+3
	SBCI	R24,0
	STD	Z+3,R24
	RET
	REGEND
	ENDIF

	END
