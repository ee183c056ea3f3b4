// A program without a LINK clause keeps its variables in RAM from the device's RAMSTART on, not
// over the registers and I/O registers from address 0, where the runtime library's arithmetic
// and the stack would change them: the same program built with Free Pascal prints the same.
#include "support/differential_run.h"

#include <gtest/gtest.h>

namespace {

TEST(DataStart, AProgramWithoutLinkKeepsItsVariablesThroughLibraryArithmetic) {
  TTargetOptions options;
  options.Device.Heading = "";
  ExpectSameOutput({{"TYPE TR = RECORD F: BYTE; W: WORD END;",
                     "VAR A, B: BYTE; I, J: INTEGER; L, M: LONGINT; S: STRING[20]; R: TR;",
                     "  T: ARRAY[1..8] OF WORD; K: BYTE;"},
                    {"  A := 7; B := 9; I := 300; R.F := 5; R.W := 1000;",
                     "  FOR K := 1 TO 8 DO BEGIN T[K] := K; T[K] := T[K] * 100 END;",
                     "  J := I * 3; L := J; M := L * L DIV 7; L := M MOD 1000; S := 'ab'; S := S + 'cd!';",
                     "  WrB(A); WrB(B); WrI(I); WrI(J); WrL(L); WrL(M); WrS(S); WrB(R.F); WrW(R.W);",
                     "  FOR K := 1 TO 8 DO WrW(T[K]);"}},
                   options);
}

} // namespace
