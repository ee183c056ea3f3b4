; Runtime library: the frames of routines compiled with their variables on the run-time stack.
; Runtime.Asm brings this module into every build with its LIBRARY line.
;
; A frame, from low to high addresses: the caller's Y (R29 below R28), the routine's return
; address (high byte below low byte, as CALL leaves it), the routine's variables, the
; parameters the caller pushed and, for a function, the result space the caller reserved.
; Y addresses the lowest variable byte, so the last declared variable lies at Y+0 and the
; parameters and the result above the variables. The exit code pops Y and the return address
; itself and then jumps to __ProcExit or __StrFixup. Above each routine: what it takes and
; leaves, and its size.
;
; On a device without SPH (the device constant CPUHASSPH is 0) the stack pointer's high byte
; is taken as 0 and never written.
;
	INCLUDE	RtMacros.Asm
	GLOBAL	__SimpleProcEntry,__ProcEntry,__ProcExit,__StrFixup
	CODE

; __SimpleProcEntry: opens a frame without variables. Changes Y, Z. 8 words.
	IFREF	__SimpleProcEntry
__SimpleProcEntry:
	REGUSE	#__SimpleProcEntry
	POP	R31
	POP	R30
	PUSH	R28
	PUSH	R29
	__LOADSP	R28,R29
	ADIW	R28,5
	IJMP
	REGEND
	ENDIF

; __ProcEntry: opens a frame of WB bytes of variables. Changes R0, R24, R25, X, Y, Z.
; 21 words (20 without SPH).
	IFREF	__ProcEntry
; The routine's return address is lifted off so that the variables come between it and the
; parameters.
__ProcEntry:
	REGUSE	#__ProcEntry
	POP	R31
	POP	R30
	POP	R27
	POP	R26
	__LOADSP	R24,R25
	SUB	R24,R20
	SBC	R25,R21
	__STORESP	R24,R25,R0
	PUSH	R26
	PUSH	R27
	PUSH	R28
	PUSH	R29
	__LOADSP	R28,R29
	ADIW	R28,5
	IJMP
	REGEND
	ENDIF

; __ProcExit: removes -WB bytes (the negated size of parameters and variables) and returns to
; the address in Z. Changes R0, R24, R25. 10 words (9 without SPH).
	IFREF	__ProcExit
__ProcExit:
	REGUSE	#__ProcExit
	__LOADSP	R24,R25
	SUB	R24,R20
	SBC	R25,R21
	__STORESP	R24,R25,R0
	IJMP
	REGEND
	ENDIF

; __StrFixup: as __ProcExit, for a function whose string result of WA bytes lies above those
; bytes: the string is moved down to its length, so that it lies on the run-time stack as a
; pushed string does (length byte on top, characters above it). Changes R0, R16, R17,
; R22..R27, Z. 36 words (35 without SPH).
	IFREF	__StrFixup
; The string is copied from its last character down to its length byte, each byte moving up
; by the unused part of the result space; a length beyond the space moves nothing.
	DEFREG	R22,EXITLO	; the address to go on at (Z), while Z copies
	DEFREG	R23,EXITHI
	DEFREG	R24,LENGTH	; the string's length, then the bytes left to copy
__StrFixup:
	REGUSE	#__StrFixup
	MOV	EXITLO,R30
	MOV	EXITHI,R31
	__LOADSP	R26,R27
	SUB	R26,R20
	SBC	R27,R21
	ADIW	R26,1
	LD	LENGTH,X
	SUBI	R16,1
	SBCI	R17,0
	SUB	R16,LENGTH
	SBCI	R17,0
	BRCC	RT_STRFIXUP_LAST
	CLR	R16
	CLR	R17
RT_STRFIXUP_LAST:
	ADD	R26,LENGTH
	BRCC	RT_STRFIXUP_TARGET
	INC	R27
RT_STRFIXUP_TARGET:
	ADIW	R26,1
	MOV	R30,R26
	MOV	R31,R27
	ADD	R30,R16
	ADC	R31,R17
RT_STRFIXUP_COPY:
	LD	R0,-X
	ST	-Z,R0
	SUBI	LENGTH,1
	BRCC	RT_STRFIXUP_COPY
	SBIW	R30,1
	__STORESP	R30,R31,R0
	MOV	R30,EXITLO
	MOV	R31,EXITHI
	IJMP
	REGEND
	ENDIF

	END
