; Runtime library: EEPROM access, bits in memory and booleans from I/O bits. Above each routine:
; what it takes and leaves, and its size. Bits 8 and up of a variable lie in the bytes after the
; first, low byte first.
;
; Each EEPROM access first waits until a write still in progress has ended, and a write is
; started with interrupts off, since the write enable must follow the master write enable within
; four cycles. The address register's high byte follows its low byte on every device; a device
; without it leaves that I/O address unused. Bits 0, 1 and 2 of EECR are the read enable, the
; write enable and the master write enable on every device.
; The boolean routines return with the Z flag set exactly when the result is false.
	GLOBAL	__E2Write,__E2BlockRead,__E2Read,__E2ReadString,__MakeBool,__BitIsSet
	GLOBAL	__BitIsReset,__ToggleBit,__BitIsSetW,__BitIsResetW,__ToggleBitW
	CODE

; __E2Write: writes WB (R21:R20) bytes from RAM at Z to the EEPROM at X. Changes R0, R20, R21,
; R24, R25, X, Z. 19 words.
	IFREF	__E2Write
__E2Write:
	REGUSE	#__E2Write
RT_E2WRITE_LOOP:	MOV	R24,R20
	OR	R24,R21
	BREQ	RT_E2WRITE_EXIT
RT_E2WRITE_WAIT:	SBIC	EECR,1
	RJMP	RT_E2WRITE_WAIT
	OUT	EEARL+1,R27
	OUT	EEARL,R26
	LD	R0,Z+
	OUT	EEDR,R0
	IN	R25,SREG
	CLI
	SBI	EECR,2
	SBI	EECR,1
	OUT	SREG,R25
	ADIW	R26,1
	SUBI	R20,1
	SBCI	R21,0
	RJMP	RT_E2WRITE_LOOP
RT_E2WRITE_EXIT:	RET
	REGEND
	ENDIF

; __E2BlockRead: reads WB bytes from the EEPROM at X to RAM at Z. Changes R0, R20, R21, R24, X,
; Z. 15 words.
	IFREF	__E2BlockRead
__E2BlockRead:
	REGUSE	#__E2BlockRead
RT_E2BLOCKREAD_LOOP:	MOV	R24,R20
	OR	R24,R21
	BREQ	RT_E2BLOCKREAD_EXIT
RT_E2BLOCKREAD_WAIT:	SBIC	EECR,1
	RJMP	RT_E2BLOCKREAD_WAIT
	OUT	EEARL+1,R27
	OUT	EEARL,R26
	SBI	EECR,0
	IN	R0,EEDR
	ST	Z+,R0
	ADIW	R26,1
	SUBI	R20,1
	SBCI	R21,0
	RJMP	RT_E2BLOCKREAD_LOOP
RT_E2BLOCKREAD_EXIT:	RET
	REGEND
	ENDIF

; __E2Read: reads WB bytes from the EEPROM at X onto the run-time stack, low byte on top, as a
; push of R16, R17:R16 or R19..R16 leaves them. Changes R0, R20, R21, R24, R25, X. 21 words.
	IFREF	__E2Read
; The bytes are read from the last one down, so the first lands on top; the return address is
; lifted off the stack meanwhile.
	DEFREG	R24,RETLO	; the return address, lifted off
	DEFREG	R25,RETHI
__E2Read:
	REGUSE	#__E2Read
	POP	RETHI
	POP	RETLO
	ADD	R26,R20
	ADC	R27,R21
RT_E2READ_LOOP:	MOV	R0,R20
	OR	R0,R21
	BREQ	RT_E2READ_EXIT
	SBIW	R26,1
RT_E2READ_WAIT:	SBIC	EECR,1
	RJMP	RT_E2READ_WAIT
	OUT	EEARL+1,R27
	OUT	EEARL,R26
	SBI	EECR,0
	IN	R0,EEDR
	PUSH	R0
	SUBI	R20,1
	SBCI	R21,0
	RJMP	RT_E2READ_LOOP
RT_E2READ_EXIT:	PUSH	RETLO
	PUSH	RETHI
	RET
	REGEND
	ENDIF

; __E2ReadString: reads the string at X in the EEPROM (its length byte, then its characters)
; onto the run-time stack, the length byte on top; at most R20 characters, the most the string
; variable holds (an erased EEPROM reads as length 255). Changes R0, R20..R22, R24, R25, X.
; 29 words.
	IFREF	__E2ReadString
	DEFREG	R24,RETLO	; the return address, lifted off
	DEFREG	R25,RETHI
__E2ReadString:
	REGUSE	#__E2ReadString
	POP	RETHI
	POP	RETLO
RT_E2READSTRING_WAIT:	SBIC	EECR,1
	RJMP	RT_E2READSTRING_WAIT
	OUT	EEARL+1,R27
	OUT	EEARL,R26
	SBI	EECR,0
	IN	R21,EEDR
	CP	R21,R20
	BRSH	RT_E2READSTRING_LENGTH
	MOV	R20,R21
RT_E2READSTRING_LENGTH:	MOV	R21,R20
	CLR	R22
	ADD	R26,R20
	ADC	R27,R22
RT_E2READSTRING_LOOP:	TST	R21
	BREQ	RT_E2READSTRING_EXIT
	OUT	EEARL+1,R27
	OUT	EEARL,R26
	SBI	EECR,0
	IN	R0,EEDR
	PUSH	R0
	SBIW	R26,1
	DEC	R21
	RJMP	RT_E2READSTRING_LOOP
RT_E2READSTRING_EXIT:	PUSH	R20
	PUSH	RETLO
	PUSH	RETHI
	RET
	REGEND
	ENDIF

