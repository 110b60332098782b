// Not built yet: ends the compilation with internal error 990.
#include "ifstmt.h"

#include "errors.h"

void CompileIfStatement(TSymbol*) { CompileError(990); }
void CompileJumpIfFalse(TExprNode*, std::string_view) { CompileError(990); }
void PlaceElseLabel(std::string_view) { CompileError(990); }
int ResolveBranchMarker(std::string_view) { CompileError(990); }
void InsertBufferLine(int, std::string_view, std::string_view, std::string_view, std::string_view) {
    CompileError(990);
}
void OpenBufferGap(int, int) { CompileError(990); }
void DeleteBufferLine(int) { CompileError(990); }
int NextRealLine(int) { CompileError(990); }
void OptimizeIfBranches(TBranchMarker*, std::string_view) { CompileError(990); }
int CommonPrefixLength(int, int) { CompileError(990); }
bool HoistBlocked(int, int, int, int) { CompileError(990); }
void HoistCommonBranchCode(TBranchMarker*, int, int, int) { CompileError(990); }
void MoveCommonPrefix(TBranchMarker*, int, int) { CompileError(990); }
void DropEqualLeadOfElse(int, int, int) { CompileError(990); }
void ReplaceThenReloads(int) { CompileError(990); }
