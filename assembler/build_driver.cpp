#include "assembler/build_driver.h"

void LinkProject() {}
void AssembleModule(const std::string&) {}
void ResetPass() {}
