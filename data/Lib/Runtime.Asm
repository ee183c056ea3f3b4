; Runtime library of compiled programs, first module: the data cells that every compiled module
; names in its EXTERN line. A project links it by listing "Runtime.Asm" among its sources, after
; the main program; the linker finds it here in Lib when the project folder has no such file.
;
; Its LIBRARY lines bring in the modules with the routines compiled code calls.
;
; HeapPtr     next free byte of the heap (2 bytes); the heap routines keep it.
; _ADRCache_  the generated code's cached address (2 bytes).
	GLOBAL	HeapPtr,_ADRCache_
	LIBRARY	Operands
	DATA
HeapPtr:	DS	2
_ADRCache_:	DS	2
	END
