; Runtime library: comparisons. Each routine compares the left operand with the right one,
; leaves the boolean result in R16 (1 true, 0 false) and returns with the Z flag set exactly
; when the result is false, so a conditional jump may test the flag right after the call.
;
; Above each routine: the comparison it makes, and its size. Besides R16 the routines change
; only the operand registers and R24, R25, and what their notes name.
	INCLUDE	RtMacros.Asm
	GLOBAL	__bequ,__bnotequ,__bless,__blessorequ,__bgreater,__bgreaterorequ
	GLOBAL	__equ,__notequ,__less,__lessorequ,__greater,__greaterorequ
	GLOBAL	__Iless,__Ilessorequ,__Igreater,__Igreaterorequ,__lequ,__lnotequ
	GLOBAL	__lless,__llessorequ,__lgreater,__lgreaterorequ,__Singleless,__Singlelessorequ
	GLOBAL	__Singlegreater,__Singlegreaterorequ,__notBool,__constset
	CODE

; __bequ: R16 = R20 (BYTE, BOOLEAN, CHAR). 7 words.
	IFREF	__bequ
__bequ:
	REGUSE	#__bequ
	CP	R16,R20
	BREQ	RT_BEQU_TRUE
	CLR	R16
	RET
RT_BEQU_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __bnotequ: R16 <> R20 (BYTE, BOOLEAN, CHAR). 7 words.
	IFREF	__bnotequ
__bnotequ:
	REGUSE	#__bnotequ
	CP	R16,R20
	BRNE	RT_BNOTEQU_TRUE
	CLR	R16
	RET
RT_BNOTEQU_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __bless: R16 < R20, unsigned (BYTE, BOOLEAN, CHAR). 7 words.
	IFREF	__bless
__bless:
	REGUSE	#__bless
	CP	R16,R20
	BRLO	RT_BLESS_TRUE
	CLR	R16
	RET
RT_BLESS_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __blessorequ: R16 <= R20, unsigned (BYTE, BOOLEAN, CHAR). 7 words.
	IFREF	__blessorequ
__blessorequ:
	REGUSE	#__blessorequ
	CP	R20,R16
	BRSH	RT_BLESSOREQU_TRUE
	CLR	R16
	RET
RT_BLESSOREQU_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __bgreater: R16 > R20, unsigned (BYTE, BOOLEAN, CHAR). 7 words.
	IFREF	__bgreater
__bgreater:
	REGUSE	#__bgreater
	CP	R20,R16
	BRLO	RT_BGREATER_TRUE
	CLR	R16
	RET
RT_BGREATER_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __bgreaterorequ: R16 >= R20, unsigned (BYTE, BOOLEAN, CHAR). 7 words.
	IFREF	__bgreaterorequ
__bgreaterorequ:
	REGUSE	#__bgreaterorequ
	CP	R16,R20
	BRSH	RT_BGREATEROREQU_TRUE
	CLR	R16
	RET
RT_BGREATEROREQU_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __equ: R17:R16 = R21:R20 (WORD). 8 words.
	IFREF	__equ
__equ:
	REGUSE	#__equ
	CP	R16,R20
	CPC	R17,R21
	BREQ	RT_EQU_TRUE
	CLR	R16
	RET
RT_EQU_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __notequ: R17:R16 <> R21:R20 (WORD). 8 words.
	IFREF	__notequ
__notequ:
	REGUSE	#__notequ
	CP	R16,R20
	CPC	R17,R21
	BRNE	RT_NOTEQU_TRUE
	CLR	R16
	RET
RT_NOTEQU_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __less: R17:R16 < R21:R20, unsigned (WORD). 8 words.
	IFREF	__less
__less:
	REGUSE	#__less
	CP	R16,R20
	CPC	R17,R21
	BRLO	RT_LESS_TRUE
	CLR	R16
	RET
RT_LESS_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __lessorequ: R17:R16 <= R21:R20, unsigned (WORD). 8 words.
	IFREF	__lessorequ
__lessorequ:
	REGUSE	#__lessorequ
	CP	R20,R16
	CPC	R21,R17
	BRSH	RT_LESSOREQU_TRUE
	CLR	R16
	RET
RT_LESSOREQU_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __greater: R17:R16 > R21:R20, unsigned (WORD). 8 words.
	IFREF	__greater
__greater:
	REGUSE	#__greater
	CP	R20,R16
	CPC	R21,R17
	BRLO	RT_GREATER_TRUE
	CLR	R16
	RET
