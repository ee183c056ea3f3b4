; Runtime library: numbers as text and text as numbers, and the upper case of a character.
; The text routines leave their string on the run-time stack (length byte on top, the
; characters above it in order); the return address is lifted off first and put back on top.
;
; A number's text is built from its last digit to its first, each digit pushed at once, so the
; characters lie in order above the length byte pushed last. Above each routine: what it takes
; and leaves, and its size.
; On a device without SPH (the device constant CPUHASSPH is 0) the stack pointer's high byte
; is taken as 0 and never written.
;
	INCLUDE	RtMacros.Asm
; The return address that a text routine lifts off the stack while it pushes its characters.
	DEFREG	R24,RETLO
	DEFREG	R25,RETHI
	GLOBAL	__ByteToStr,__WordToStr,__IntToStr,__LIntToStr
	GLOBAL	__ByteToHexStr,__WordToHexStr,__LIntToHexStr,__StrToInt,__UpCase
	CODE

; __ByteToStr: pushes R16 in decimal. Changes R0, R16..R21, R23..R25. 2 words.
	IFREF	__ByteToStr
__ByteToStr:
	REGUSE	#__ByteToStr
	CLR	R17
	RJMP	__WordToStr
	REGADD	##,#__WordToStr
	REGEND
	ENDIF

; __WordToStr: pushes WA (R17:R16) in decimal. Changes R0, R16..R21, R23..R25. 4 words.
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

; __IntToStr: pushes WA as a signed number, with "-" in front of a negative one. Changes R0,
; R16..R21, R23..R25. 5 words.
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

; __LIntToStr: pushes LA (R19..R16) as a signed number. Changes R0, R16..R21, R23..R25.
; 13 words.
	IFREF	__LIntToStr
; A negative number is turned into its magnitude, with T set for the sign.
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

; __NumToStr: pushes the unsigned LA in decimal, with "-" in front when T is set. Changes R0,
; R16..R21, R23..R25. 32 words.
	IFREF	__NumToStr
; Each division by 10 (shift and subtract, the remainder in DIGIT) gives the next digit from
; the right.
	DEFREG	R20,DIGIT	; the remainder of the division: the next digit
	DEFREG	R21,BITS	; the bits of the division still to do
	DEFREG	R23,COUNT	; the characters pushed
__NumToStr:
	REGUSE	#__NumToStr
	POP	RETHI
	POP	RETLO
	CLR	COUNT
RT_NUMTOSTR_DIGIT:	CLR	DIGIT
	LDI	BITS,32
RT_NUMTOSTR_BIT:	LSL	R16
	ROL	R17
	ROL	R18
	ROL	R19
	ROL	DIGIT
	CPI	DIGIT,10
	BRLO	RT_NUMTOSTR_NEXTBIT
	SUBI	DIGIT,10
	INC	R16
RT_NUMTOSTR_NEXTBIT:	DEC	BITS
	BRNE	RT_NUMTOSTR_BIT
	SUBI	DIGIT,208
	PUSH	DIGIT
	INC	COUNT
	MOV	R0,R16
	OR	R0,R17
	OR	R0,R18
	OR	R0,R19
	BRNE	RT_NUMTOSTR_DIGIT
	BRTC	RT_NUMTOSTR_LENGTH
	LDI	DIGIT,45
	PUSH	DIGIT
	INC	COUNT
RT_NUMTOSTR_LENGTH:	PUSH	COUNT
	PUSH	RETLO
	PUSH	RETHI
	RET
	REGEND
	ENDIF

; __ByteToHexStr: pushes R16 as two upper-case hexadecimal digits. Changes R16..R25. 2 words.
	IFREF	__ByteToHexStr
__ByteToHexStr:
	REGUSE	#__ByteToHexStr
	LDI	R23,2
	RJMP	__HexToStr
	REGADD	##,#__HexToStr
	REGEND
	ENDIF

; __WordToHexStr: pushes WA as four upper-case hexadecimal digits. Changes R16..R25. 2 words.
	IFREF	__WordToHexStr
__WordToHexStr:
	REGUSE	#__WordToHexStr
	LDI	R23,4
	RJMP	__HexToStr
	REGADD	##,#__HexToStr
	REGEND
	ENDIF

; __LIntToHexStr: pushes LA as eight upper-case hexadecimal digits. Changes R16..R25. 2 words.
	IFREF	__LIntToHexStr
__LIntToHexStr:
	REGUSE	#__LIntToHexStr
	LDI	R23,8
	RJMP	__HexToStr
	REGADD	##,#__HexToStr
	REGEND
	ENDIF

; __HexToStr: pushes the R23 lowest hexadecimal digits of LA. Changes R16..R22, R24, R25.
; 23 words.
	IFREF	__HexToStr
; The lowest digit first: each is pushed, then LA moves four bits to the right.
	DEFREG	R20,DIGIT	; the digit being pushed
	DEFREG	R22,UNPUSHED	; the digits still to push
