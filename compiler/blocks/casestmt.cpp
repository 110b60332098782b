#include "casestmt.h"

#include "errors.h"

void CompileCaseStatement(TSymbol*) { CompileError(990); }
void CompileCaseArm(TCaseStatement&, std::string_view) { CompileError(990); }
void ParseCaseLabelRange(TCaseStatement&, std::int32_t&, std::int32_t&) { CompileError(990); }
void AddCaseRange(TCaseStatement&, std::int32_t, std::int32_t, std::string_view) { CompileError(990); }
void EmitCaseDispatch(TCaseStatement&, std::string_view, std::string_view) { CompileError(990); }
std::int64_t CompareChainCost(const TCaseRange*, int) { CompileError(990); }
void EmitCaseCompareChain(TCaseStatement&, std::string_view, int, std::string_view) { CompileError(990); }
void EmitCaseJumpTable(TCaseStatement&, std::string_view, std::string_view) { CompileError(990); }
void EmitCaseTableEntries(TCaseStatement&, std::string_view) { CompileError(990); }
void HoistCommonArmCode(TBranchMarker*, int, int, int) { CompileError(990); }
