#pragma once
// Rewrites of a routine's entry and exit code at a flush, when the buffer
// holds one routine from its global label (line 0) to its exit.  They trim
// the temporaries from the frame reservation, drop a frame that the body
// never addresses, turn a function's result slot into a register result and
// write out the shared BOOLEAN exit stubs in place when that lets the frame
// go.  Lines taken out become "nop"; RemoveNops deletes them later.

#include <string_view>

// Line i has exactly this opcode and these operands (an empty text stands
// for an empty operand).
bool LineIs(int i, std::string_view opcode, std::string_view op1, std::string_view op2);
// Line i is mov.l fp,sp.
bool IsFrameRelease(int i);
// The first of lines 1 to 10 (never beyond the last) that is this line; -1
// when none.
int FindPrologueLine(std::string_view opcode, std::string_view op1, std::string_view op2);
// Adds an unlabelled line without raw lines at the end of the buffer.
void AppendLine(std::string_view opcode, std::string_view op1, std::string_view op2);

// Runs once per flush: takes the six 4-byte temporaries out of the frame
// reservation when no WITH base was saved.
void TrimRegisterSaveArea();
// A nested procedure that never addresses its frame loses its frame lines.
void DropUnusedFrame();
// A BOOLEAN function whose frame only holds its result returns it in r0.
void DropUnusedResultFrame();
// The byte constants loaded into r0 before the result store at line s
// become word loads.
void WidenResultLoads(int s);
// A final jump to a shared BOOLEAN exit stub is written out in place when
// the frame can then go; otherwise the jump stays as it was.
void InlineExitRoutine();
// A function without parameters whose one-word result slot is pushed at its
// entry returns the result in r0 without a frame.
void DropUnusedSavedFrame();
// As DropUnusedFrame, for a routine that leaves through a shared exit stub.
void DropUnusedJumpFrame();
