; Runtime library of compiled programs, first module: the data cells that every compiled module
; names in its EXTERN line. A project links it by listing "Runtime.Asm" among its sources, after
; the main program; the linker finds it here in Lib when the project folder has no such file.
;
; HeapPtr     next free byte of the heap (2 bytes); the heap routines keep it.
; _ADRCache_  the generated code's cached address (2 bytes).
;
; The routines live in further modules that the LIBRARY lines below bring into the build; each
; routine stands in its own IFREF block, so a program holds only those it calls. Above each
; routine a note says what it takes and leaves, and its size in words. Registers that hold one
; thing through a routine are named for it with DEFREG; such a name lasts to the end of its
; module, and a name given to two registers means the lower one, so a module gives each name
; one register only.
	GLOBAL	HeapPtr,_ADRCache_
	LIBRARY	Operands
	LIBRARY	RtCompare
	LIBRARY	RtArith
	LIBRARY	RtStore
	LIBRARY	RtOrdinal
	LIBRARY	RtDevice
	LIBRARY	RtString
	LIBRARY	RtFrame
	LIBRARY	RtConvert
	LIBRARY	RtCase
; RtHeap stays last: the heap starts after its data, which the linker places after all others.
	LIBRARY	RtHeap
	DATA
HeapPtr:	DS	2
_ADRCache_:	DS	2
	END