RT_GREATER_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __greaterorequ: R17:R16 >= R21:R20, unsigned (WORD). 8 words.
	IFREF	__greaterorequ
__greaterorequ:
	REGUSE	#__greaterorequ
	CP	R16,R20
	CPC	R17,R21
	BRSH	RT_GREATEROREQU_TRUE
	CLR	R16
	RET
RT_GREATEROREQU_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __Iless: R17:R16 < R21:R20, signed (INTEGER). 8 words.
	IFREF	__Iless
__Iless:
	REGUSE	#__Iless
	CP	R16,R20
	CPC	R17,R21
	BRLT	RT_ILESS_TRUE
	CLR	R16
	RET
RT_ILESS_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __Ilessorequ: R17:R16 <= R21:R20, signed (INTEGER). 8 words.
	IFREF	__Ilessorequ
__Ilessorequ:
	REGUSE	#__Ilessorequ
	CP	R20,R16
	CPC	R21,R17
	BRGE	RT_ILESSOREQU_TRUE
	CLR	R16
	RET
RT_ILESSOREQU_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __Igreater: R17:R16 > R21:R20, signed (INTEGER). 8 words.
	IFREF	__Igreater
__Igreater:
	REGUSE	#__Igreater
	CP	R20,R16
	CPC	R21,R17
	BRLT	RT_IGREATER_TRUE
	CLR	R16
	RET
RT_IGREATER_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __Igreaterorequ: R17:R16 >= R21:R20, signed (INTEGER). 8 words.
	IFREF	__Igreaterorequ
__Igreaterorequ:
	REGUSE	#__Igreaterorequ
	CP	R16,R20
	CPC	R17,R21
	BRGE	RT_IGREATEROREQU_TRUE
	CLR	R16
	RET
RT_IGREATEROREQU_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __lequ: R19..R16 = R23..R20 (LONGINT, TRIPLET). 10 words.
	IFREF	__lequ
__lequ:
	REGUSE	#__lequ
	CP	R16,R20
	CPC	R17,R21
	CPC	R18,R22
	CPC	R19,R23
	BREQ	RT_LEQU_TRUE
	CLR	R16
	RET
RT_LEQU_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __lnotequ: R19..R16 <> R23..R20 (LONGINT, TRIPLET). 10 words.
	IFREF	__lnotequ
__lnotequ:
	REGUSE	#__lnotequ
	CP	R16,R20
	CPC	R17,R21
	CPC	R18,R22
	CPC	R19,R23
	BRNE	RT_LNOTEQU_TRUE
	CLR	R16
	RET
RT_LNOTEQU_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __lless: R19..R16 < R23..R20, signed (LONGINT, TRIPLET). 10 words.
	IFREF	__lless
__lless:
	REGUSE	#__lless
	CP	R16,R20
	CPC	R17,R21
	CPC	R18,R22
	CPC	R19,R23
	BRLT	RT_LLESS_TRUE
	CLR	R16
	RET
RT_LLESS_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __llessorequ: R19..R16 <= R23..R20, signed (LONGINT, TRIPLET). 10 words.
	IFREF	__llessorequ
__llessorequ:
	REGUSE	#__llessorequ
	CP	R20,R16
	CPC	R21,R17
	CPC	R22,R18
	CPC	R23,R19
	BRGE	RT_LLESSOREQU_TRUE
	CLR	R16
	RET
RT_LLESSOREQU_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __lgreater: R19..R16 > R23..R20, signed (LONGINT, TRIPLET). 10 words.
	IFREF	__lgreater
__lgreater:
	REGUSE	#__lgreater
	CP	R20,R16
	CPC	R21,R17
	CPC	R22,R18
	CPC	R23,R19
	BRLT	RT_LGREATER_TRUE
	CLR	R16
	RET
RT_LGREATER_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __lgreaterorequ: R19..R16 >= R23..R20, signed (LONGINT, TRIPLET). 10 words.
	IFREF	__lgreaterorequ
__lgreaterorequ:
	REGUSE	#__lgreaterorequ
	CP	R16,R20
	CPC	R17,R21
	CPC	R18,R22
	CPC	R19,R23
	BRGE	RT_LGREATEROREQU_TRUE
	CLR	R16
	RET
RT_LGREATEROREQU_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __Singleless: R23..R20 < R19..R16 (SINGLE: the left operand in R23..R20). 11 words.
	IFREF	__Singleless
