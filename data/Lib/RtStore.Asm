; Runtime library: stores of long values, block copies, and strings on the run-time stack.
;
; A string is a length byte followed by that many characters. On the run-time stack it lies
; with its length byte on top (at SP+1) and its characters above it, in order. The routines
; that take or leave a string there lift their own return address off first and put it back
; on top afterwards. Program-memory addresses are byte addresses, read as the compiled code
; reads them (__LPM). Above each routine: what it takes and leaves, and its size.
;
; On a device without SPH (the device constant CPUHASSPH is 0) the stack pointer's high byte
; is taken as 0 and never written.
;
	INCLUDE	RtMacros.Asm
	GLOBAL	__STTLA,__STLLA,__pushString,__pushCString,__popString
	GLOBAL	__popStringWA,__MoveStringCtoD,__Move,__CMove,__SubStack,__LiftString
	CODE

; __STTLA: the three bytes of R18..R16 to the RAM address in Z. Keeps Z. 4 words.
	IFREF	__STTLA
__STTLA:
	REGUSE	#__STTLA
	STD	Z+2,R18
	STD	Z+1,R17
	ST	Z,R16
	RET
	REGEND
	ENDIF

; __STLLA: the four bytes of LA (R19..R16) to the RAM address in Z. Keeps Z. 5 words.
	IFREF	__STLLA
__STLLA:
	REGUSE	#__STLLA
	STD	Z+3,R19
	STD	Z+2,R18
	STD	Z+1,R17
	ST	Z,R16
	RET
	REGEND
	ENDIF

; __pushString: pushes the string at the RAM address in Z onto the run-time stack. Keeps Z;
; changes R0, R1, X. 16 words.
	IFREF	__pushString
__pushString:
	REGUSE	#__pushString
	POP	R27
	POP	R26
	LD	R0,Z
	ADD	R30,R0
	BRCC	RT_PUSHS_FROMEND
	INC	R31
RT_PUSHS_FROMEND:
	INC	R0
RT_PUSHS_LOOP:
	LD	R1,Z
	PUSH	R1
	SBIW	R30,1
	DEC	R0
	BRNE	RT_PUSHS_LOOP
	ADIW	R30,1
	PUSH	R26
	PUSH	R27
	RET
	REGEND
	ENDIF

; __pushCString: pushes the string at the program-memory address in Z onto the run-time stack.
; Keeps Z; changes R0, R1, X. 17 words.
	IFREF	__pushCString
__pushCString:
	REGUSE	#__pushCString
	POP	R27
	POP	R26
	__LPM
	MOV	R1,R0
	ADD	R30,R1
	BRCC	RT_PUSHC_FROMEND
	INC	R31
RT_PUSHC_FROMEND:
	INC	R1
RT_PUSHC_LOOP:
	__LPM
	PUSH	R0
	SBIW	R30,1
	DEC	R1
	BRNE	RT_PUSHC_LOOP
	ADIW	R30,1
	PUSH	R26
	PUSH	R27
	RET
	REGEND
	ENDIF

; __popStringWA: pops the string into the RAM address that lies on the run-time stack just below
; it, at most R16 characters (the rest is dropped); that address stays there. Changes R0, R1,
; R16, X, Z. 14 words.
	IFREF	__popStringWA
; The destination address lies below the string: after the return address is lifted off, the
; length byte is at SP+1 and the address at SP+2+length.
__popStringWA:
	REGUSE	#__popStringWA
	POP	R27
	POP	R26
	__LOADSP	R30,R31
	LDD	R1,Z+1
	ADD	R30,R1
	BRCC	RT_POPSWA_DEST
	INC	R31
RT_POPSWA_DEST:
	LDD	R0,Z+2
	LDD	R31,Z+3
	MOV	R30,R0
	PUSH	R26
	PUSH	R27
	RJMP	__popString
	REGADD	##,#__popString
	REGEND
	ENDIF

; __popString: pops the string into the RAM address in Z, at most R16 characters (the rest is
; dropped). Changes R0, R1, R16, X, Z. 20 words.
	IFREF	__popString
	DEFREG	R1,UNREAD	; characters still on the run-time stack
	DEFREG	R16,ROOM	; characters the destination still takes
__popString:
	REGUSE	#__popString
	POP	R27
	POP	R26
	POP	R0
	MOV	UNREAD,R0
	CP	ROOM,R0
	BRLO	RT_POPS_LENGTH
	MOV	ROOM,R0
RT_POPS_LENGTH:
	ST	Z+,ROOM
RT_POPS_LOOP:
	TST	UNREAD
	BREQ	RT_POPS_DONE
	POP	R0
	DEC	UNREAD
	TST	ROOM
	BREQ	RT_POPS_LOOP
	ST	Z+,R0
	DEC	ROOM
	RJMP	RT_POPS_LOOP
RT_POPS_DONE:
	PUSH	R26
	PUSH	R27
	RET
	REGEND
	ENDIF

; __MoveStringCtoD: copies the string at program-memory address Z to RAM address X, at most R16
; characters. Changes R0, R1, R16, X, Z. 13 words.
	IFREF	__MoveStringCtoD
	DEFREG	R16,ROOM	; characters still to copy
