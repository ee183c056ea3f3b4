; Runtime library: frame addressing and the long loads of compiled code. Runtime.Asm brings
; this module into every build with its LIBRARY line.
;
; __FrameRel     Z := Y + Z: the address of a frame variable from its displacement.
; __FrameRelPtr  Z := the word at Y + Z: the pointer held in a frame variable. Keeps R0.
; __LDLLA/__LDLLB    R16..R19 / R20..R23 := the four bytes at the RAM address in Z.
; __LDTLA/__LDTLB    the same for three bytes; the fourth register is cleared.
; __LDLCLA/__LDLCLB  four bytes at the program-memory byte address in Z. Changes R0.
; __LDTCLA/__LDTCLB  three bytes from program memory, the fourth register cleared. Changes R0.
; __MOVLBLA      R20..R23 := R16..R19.
; All keep Z unless they compute it, and change no other register than those named.
	GLOBAL	__FrameRel,__FrameRelPtr,__MOVLBLA
	GLOBAL	__LDLLA,__LDLLB,__LDTLA,__LDTLB
	GLOBAL	__LDLCLA,__LDLCLB,__LDTCLA,__LDTCLB

__FrameRel:
	ADD	R30,R28
	ADC	R31,R29
	RET

__FrameRelPtr:
	ADD	R30,R28
	ADC	R31,R29
	PUSH	R0
	LD	R0,Z+
	LD	R31,Z
	MOV	R30,R0
	POP	R0
	RET

__LDLLA:
	LDD	R19,Z+3
__LDTLA3:
	LDD	R18,Z+2
	LDD	R17,Z+1
	LD	R16,Z
	RET

__LDTLA:
	CLR	R19
	RJMP	__LDTLA3

__LDLLB:
	LDD	R23,Z+3
__LDTLB3:
	LDD	R22,Z+2
	LDD	R21,Z+1
	LD	R20,Z
	RET

__LDTLB:
	CLR	R23
	RJMP	__LDTLB3

; Program memory is read with the plain LPM, which every device has.
__LDLCLA:
	PUSH	R30
	PUSH	R31
	LPM
	MOV	R16,R0
	ADIW	R30,1
	LPM
	MOV	R17,R0
	ADIW	R30,1
	LPM
	MOV	R18,R0
	ADIW	R30,1
	LPM
	MOV	R19,R0
	POP	R31
	POP	R30
	RET

__LDTCLA:
	RCALL	__LDLCLA
	CLR	R19
	RET

__LDLCLB:
	PUSH	R30
	PUSH	R31
	LPM
	MOV	R20,R0
	ADIW	R30,1
	LPM
	MOV	R21,R0
	ADIW	R30,1
	LPM
	MOV	R22,R0
	ADIW	R30,1
	LPM
	MOV	R23,R0
	POP	R31
	POP	R30
	RET

__LDTCLB:
	RCALL	__LDLCLB
	CLR	R23
	RET

__MOVLBLA:
	MOV	R20,R16
	MOV	R21,R17
	MOV	R22,R18
	MOV	R23,R19
	RET

	END
