; Runtime library: frame addressing and the long loads of compiled code. Runtime.Asm brings
; this module into every build with its LIBRARY line; each routine stands in its own IFREF
; block, so a program holds only those it calls, and its REGUSE block gives the registers it
; changes to the register tracking of its callers. Above each routine: what it takes and
; leaves, and its size.
;
; All keep Z unless they compute it, and change no other register than those named. Program
; memory is read as the compiled code reads it (__LPM): under {#E+} on a device with more than
; 64 KB of flash at RAMPZ:Z.
	INCLUDE	RtMacros.Asm
	GLOBAL	__FrameRel,__FrameRelPtr,__MOVLBLA
	GLOBAL	__LDLLA,__LDLLB,__LDTLA,__LDTLB
	GLOBAL	__LDLCLA,__LDLCLB,__LDTCLA,__LDTCLB
	CODE

; __FrameRel: Z := Y + Z, the address of a frame variable from its displacement. 3 words.
	IFREF	__FrameRel
__FrameRel:
	REGUSE	#__FrameRel
	ADD	R30,R28
	ADC	R31,R29
	RET
	REGEND
	ENDIF

; __FrameRelPtr: Z := the word at Y + Z, the pointer held in a frame variable. Keeps R0.
; 8 words.
	IFREF	__FrameRelPtr
__FrameRelPtr:
	REGUSE	#__FrameRelPtr
	ADD	R30,R28
	ADC	R31,R29
	PUSH	R0
	LD	R0,Z+
	LD	R31,Z
	MOV	R30,R0
	POP	R0
	RET
	REGEND
	ENDIF

; __LDLLA: LA (R19..R16) := the four bytes at the RAM address in Z. 5 words.
	IFREF	__LDLLA
__LDLLA:
	REGUSE	#__LDLLA
	LD	R16,Z
	LDD	R17,Z+1
	LDD	R18,Z+2
	LDD	R19,Z+3
	RET
	REGEND
	ENDIF

; __LDTLA: LA := the three bytes at the RAM address in Z; R19 := 0. 5 words.
	IFREF	__LDTLA
__LDTLA:
	REGUSE	#__LDTLA
	LD	R16,Z
	LDD	R17,Z+1
	LDD	R18,Z+2
	CLR	R19
	RET
	REGEND
	ENDIF

; __LDLLB: LB (R23..R20) := the four bytes at the RAM address in Z. 5 words.
	IFREF	__LDLLB
__LDLLB:
	REGUSE	#__LDLLB
	LD	R20,Z
	LDD	R21,Z+1
	LDD	R22,Z+2
	LDD	R23,Z+3
	RET
	REGEND
	ENDIF

; __LDTLB: LB := the three bytes at the RAM address in Z; R23 := 0. 5 words.
	IFREF	__LDTLB
__LDTLB:
	REGUSE	#__LDTLB
	LD	R20,Z
	LDD	R21,Z+1
	LDD	R22,Z+2
	CLR	R23
	RET
	REGEND
	ENDIF

; __LDLCLA: LA := the four bytes at the program-memory byte address in Z. Changes R0. 16 words.
	IFREF	__LDLCLA
__LDLCLA:
	REGUSE	#__LDLCLA
	PUSH	R30
	PUSH	R31
	__LPM
	MOV	R16,R0
	ADIW	R30,1
	__LPM
	MOV	R17,R0
	ADIW	R30,1
	__LPM
	MOV	R18,R0
	ADIW	R30,1
	__LPM
	MOV	R19,R0
	POP	R31
	POP	R30
	RET
	REGEND
	ENDIF

; __LDTCLA: LA := the three bytes at the program-memory byte address in Z; R19 := 0. Changes R0.
; 14 words.
	IFREF	__LDTCLA
__LDTCLA:
	REGUSE	#__LDTCLA
	PUSH	R30
	PUSH	R31
	__LPM
	MOV	R16,R0
	ADIW	R30,1
	__LPM
	MOV	R17,R0
	ADIW	R30,1
	__LPM
	MOV	R18,R0
	CLR	R19
	POP	R31
	POP	R30
	RET
	REGEND
	ENDIF

; __LDLCLB: LB := the four bytes at the program-memory byte address in Z. Changes R0. 16 words.
	IFREF	__LDLCLB
__LDLCLB:
	REGUSE	#__LDLCLB
	PUSH	R30
	PUSH	R31
	__LPM
	MOV	R20,R0
	ADIW	R30,1
	__LPM
	MOV	R21,R0
	ADIW	R30,1
	__LPM
	MOV	R22,R0
	ADIW	R30,1
	__LPM
	MOV	R23,R0
	POP	R31
	POP	R30
	RET
	REGEND
	ENDIF

; __LDTCLB: LB := the three bytes at the program-memory byte address in Z; R23 := 0. Changes R0.
; 14 words.
	IFREF	__LDTCLB
__LDTCLB:
	REGUSE	#__LDTCLB
	PUSH	R30
	PUSH	R31
	__LPM
	MOV	R20,R0
	ADIW	R30,1
	__LPM
	MOV	R21,R0
	ADIW	R30,1
	__LPM
	MOV	R22,R0
	CLR	R23
	POP	R31
	POP	R30
	RET
	REGEND
	ENDIF

; __MOVLBLA: LB := LA. 5 words.
	IFREF	__MOVLBLA
__MOVLBLA:
	REGUSE	#__MOVLBLA
	MOV	R20,R16
	MOV	R21,R17
	MOV	R22,R18
	MOV	R23,R19
	RET
	REGEND
	ENDIF

	END
