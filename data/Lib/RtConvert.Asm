; Runtime library: numbers as text and text as numbers, and the upper case of a character.
; The text routines leave their string on the run-time stack (length byte on top, the
; characters above it in order); the return address is lifted off first and put back on top.
;
; __ByteToStr     R16 in decimal
; __WordToStr     WA (R17:R16) in decimal
; __IntToStr      WA as a signed number, with "-" in front of a negative one
; __LIntToStr     LA (R19..R16) as a signed number
; __ByteToHexStr  R16 as two upper-case hexadecimal digits
; __WordToHexStr  WA as four
; __LIntToHexStr  LA as eight
; __StrToInt      the string on the stack (taken off) as a LONGINT in LA: decimal digits
;                 with an optional "+" or "-" in front, within -2147483648..2147483647; T is
;                 set when the text is no such number (LA then holds no useful value) and
;                 clear otherwise. Keeps R20 to R23.
; __UpCase        R16 with "a".."z" turned into "A".."Z"
;
; The text routines change R0, R1, R16 to R27, R30 and R31 (__StrToInt not R20 to R23).
; On a device without SPH (the device constant CPUHASSPH is 0) the stack pointer's high byte
; is taken as 0 and never written.
;
	INCLUDE	RtMacros.Asm
	GLOBAL	__ByteToStr,__WordToStr,__IntToStr,__LIntToStr
	GLOBAL	__ByteToHexStr,__WordToHexStr,__LIntToHexStr,__StrToInt,__UpCase
	CODE

; Size: 2 words.
	IFREF	__ByteToStr
__ByteToStr:
	REGUSE	#__ByteToStr
	CLR	R17
	RJMP	__WordToStr
	REGADD	##,#__WordToStr
	REGEND
	ENDIF

; Size: 4 words.
	IFREF	__WordToStr
__WordToStr:
	REGUSE	#__WordToStr
	CLR	R18
	CLR	R19
	CLT
	RJMP	__NumToStr
	REGADD	##,#__NumToStr
	REGEND
	ENDIF

; Size: 5 words.
	IFREF	__IntToStr
__IntToStr:
	REGUSE	#__IntToStr
	CLR	R18
	SBRC	R17,7
	COM	R18
	MOV	R19,R18
	RJMP	__LIntToStr
	REGADD	##,#__LIntToStr
	REGEND
	ENDIF

; A negative number is turned into its magnitude, with T set for the sign.
; Size: 13 words.
	IFREF	__LIntToStr
__LIntToStr:
	REGUSE	#__LIntToStr
	CLT
	SBRS	R19,7
	RJMP	__NumToStr
	SET
	COM	R16
	COM	R17
	COM	R18
	COM	R19
	SUBI	R16,$FF
	SBCI	R17,$FF
	SBCI	R18,$FF
	SBCI	R19,$FF
	RJMP	__NumToStr
	REGADD	##,#__NumToStr
	REGEND
	ENDIF

; The unsigned LA in decimal, with "-" in front when T is set. Each division by 10 (shift and
; subtract, the remainder in R20) gives the next digit from the right, which is pushed at
; once: the last character goes first, so the text lies in order above the length byte.
; R23 counts the characters.
; Size: 32 words.
	IFREF	__NumToStr
__NumToStr:
	REGUSE	#__NumToStr
	POP	R25
	POP	R24
	CLR	R23
RT_NUMTOSTR_N:	CLR	R20
	LDI	R21,32
RT_NUMTOSTR_D:	LSL	R16
	ROL	R17
	ROL	R18
	ROL	R19
	ROL	R20
	CPI	R20,10
	BRLO	RT_NUMTOSTR_S
	SUBI	R20,10
	INC	R16
RT_NUMTOSTR_S:	DEC	R21
	BRNE	RT_NUMTOSTR_D
	SUBI	R20,208
	PUSH	R20
	INC	R23
	MOV	R0,R16
	OR	R0,R17
	OR	R0,R18
	OR	R0,R19
	BRNE	RT_NUMTOSTR_N
	BRTC	RT_NUMTOSTR_E
	LDI	R20,45
	PUSH	R20
	INC	R23
RT_NUMTOSTR_E:	PUSH	R23
	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; Size: 2 words.
	IFREF	__ByteToHexStr
__ByteToHexStr:
	REGUSE	#__ByteToHexStr
	LDI	R23,2
	RJMP	__HexToStr
	REGADD	##,#__HexToStr
	REGEND
	ENDIF

; Size: 2 words.
	IFREF	__WordToHexStr
__WordToHexStr:
	REGUSE	#__WordToHexStr
	LDI	R23,4
	RJMP	__HexToStr
	REGADD	##,#__HexToStr
	REGEND
	ENDIF

; Size: 2 words.
	IFREF	__LIntToHexStr
