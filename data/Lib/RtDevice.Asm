; Runtime library: EEPROM access, bits in memory and booleans from I/O bits.
;
; __E2Write      writes R21:R20 bytes from RAM at Z to the EEPROM at X
; __E2BlockRead  reads R21:R20 bytes from the EEPROM at X to RAM at Z
; __E2Read       reads R21:R20 bytes from the EEPROM at X onto the run-time stack, low byte on
;                top, as a push of R16, R17:R16 or R19..R16 leaves them
; __E2ReadString reads the string at X in the EEPROM (its length byte, then its characters)
;                onto the run-time stack, the length byte on top; at most R20 characters, the
;                most the string variable holds (an erased EEPROM reads as length 255)
; __MakeBool     R16 := 1 when R16 is not 0, else 0
; __BitIsSet, __BitIsReset, __ToggleBit: bit R20 of the variable at Z; bits 8 and up lie in
;                the bytes after the first, low byte first
;
; Each EEPROM access first waits until a write still in progress has ended, and a write is
; started with interrupts off, since the write enable must follow the master write enable within
; four cycles. The address register's high byte follows its low byte on every device; a device
; without it leaves that I/O address unused. Bits 0, 1 and 2 of EECR are the read enable, the
; write enable and the master write enable on every device.
; The boolean routines return with the Z flag set exactly when the result is false. The
; routines change R0, R20 to R27, R30 and R31 where they use them.
	GLOBAL	__E2Write,__E2BlockRead,__E2Read,__E2ReadString,__MakeBool,__BitIsSet
	GLOBAL	__BitIsReset,__ToggleBit
	CODE

; Size: 19 words.
	IFREF	__E2Write
__E2Write:
	REGUSE	#__E2Write
RT_E2WRITE_LOOP:	MOV	R24,R20
	OR	R24,R21
	BREQ	RT_E2WRITE_EXIT
RT_E2WRITE_W:	SBIC	EECR,1
	RJMP	RT_E2WRITE_W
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

; Size: 15 words.
	IFREF	__E2BlockRead
__E2BlockRead:
	REGUSE	#__E2BlockRead
RT_E2BLOCKREAD_LOOP:	MOV	R24,R20
	OR	R24,R21
	BREQ	RT_E2BLOCKREAD_EXIT
RT_E2BLOCKREAD_W:	SBIC	EECR,1
	RJMP	RT_E2BLOCKREAD_W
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

; The bytes are read from the last one down, so the first lands on top; the return address is
; lifted off the stack meanwhile.
; Size: 21 words.
	IFREF	__E2Read
__E2Read:
	REGUSE	#__E2Read
	POP	R25
	POP	R24
	ADD	R26,R20
	ADC	R27,R21
RT_E2READ_LOOP:	MOV	R0,R20
	OR	R0,R21
	BREQ	RT_E2READ_EXIT
	SBIW	R26,1
RT_E2READ_W:	SBIC	EECR,1
	RJMP	RT_E2READ_W
	OUT	EEARL+1,R27
	OUT	EEARL,R26
	SBI	EECR,0
	IN	R0,EEDR
	PUSH	R0
	SUBI	R20,1
	SBCI	R21,0
	RJMP	RT_E2READ_LOOP
RT_E2READ_EXIT:	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; Size: 29 words.
	IFREF	__E2ReadString
__E2ReadString:
	REGUSE	#__E2ReadString
	POP	R25
	POP	R24
RT_E2READSTRING_W:	SBIC	EECR,1
	RJMP	RT_E2READSTRING_W
	OUT	EEARL+1,R27
	OUT	EEARL,R26
	SBI	EECR,0
	IN	R21,EEDR
	CP	R21,R20
	BRSH	RT_E2READSTRING_M
	MOV	R20,R21
RT_E2READSTRING_M:	MOV	R21,R20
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
	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; Size: 4 words.
	IFREF	__MakeBool
__MakeBool:
	REGUSE	#__MakeBool
	TST	R16
	BREQ	RT_MAKEBOOL_EXIT
	LDI	R16,1
RT_MAKEBOOL_EXIT:	RET
	REGEND
	ENDIF

; The bit's byte into R24 with Z at it, the bit's mask into R25.
; Size: 23 words.
	IFREF	__BitIsSet
__BitIsSet:
	REGUSE	#__BitIsSet
	RCALL	RT_BITISSET_A
	AND	R24,R25
	BREQ	RT_BITISSET_F
	LDI	R16,1
	RET
RT_BITISSET_F:	CLR	R16
	RET
RT_BITISSET_A:	MOV	R24,R20
	LSR	R24
	LSR	R24
	LSR	R24
	ADD	R30,R24
	BRCC	RT_BITISSET_B
	INC	R31
RT_BITISSET_B:	MOV	R24,R20
	ANDI	R24,7
	LDI	R25,1
	BREQ	RT_BITISSET_D
RT_BITISSET_C:	LSL	R25
	DEC	R24
	BRNE	RT_BITISSET_C
RT_BITISSET_D:	LD	R24,Z
	RET
	REGEND
	ENDIF

; Size: 24 words.
	IFREF	__BitIsReset
__BitIsReset:
	REGUSE	#__BitIsReset
	RCALL	RT_BITISRESET_A
	AND	R24,R25
	BRNE	RT_BITISRESET_F
	CLR	R16
	INC	R16
	RET
RT_BITISRESET_F:	CLR	R16
	RET
RT_BITISRESET_A:	MOV	R24,R20
	LSR	R24
	LSR	R24
	LSR	R24
	ADD	R30,R24
	BRCC	RT_BITISRESET_B
	INC	R31
RT_BITISRESET_B:	MOV	R24,R20
	ANDI	R24,7
	LDI	R25,1
	BREQ	RT_BITISRESET_D
RT_BITISRESET_C:	LSL	R25
	DEC	R24
	BRNE	RT_BITISRESET_C
RT_BITISRESET_D:	LD	R24,Z
	RET
	REGEND
	ENDIF

; Size: 18 words.
	IFREF	__ToggleBit
__ToggleBit:
	REGUSE	#__ToggleBit
	MOV	R24,R20
	LSR	R24
	LSR	R24
	LSR	R24
	ADD	R30,R24
	BRCC	RT_TOGGLEBIT_B
	INC	R31
RT_TOGGLEBIT_B:	MOV	R24,R20
	ANDI	R24,7
	LDI	R25,1
	BREQ	RT_TOGGLEBIT_D
RT_TOGGLEBIT_C:	LSL	R25
	DEC	R24
	BRNE	RT_TOGGLEBIT_C
RT_TOGGLEBIT_D:	LD	R24,Z
	EOR	R24,R25
	ST	Z,R24
	RET
	REGEND
	ENDIF

	END