__HexToStr:
	REGUSE	#__HexToStr
	POP	RETHI
	POP	RETLO
	MOV	UNPUSHED,R23
RT_HEXTOSTR_DIGIT:	MOV	DIGIT,R16
	ANDI	DIGIT,15
	CPI	DIGIT,10
	BRLO	RT_HEXTOSTR_ASCII
	SUBI	DIGIT,249
RT_HEXTOSTR_ASCII:	SUBI	DIGIT,208
	PUSH	DIGIT
	LDI	R21,4
RT_HEXTOSTR_SHIFT:	LSR	R19
	ROR	R18
	ROR	R17
	ROR	R16
	DEC	R21
	BRNE	RT_HEXTOSTR_SHIFT
	DEC	UNPUSHED
	BRNE	RT_HEXTOSTR_DIGIT
	PUSH	R23
	PUSH	RETLO
	PUSH	RETHI
	RET
	REGEND
	ENDIF

; __StrToInt: takes the string off the stack and gives it as a LONGINT in LA: decimal digits
; with an optional "+" or "-" in front, within -2147483648..2147483647; T is set when the text
; is no such number (LA then holds no useful value) and clear otherwise. Keeps R20..R23; changes
; R0, R1, R24..R27, Z. 102 words (101 without SPH).
	IFREF	__StrToInt
; Z walks the text and T holds the sign while the digits are read. Each digit multiplies the
; magnitude by 10 (times 4 by shifts, plus the copy kept on the stack, times 2) and adds the
; digit; a carry out of the top byte is an overflow. The sign is applied last and the result
; must then have the sign it asks for (zero either way). The string leaves the stack through
; SP := its last byte.
	DEFREG	R1,ZERO
	DEFREG	R26,LEFT	; the characters not yet read
	DEFREG	R27,CHAR	; the character, then its digit value
__StrToInt:
	REGUSE	#__StrToInt
	POP	RETHI
	POP	RETLO
	__LOADSP	R30,R31
	ADIW	R30,1
	LD	LEFT,Z+
	CLR	ZERO
	CLR	R16
	CLR	R17
	CLR	R18
	CLR	R19
	CLT
	TST	LEFT
	BRNE	RT_STRTOINT_SIGN
	RJMP	RT_STRTOINT_BAD
RT_STRTOINT_SIGN:	LD	CHAR,Z
	CPI	CHAR,45
	BRNE	RT_STRTOINT_PLUS
	SET
	RJMP	RT_STRTOINT_SKIPSIGN
RT_STRTOINT_PLUS:	CPI	CHAR,43
	BRNE	RT_STRTOINT_LOOP
RT_STRTOINT_SKIPSIGN:	ADIW	R30,1
	DEC	LEFT
	BRNE	RT_STRTOINT_LOOP
	RJMP	RT_STRTOINT_BAD
RT_STRTOINT_LOOP:	LD	CHAR,Z+
	SUBI	CHAR,48
	CPI	CHAR,10
	BRSH	RT_STRTOINT_BAD
	CPI	R19,64
	BRSH	RT_STRTOINT_BAD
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
	BRCS	RT_STRTOINT_BAD
	LSL	R16
	ROL	R17
	ROL	R18
	ROL	R19
	BRCS	RT_STRTOINT_BAD
	ADD	R16,CHAR
	ADC	R17,ZERO
	ADC	R18,ZERO
	ADC	R19,ZERO
	BRCS	RT_STRTOINT_BAD
	DEC	LEFT
	BRNE	RT_STRTOINT_LOOP
	BRTC	RT_STRTOINT_POSITIVE
	COM	R16
	COM	R17
	COM	R18
	COM	R19
	SUBI	R16,$FF
	SBCI	R17,$FF
	SBCI	R18,$FF
	SBCI	R19,$FF
	SBRC	R19,7
	RJMP	RT_STRTOINT_GOOD
	MOV	R0,R16
	OR	R0,R17
	OR	R0,R18
	OR	R0,R19
	BREQ	RT_STRTOINT_GOOD
	RJMP	RT_STRTOINT_BAD
RT_STRTOINT_POSITIVE:	SBRS	R19,7
	RJMP	RT_STRTOINT_GOOD
RT_STRTOINT_BAD:	SET
	RJMP	RT_STRTOINT_DROP
RT_STRTOINT_GOOD:	CLT
RT_STRTOINT_DROP:	__LOADSP	R30,R31
	LDD	R0,Z+1
	ADIW	R30,1
	ADD	R30,R0
	BRCC	RT_STRTOINT_SETSP
	INC	R31
RT_STRTOINT_SETSP:	__STORESP	R30,R31,R0
	PUSH	RETLO
	PUSH	RETHI
	RET
	REGEND
	ENDIF

; __UpCase: R16 with "a".."z" turned into "A".."Z". 6 words.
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
