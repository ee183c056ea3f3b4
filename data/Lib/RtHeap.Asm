; Runtime library: filling memory and the heap. The heap grows upwards from HeapPtr, the next
; free byte; nothing is ever given back except by setting HeapPtr to an earlier value. A
; HeapPtr of 0 means the program has not placed the heap: it then starts right after the
; program's data, at RT_HEAPBASE, which this module reserves last. Above each routine: what
; it takes and leaves, and its size.
	GLOBAL	__FillChar,__GetHeapPtr,__SetHeapPtr,__malloc
	EXTERN	HeapPtr
	CODE

; __FillChar: R16 into WB (R21:R20) bytes from the RAM address in Z. Changes R0, R20, R21, Z.
; 8 words.
	IFREF	__FillChar
__FillChar:
	REGUSE	#__FillChar
	MOV	R0,R20
	OR	R0,R21
	BREQ	RT_FILLCHAR_EXIT
RT_FILLCHAR_LOOP:	ST	Z+,R16
	SUBI	R20,1
	SBCI	R21,0
	BRNE	RT_FILLCHAR_LOOP
RT_FILLCHAR_EXIT:	RET
	REGEND
	ENDIF

; __GetHeapPtr: WA := HeapPtr, or RT_HEAPBASE while HeapPtr is 0. Changes R0. 10 words.
	IFREF	__GetHeapPtr
__GetHeapPtr:
	REGUSE	#__GetHeapPtr
	LDS	R16,HeapPtr
	LDS	R17,HeapPtr+1
	MOV	R0,R16
	OR	R0,R17
	BRNE	RT_GETHEAPPTR_EXIT
	LDI	R16,.lo(RT_HEAPBASE)
	LDI	R17,.hi(RT_HEAPBASE)
RT_GETHEAPPTR_EXIT:	RET
	REGEND
	ENDIF

; __SetHeapPtr: HeapPtr := WA. 5 words.
	IFREF	__SetHeapPtr
__SetHeapPtr:
	REGUSE	#__SetHeapPtr
	STS	HeapPtr,R16
	STS	HeapPtr+1,R17
	RET
	REGEND
	ENDIF

; __malloc: WA := HeapPtr (as __GetHeapPtr gives it), then HeapPtr grows by WB bytes. Changes
; R0, X. 10 words.
	IFREF	__malloc
__malloc:
	REGUSE	#__malloc
	RCALL	__GetHeapPtr
	REGADD	##,#__GetHeapPtr
	MOV	R26,R16
	MOV	R27,R17
	ADD	R26,R20
	ADC	R27,R21
	STS	HeapPtr,R26
	STS	HeapPtr+1,R27
	RET
	REGEND
	ENDIF

; __ForeignCode: no routine, only a register-usage block that holds every register, for calls
; of code the build cannot see (a routine declared ABSOLUTE at an address): such a routine's
; block takes these registers, and so does the block of every routine that calls it. No code
; names the label, so the block is assembled in the first pass alone: that defines its registers
; for the whole build, and it takes no room in the image. It stands last, after all other code,
; so that its room in the first pass stretches no jump.
	IFREF	__ForeignCode
__ForeignCode:
	REGUSE	#__ForeignCode
	CLR	R0
	CLR	R1
	CLR	R2
	CLR	R3
	CLR	R4
	CLR	R5
	CLR	R6
	CLR	R7
	CLR	R8
	CLR	R9
	CLR	R10
	CLR	R11
	CLR	R12
	CLR	R13
	CLR	R14
	CLR	R15
	CLR	R16
	CLR	R17
	CLR	R18
	CLR	R19
	CLR	R20
	CLR	R21
	CLR	R22
	CLR	R23
	CLR	R24
	CLR	R25
	CLR	R26
	CLR	R27
	CLR	R28
	CLR	R29
	CLR	R30
	CLR	R31
	REGEND
	ENDIF

	DATA
RT_HEAPBASE:	DS	0
	END
