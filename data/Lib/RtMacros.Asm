; Runtime library: the macros its modules share. Each module that uses them pulls this file in
; with INCLUDE, so that it assembles alone, in whatever order a project lists the modules; the
; assembler looks for it beside the including module. It defines no code or label by itself.
;
; __LOADSP lo,hi: lo:hi := SP; the high byte is 0 on a device without SPH. 2 words.
__LOADSP	MACRO
	IN	@1,SPL
	IFTRUE	CPUHASSPH
	IN	@2,SPH
	ENDIF
	IFFALSE	CPUHASSPH
	LDI	@2,0
	ENDIF
	ENDMACRO
; __STORESP lo,hi,save: SP := lo:hi (hi unused without SPH) with interrupts held off; save is
; clobbered. The write to SPL follows the one to SREG, which lets an interrupt in only after the
; next instruction. 5 words, 4 without SPH.
__STORESP	MACRO
	IN	@3,SREG
	CLI
	IFTRUE	CPUHASSPH
	OUT	SPH,@2
	ENDIF
	OUT	SREG,@3
	OUT	SPL,@1
	ENDMACRO
; __NEG16 lo,hi: the 16-bit value hi:lo (hi in R16..R31) := its two's complement. 3 words.
__NEG16	MACRO
	COM	@2
	NEG	@1
	SBCI	@2,$FF
	ENDMACRO
; __NEG32 b0,b1,b2,b3: the 32-bit value b3:b2:b1:b0 (b1..b3 in R16..R31) := its two's complement.
; 7 words.
__NEG32	MACRO
	COM	@4
	COM	@3
	COM	@2
	NEG	@1
	SBCI	@2,$FF
	SBCI	@3,$FF
	SBCI	@4,$FF
	ENDMACRO
; __LPM: R0 := the program-memory byte at Z, read as the compiled code reads it: on a device
; with more than 64 KB of flash (and so ELPM and RAMPZ) through .LPM, which is ELPM, reaching
; RAMPZ:Z, while EXLPM + is in force ({#E+}); elsewhere with the plain LPM. 1 word.
__LPM	MACRO
	IFTRUE	FLASHEND.SHR.16
	.LPM
	ENDIF
	IFFALSE	FLASHEND.SHR.16
	LPM
	ENDIF
	ENDMACRO