__LIntToHexStr:
	REGUSE	#__LIntToHexStr
	LDI	R23,8
	RJMP	__HexToStr
	REGADD	##,#__HexToStr
	REGEND
	ENDIF

; R23 digits of LA, the lowest first: each is pushed, then LA moves four bits to the right.
; Size: 23 words.
	IFREF	__HexToStr
__HexToStr:
	REGUSE	#__HexToStr
	POP	R25
	POP	R24
	MOV	R22,R23
RT_HEXTOSTR_N:	MOV	R20,R16
	ANDI	R20,15
	CPI	R20,10
	BRLO	RT_HEXTOSTR_1
	SUBI	R20,249
RT_HEXTOSTR_1:	SUBI	R20,208
	PUSH	R20
	LDI	R21,4
RT_HEXTOSTR_S:	LSR	R19
	ROR	R18
	ROR	R17
	ROR	R16
	DEC	R21
	BRNE	RT_HEXTOSTR_S
	DEC	R22
	BRNE	RT_HEXTOSTR_N
	PUSH	R23
	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; Z walks the text, R26 counts the characters left, R27 holds the character, R1 is zero and T
; the sign while the digits are read. Each digit multiplies the magnitude by 10 (times 4 by
; shifts, plus the copy kept on the stack, times 2) and adds the digit; a carry out of the top
; byte is an overflow. The sign is applied last and the result must then have the sign it
; asks for (zero either way). The string leaves the stack through SP := its last byte.
; Size: 102 words (101 without SPH).
	IFREF	__StrToInt
__StrToInt:
	REGUSE	#__StrToInt
	POP	R25
	POP	R24
	__LOADSP	R30,R31
	ADIW	R30,1
	LD	R26,Z+
	CLR	R1
	CLR	R16
	CLR	R17
	CLR	R18
	CLR	R19
	CLT
	TST	R26
	BRNE	RT_STRTOINT_0
	RJMP	RT_STRTOINT_B
RT_STRTOINT_0:	LD	R27,Z
	CPI	R27,45
	BRNE	RT_STRTOINT_1
	SET
	RJMP	RT_STRTOINT_2
RT_STRTOINT_1:	CPI	R27,43
	BRNE	RT_STRTOINT_LOOP
RT_STRTOINT_2:	ADIW	R30,1
	DEC	R26
	BRNE	RT_STRTOINT_LOOP
	RJMP	RT_STRTOINT_B
RT_STRTOINT_LOOP:	LD	R27,Z+
	SUBI	R27,48
	CPI	R27,10
	BRSH	RT_STRTOINT_B
	CPI	R19,64
	BRSH	RT_STRTOINT_B
	PUSH	R19
	PUSH	R18
	PUSH	R17
	PUSH	R16
	LSL	R16
	ROL	R17
	ROL	R18
	ROL	R19
	LSL	R16
	ROL	R17
	ROL	R18
	ROL	R19
	POP	R0
	ADD	R16,R0
	POP	R0
	ADC	R17,R0
	POP	R0
	ADC	R18,R0
	POP	R0
	ADC	R19,R0
	BRCS	RT_STRTOINT_B
	LSL	R16
	ROL	R17
	ROL	R18
	ROL	R19
	BRCS	RT_STRTOINT_B
	ADD	R16,R27
	ADC	R17,R1
	ADC	R18,R1
	ADC	R19,R1
	BRCS	RT_STRTOINT_B
	DEC	R26
	BRNE	RT_STRTOINT_LOOP
	BRTC	RT_STRTOINT_P
	COM	R16
	COM	R17
	COM	R18
	COM	R19
	SUBI	R16,$FF
	SBCI	R17,$FF
	SBCI	R18,$FF
	SBCI	R19,$FF
	SBRC	R19,7
	RJMP	RT_STRTOINT_K
	MOV	R0,R16
	OR	R0,R17
	OR	R0,R18
	OR	R0,R19
	BREQ	RT_STRTOINT_K
	RJMP	RT_STRTOINT_B
RT_STRTOINT_P:	SBRS	R19,7
	RJMP	RT_STRTOINT_K
RT_STRTOINT_B:	SET
	RJMP	RT_STRTOINT_E
RT_STRTOINT_K:	CLT
RT_STRTOINT_E:	__LOADSP	R30,R31
	LDD	R0,Z+1
	ADIW	R30,1
	ADD	R30,R0
	BRCC	RT_STRTOINT_3
	INC	R31
RT_STRTOINT_3:	__STORESP	R30,R31,R0
	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; Size: 6 words.
	IFREF	__UpCase
__UpCase:
	REGUSE	#__UpCase
	CPI	R16,97
	BRLO	RT_UPCASE_EXIT
	CPI	R16,123
	BRSH	RT_UPCASE_EXIT
	SUBI	R16,32
RT_UPCASE_EXIT:	RET
	REGEND
	ENDIF
	END