; __MakeBool: R16 := 1 when R16 is not 0, else 0. 4 words.
	IFREF	__MakeBool
__MakeBool:
	REGUSE	#__MakeBool
	TST	R16
	BREQ	RT_MAKEBOOL_EXIT
	LDI	R16,1
RT_MAKEBOOL_EXIT:	RET
	REGEND
	ENDIF

; __BitIsSetW: __BitIsSet with a bit number of 0 to 65535 in R21:R20. Changes R24, R25, Z.
; 3 words.
	IFREF	__BitIsSetW
__BitIsSetW:
	REGUSE	#__BitIsSetW
	RCALL	__BitByteW
	REGADD	##,#__BitByteW
	RJMP	__BitIsSet
	REGADD	##,#__BitIsSet
	REGEND
	ENDIF

; __BitIsSet: R16 := 1 when bit R20 of the variable at Z is set, else 0. Changes R24, R25, Z.
; 23 words.
	IFREF	__BitIsSet
; RT_BITISSET_LOCATE: Z := the address of the bit's byte, R24 := that byte, MASK := its mask.
	DEFREG	R25,MASK	; the bit's mask
__BitIsSet:
	REGUSE	#__BitIsSet
	RCALL	RT_BITISSET_LOCATE
	AND	R24,MASK
	BREQ	RT_BITISSET_FALSE
	LDI	R16,1
	RET
RT_BITISSET_FALSE:	CLR	R16
	RET
RT_BITISSET_LOCATE:	MOV	R24,R20
	LSR	R24
	LSR	R24
	LSR	R24
	ADD	R30,R24
	BRCC	RT_BITISSET_MASK
	INC	R31
RT_BITISSET_MASK:	MOV	R24,R20
	ANDI	R24,7
	LDI	MASK,1
	BREQ	RT_BITISSET_LOAD
RT_BITISSET_SHIFT:	LSL	MASK
	DEC	R24
	BRNE	RT_BITISSET_SHIFT
RT_BITISSET_LOAD:	LD	R24,Z
	RET
	REGEND
	ENDIF

; __BitIsResetW: __BitIsReset with a bit number of 0 to 65535 in R21:R20. Changes R24, R25, Z.
; 3 words.
	IFREF	__BitIsResetW
__BitIsResetW:
	REGUSE	#__BitIsResetW
	RCALL	__BitByteW
	REGADD	##,#__BitByteW
	RJMP	__BitIsReset
	REGADD	##,#__BitIsReset
	REGEND
	ENDIF

; __BitIsReset: R16 := 1 when bit R20 of the variable at Z is clear, else 0. Changes R24, R25,
; Z. 24 words.
	IFREF	__BitIsReset
	DEFREG	R25,MASK	; the bit's mask
__BitIsReset:
	REGUSE	#__BitIsReset
	RCALL	RT_BITISRESET_LOCATE
	AND	R24,MASK
	BRNE	RT_BITISRESET_FALSE
	CLR	R16
	INC	R16
	RET
RT_BITISRESET_FALSE:	CLR	R16
	RET
RT_BITISRESET_LOCATE:	MOV	R24,R20
	LSR	R24
	LSR	R24
	LSR	R24
	ADD	R30,R24
	BRCC	RT_BITISRESET_MASK
	INC	R31
RT_BITISRESET_MASK:	MOV	R24,R20
	ANDI	R24,7
	LDI	MASK,1
	BREQ	RT_BITISRESET_LOAD
RT_BITISRESET_SHIFT:	LSL	MASK
	DEC	R24
	BRNE	RT_BITISRESET_SHIFT
RT_BITISRESET_LOAD:	LD	R24,Z
	RET
	REGEND
	ENDIF

; __ToggleBitW: __ToggleBit with a bit number of 0 to 65535 in R21:R20. Changes R24, R25, Z.
; 3 words.
	IFREF	__ToggleBitW
__ToggleBitW:
	REGUSE	#__ToggleBitW
	RCALL	__BitByteW
	REGADD	##,#__BitByteW
	RJMP	__ToggleBit
	REGADD	##,#__ToggleBit
	REGEND
	ENDIF

; __BitByteW: for a bit number of 0 to 65535 in R21:R20, moves Z on 32 * R21 bytes, to the
; byte that bit 256 * R21 of the variable at Z lies in; R20 counts from there. Changes R24,
; R25. 15 words.
	IFREF	__BitByteW
__BitByteW:
	REGUSE	#__BitByteW
	MOV	R24,R21
	CLR	R25
	LSL	R24
	ROL	R25
	LSL	R24
	ROL	R25
	LSL	R24
	ROL	R25
	LSL	R24
	ROL	R25
	LSL	R24
	ROL	R25
	ADD	R30,R24
	ADC	R31,R25
	RET
	REGEND
	ENDIF

; __ToggleBit: flips bit R20 of the variable at Z. Changes R24, R25, Z. 18 words.
	IFREF	__ToggleBit
	DEFREG	R25,MASK	; the bit's mask
__ToggleBit:
	REGUSE	#__ToggleBit
	MOV	R24,R20
	LSR	R24
	LSR	R24
	LSR	R24
	ADD	R30,R24
	BRCC	RT_TOGGLEBIT_MASK
	INC	R31
RT_TOGGLEBIT_MASK:	MOV	R24,R20
	ANDI	R24,7
	LDI	MASK,1
	BREQ	RT_TOGGLEBIT_FLIP
RT_TOGGLEBIT_SHIFT:	LSL	MASK
	DEC	R24
	BRNE	RT_TOGGLEBIT_SHIFT
RT_TOGGLEBIT_FLIP:	LD	R24,Z
	EOR	R24,MASK
	ST	Z,R24
	RET
	REGEND
	ENDIF

	END
