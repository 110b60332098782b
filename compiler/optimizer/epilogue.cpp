#include "epilogue.h"

bool LineIs(int, std::string_view, std::string_view, std::string_view) { return false; }
bool IsFrameRelease(int) { return false; }
int FindPrologueLine(std::string_view, std::string_view, std::string_view) { return -1; }
void AppendLine(std::string_view, std::string_view, std::string_view) {}
void TrimRegisterSaveArea() {}
void DropUnusedFrame() {}
void DropUnusedResultFrame() {}
void WidenResultLoads(int) {}
void InlineExitRoutine() {}
void DropUnusedSavedFrame() {}
void DropUnusedJumpFrame() {}
