#pragma once
// VAR sections: variables in the stack frame or in a unit's work area.

#include <cstdint>

// Called with the token after VAR; stackFrame chooses frame allocation
// (blocks) or work-area allocation (units).
void ParseVarSection(std::int32_t& offset, bool stackFrame);