__MoveStringCtoD:
	REGUSE	#__MoveStringCtoD
	__LPM
	CP	ROOM,R0
	BRLO	RT_MSCD_LENGTH
	MOV	ROOM,R0
RT_MSCD_LENGTH:
	ST	X+,ROOM
RT_MSCD_LOOP:
	TST	ROOM
	BREQ	RT_MSCD_DONE
	ADIW	R30,1
	__LPM
	ST	X+,R0
	DEC	ROOM
	RJMP	RT_MSCD_LOOP
RT_MSCD_DONE:
	RET
	REGEND
	ENDIF

; __Move: copies WA bytes from RAM address Z to RAM address X; the blocks may overlap. Changes
; R0, WA, X, Z. 22 words.
	IFREF	__Move
; Overlapping blocks: a destination above the source is copied from the end down, so that no
; byte is overwritten before it has been read.
__Move:
	REGUSE	#__Move
	MOV	R0,R16
	OR	R0,R17
	BREQ	RT_MOVE_DONE
	CP	R30,R26
	CPC	R31,R27
	BRLO	RT_MOVE_DOWN
RT_MOVE_UPLOOP:
	LD	R0,Z+
	ST	X+,R0
	SUBI	R16,1
	SBCI	R17,0
	BRNE	RT_MOVE_UPLOOP
RT_MOVE_DONE:
	RET
RT_MOVE_DOWN:
	ADD	R30,R16
	ADC	R31,R17
	ADD	R26,R16
	ADC	R27,R17
RT_MOVE_DOWNLOOP:
	LD	R0,-Z
	ST	-X,R0
	SUBI	R16,1
	SBCI	R17,0
	BRNE	RT_MOVE_DOWNLOOP
	RET
	REGEND
	ENDIF

; __CMove: copies WA bytes from program-memory address Z to RAM address X. Changes R0, WA, X, Z.
; 10 words.
	IFREF	__CMove
__CMove:
	REGUSE	#__CMove
	MOV	R0,R16
	OR	R0,R17
	BREQ	RT_CMOVE_DONE
RT_CMOVE_LOOP:
	__LPM
	ADIW	R30,1
	ST	X+,R0
	SUBI	R16,1
	SBCI	R17,0
	BRNE	RT_CMOVE_LOOP
RT_CMOVE_DONE:
	RET
	REGEND
	ENDIF

; __SubStack: moves the stack pointer WB bytes down. Keeps Z; changes R0, R24, R25, X.
; 14 words (13 without SPH).
	IFREF	__SubStack
__SubStack:
	REGUSE	#__SubStack
	POP	R25
	POP	R24
	__LOADSP	R26,R27
	SUB	R26,R20
	SBC	R27,R21
	__STORESP	R26,R27,R0
	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

; __LiftString: the string on top of the run-time stack moves up over the R20 bytes (1 to 255)
; that lie right beneath it, and those bytes come to lie on top of it, in their order: bytes a
; caller pushed before a call that leaves a string are taken back with plain pops. The bytes
; wait in the room below the stack pointer, which is lowered over them meanwhile. Changes R0,
; R16, R21..R27, Z. 54 words (52 without SPH).
	IFREF	__LiftString
	DEFREG	R16,STRBYTES	; the string's bytes left to move
	DEFREG	R21,LIFTED	; the lifted bytes left to copy
__LiftString:
	REGUSE	#__LiftString
	POP	R25
	POP	R24
	__LOADSP	R22,R23
	MOV	R26,R22
	MOV	R27,R23
	ADIW	R26,1
	LD	STRBYTES,X
	ADD	R26,STRBYTES
	BRCC	RT_LIFTS_BENEATH
	INC	R27
RT_LIFTS_BENEATH:
	ADIW	R26,1
	MOV	R30,R22
	MOV	R31,R23
	SUB	R30,R20
	SBCI	R31,0
	__STORESP	R30,R31,R0
	ADIW	R30,1
	MOV	LIFTED,R20
RT_LIFTS_SAVE:
	LD	R0,X+
	ST	Z+,R0
	DEC	LIFTED
	BRNE	RT_LIFTS_SAVE
; The string, from its last character down to its length byte, each byte R20 higher.
	MOV	R30,R26
	MOV	R31,R27
	SUB	R26,R20
	SBCI	R27,0
	INC	STRBYTES
RT_LIFTS_MOVE:
	LD	R0,-X
	ST	-Z,R0
	DEC	STRBYTES
	BRNE	RT_LIFTS_MOVE
; X is at the top of the stack again; the waiting bytes go there.
	MOV	R30,R22
	MOV	R31,R23
	SUB	R30,R20
	SBCI	R31,0
	ADIW	R30,1
	MOV	LIFTED,R20
RT_LIFTS_PUT:
	LD	R0,Z+
	ST	X+,R0
	DEC	LIFTED
	BRNE	RT_LIFTS_PUT
	__STORESP	R22,R23,R0
	PUSH	R24
	PUSH	R25
	RET
	REGEND
	ENDIF

	END
