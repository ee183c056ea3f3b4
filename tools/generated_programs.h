#pragma once
// Generated programs shared by the benchmark and the tests that pin whole builds: a Pascal
// program in the common subset of our dialect and Turbo Pascal, and an assembly module full of
// pseudo-jumps whose forms depend on where their labels fall.

#include <cstddef>
#include <sstream>
#include <string>

// A program of `routines` procedures of `blocks` IF statements each: global variables, value
// parameters, locals, arithmetic, IF with bodies of varying length (forward jumps of every
// distance), WHILE and FOR loops, calls to earlier routines and, through FORWARD declarations,
// to later ones. CR LF lines, as the editor saves them.
inline std::string GeneratedPascalProgram(size_t routines, size_t blocks) {
  std::ostringstream p;
  p << "PROGRAM Bench;\r\n";
  p << "VAR G1, G2, G3: INTEGER;\r\n    B1: BYTE;\r\n    W1: WORD;\r\n";
  for (size_t r = 0; r < routines; ++r)
    if (r % 7 == 3) p << "PROCEDURE P" << r << "(A, B: INTEGER); FORWARD;\r\n";
  for (size_t r = 0; r < routines; ++r) {
    p << "PROCEDURE P" << r << "(A, B: INTEGER);\r\n";
    p << "VAR I, J: INTEGER; K: BYTE;\r\n";
    p << "BEGIN\r\n";
    p << "  I := A + " << r % 50 << "; J := B - I;\r\n";
    for (size_t b = 0; b < blocks; ++b) {
      // The body's length varies, so the jumps around it reach over every distance.
      p << "  IF I > J THEN\r\n  BEGIN\r\n";
      const size_t body = 1 + (r * 13 + b * 7) % 23;
      for (size_t s = 0; s < body; ++s) {
        switch ((r + s + b) % 5) {
        case 0: p << "    G1 := G1 + I * " << (s + 2) << ";\r\n"; break;
        case 1: p << "    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;\r\n"; break;
        case 2: p << "    W1 := W1 + " << s << "; B1 := B1 XOR " << (s & 0x7F) << ";\r\n"; break;
        case 3: p << "    G3 := (G3 + A) DIV " << (s % 7 + 1) << ";\r\n"; break;
        default: p << "    J := J + I - " << s << ";\r\n"; break;
        }
      }
      p << "  END\r\n  ELSE\r\n  BEGIN\r\n";
      p << "    K := 0;\r\n    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;\r\n";
      p << "    FOR K := 1 TO 3 DO G3 := G3 + J;\r\n";
      p << "  END;\r\n";
    }
    if (r > 0) p << "  IF A > 1000 THEN P" << (r - 1) << "(A - 1, B);\r\n";
    if (r + 1 < routines && (r + 1) % 7 == 3) p << "  IF B > 2000 THEN P" << (r + 1) << "(A, B - 1);\r\n";
    p << "END;\r\n";
  }
  p << "BEGIN\r\n  G1 := 0; G2 := 0; G3 := 0; B1 := 0; W1 := 0;\r\n";
  for (size_t r = 0; r < routines; ++r) p << "  P" << r << "(" << r << ", " << (r * 3) << ");\r\n";
  p << "END.\r\n";
  return p.str();
}

// An assembly module of `blocks` labelled blocks of NOPs of varying length, with conditional
// pseudo-jumps forward and back over a few blocks (around the reach of a branch), pseudo-jumps
// and calls forward over many blocks (around the reach of RJMP), ending in RET.
inline std::string GeneratedJumpModule(size_t blocks) {
  std::ostringstream m;
  const size_t ahead = 70;
  for (size_t i = 0; i < blocks + ahead; ++i) {
    m << "L" << i << ":\r\n";
    const size_t nops = i < blocks ? (i * 37) % 61 : 1;
    for (size_t n = 0; n < nops; ++n) m << "\tNOP\r\n";
    if (i >= blocks) continue;
    m << "\t.JMPNE L" << i + 1 + i % 5 << "\r\n";
    if (i % 3 == 0) m << "\t.JMP L" << i + ahead - i % 4 << "\r\n";
    if (i % 4 == 1 && i >= 7) m << "\t.JMPEQ L" << i - 7 << "\r\n";
    if (i % 11 == 5) m << "\t.CALL L" << i + 30 + i % 9 << "\r\n";
    if (i % 13 == 7 && i >= 60) m << "\t.JMPCS L" << i - 60 << "\r\n";
  }
  m << "\tRET\r\n";
  return m.str();
}
