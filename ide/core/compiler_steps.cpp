// The real compiler and assembler behind the build actions, in a unit of their own so that a
// program substituting its own steps does not pull in the whole tool chain.
#include "assembler/build_driver.h"
#include "assembler/line_assembler.h"
#include "compiler/compile_entry.h"
#include "ide/core/build_actions.h"

const TBuildSteps& CompilerSteps() {
  static const TBuildSteps steps{&CompileFile, &AssembleFile, &LinkProject};
  return steps;
}
