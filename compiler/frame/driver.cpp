#include "driver.h"

bool CompileFile(const std::string&) { return false; }