__Singleless:
	REGUSE	#__Singleless
	RCALL	__SingleKeys
	REGADD	##,#__SingleKeys
	CP	R20,R16
	CPC	R21,R17
	CPC	R22,R18
	CPC	R23,R19
	BRLO	RT_SINGLELESS_TRUE
	CLR	R16
	RET
RT_SINGLELESS_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __Singlelessorequ: R23..R20 <= R19..R16 (SINGLE: the left operand in R23..R20). 11 words.
	IFREF	__Singlelessorequ
__Singlelessorequ:
	REGUSE	#__Singlelessorequ
	RCALL	__SingleKeys
	REGADD	##,#__SingleKeys
	CP	R16,R20
	CPC	R17,R21
	CPC	R18,R22
	CPC	R19,R23
	BRSH	RT_SINGLELESSOREQU_TRUE
	CLR	R16
	RET
RT_SINGLELESSOREQU_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __Singlegreater: R23..R20 > R19..R16 (SINGLE: the left operand in R23..R20). 11 words.
	IFREF	__Singlegreater
__Singlegreater:
	REGUSE	#__Singlegreater
	RCALL	__SingleKeys
	REGADD	##,#__SingleKeys
	CP	R16,R20
	CPC	R17,R21
	CPC	R18,R22
	CPC	R19,R23
	BRLO	RT_SINGLEGREATER_TRUE
	CLR	R16
	RET
RT_SINGLEGREATER_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __Singlegreaterorequ: R23..R20 >= R19..R16 (SINGLE: the left operand in R23..R20). 11 words.
	IFREF	__Singlegreaterorequ
__Singlegreaterorequ:
	REGUSE	#__Singlegreaterorequ
	RCALL	__SingleKeys
	REGADD	##,#__SingleKeys
	CP	R20,R16
	CPC	R21,R17
	CPC	R22,R18
	CPC	R23,R19
	BRSH	RT_SINGLEGREATEROREQU_TRUE
	CLR	R16
	RET
RT_SINGLEGREATEROREQU_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF

; __SingleKeys: turns the SINGLE values in R19..R16 and R23..R20 into keys that order as
; unsigned numbers. Changes R24, R25. 25 words.
	IFREF	__SingleKeys
; A key is the magnitude plus 2^31 for a positive value, 2^31 minus the magnitude for a negative
; one, so that a negative zero meets a positive zero as equal.
	DEFREG	R24,LASIGN	; the sign bytes of the two values
	DEFREG	R25,LBSIGN
__SingleKeys:
	REGUSE	#__SingleKeys
	MOV	LASIGN,R19
	ANDI	R19,$7F
	SBRS	LASIGN,7
	RJMP	RT_SINGLEKEYS_BIASLA
	__NEG32	R16,R17,R18,R19
RT_SINGLEKEYS_BIASLA:	SUBI	R19,$80
	MOV	LBSIGN,R23
	ANDI	R23,$7F
	SBRS	LBSIGN,7
	RJMP	RT_SINGLEKEYS_BIASLB
	__NEG32	R20,R21,R22,R23
RT_SINGLEKEYS_BIASLB:	SUBI	R23,$80
	RET
	REGEND
	ENDIF

; __notBool: R16 := BOOLEAN NOT R16. 6 words.
	IFREF	__notBool
__notBool:
	REGUSE	#__notBool
	TST	R16
	BREQ	RT_NOTBOOL_TRUE
	CLR	R16
	RET
RT_NOTBOOL_TRUE:	INC	R16
	RET
	REGEND
	ENDIF

; __constset: IN: whether R16 lies in one of the ranges of the table in program memory at Z (a
; count byte, then a low and a high byte per range). Changes R0, R25, Z. 20 words.
	IFREF	__constset
	DEFREG	R25,RANGES	; the ranges not yet tried
__constset:
	REGUSE	#__constset
	__LPM
	MOV	RANGES,R0
	ADIW	R30,1
	TST	RANGES
	BREQ	RT_CONSTSET_FALSE
RT_CONSTSET_LOOP:
	__LPM
	ADIW	R30,1
	CP	R16,R0
	BRLO	RT_CONSTSET_NEXT
	__LPM
	CP	R0,R16
	BRSH	RT_CONSTSET_TRUE
RT_CONSTSET_NEXT:	ADIW	R30,1
	DEC	RANGES
	BRNE	RT_CONSTSET_LOOP
RT_CONSTSET_FALSE:	CLR	R16
	RET
RT_CONSTSET_TRUE:	CLR	R16
	INC	R16
	RET
	REGEND
	ENDIF
	END
