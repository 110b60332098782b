#pragma once
// The window rules: 21 rules tried at every buffered line, newest first,
// and the removal of a repeated register clear, with the look-back tests
// they share.  Arguments are line indexes into Work.InstrBuffer.
//
// BufferInstruction runs RunPeepholeRules after every line it stores; the
// emitter then runs RemoveRepeatedClear on the newest line; the flush cycles
// run RunPeepholeRules over the whole buffer once more.

#include <cstdint>
#include <string_view>

#include "operands.h"
#include "typedef.h"

// Tries the rules (windowmoves.h, windowbranches.h) at every line from the
// newest down to line 1 and starts again from the newest after each change.
// Lines whose rules cannot answer differently from their last try are
// passed over: those below every line changed since then (Line() marks a
// line as changed; a rule that fires marks what it touches) whose last try
// read no line from the lowest change on; a rule whose answer hangs on the
// end of the buffer reads the place past the last line (IsPastLastLine).  A line that Line()
// marked but whose texts are those the last run left counts as unchanged.
// A rule whose answer depends on more than the lines it reads calls
// RuleReadsState.
void RunPeepholeRules();
// The same run after rules that rewrote the buffer without marking what
// they changed (the flush rules).  The lines are matched with those the last
// run left, passing over a few removed or inserted ones; a line is tried
// again only when its last fruitless try read state or read a line (or the
// line just above its reach, or the end of the buffer) that is not the same
// at the same distance now.  After a change that the rules make, the lines
// whose last try read a line it touched are tried again.
void RunPeepholeRulesOnChanges();
// Forgets what the driver kept from earlier runs; part of the work reset.
void ResetWindowDriver();
// The rule being tried depends on state outside the lines (the register
// pool): its line is tried again at every run.
void RuleReadsState();
// Line a, a register clear, goes when an earlier clear of the register still
// holds; the earlier clear takes the wider of the two sizes.
void RemoveRepeatedClear(int a);

// Line `line` stores to memory that may be a place line `reader` names by
// another text: a store through a register, a store of a variable that
// `reader` reaches through a register, a frame store sharing its bytes.
bool MayWritePlace(const TAsmLine& line, const TAsmLine& reader);
// The look-back from line a may step over line j.
bool IsTransparentLine(int a, int j);
// An I/O port data or data-direction register (P1DR, P9DDR).
bool IsPortRegister(std::string_view s);
// An unlabelled earlier line identical to line a whose store line a
// overwrites before anything reads it; -1 when there is none.
int FindEarlierStore(int a);
// The nearest line above a (line 0 not examined) identical to line a.  The
// search stops with -1 at the first line that may change operand 1 of line a,
// where the repeated-extend rule would give up anyway.
int FindSameInstructionAbove(int a);
bool LeavesOperandUnchanged(std::string_view s, int k);
bool NoWriteBetween(int first, int last, std::string_view s);
// Line k clears the register that line a clears.
bool IsClearOf(int k, int a);
int FindEarlierClear(int a);

// What the window rules ask of an opcode, worked out once per store of the
// text and kept in TOpcodeText::Facts.
enum TOpcodeFact : std::uint32_t {
    ofKnown = 1,
    ofBranch = 2,      // IsBranch
    ofCondBranch = 4,  // IsCondBranch
    ofCall = 8,        // IsCallOrTrapOpcode
    ofExtend = 0x100,  // extu.w, exts.l ...
    // How a look-back (IsTransparentLine) treats the line, in two bits.
    ofLookBackMask = 0x30,
    ofLookBackStops = 0x00,   // a call, "org", or no opcode
    ofLookBackPasses = 0x10,  // data, compares and branches
    ofWritesOperand1 = 0x20,  // passed unless it writes what the line names
    ofWritesOperand2 = 0x30,
    // What the line may change (LeavesOperandUnchanged), in two bits.
    ofChangesMask = 0xC0,
    ofChangesNothing = 0x00,
    ofChangesAnything = 0x40,  // jumps and calls
    ofChangesOperand2 = 0x80,
    ofChangesOperand1 = 0xC0,
    // The opcodes that the window rules start from.
    ofMove = 0x200,     // mov.b, mov.w, mov.l
    ofCompare = 0x400,  // cmp.
    ofAnd = 0x800,      // and.
    ofBra = 0x1000,
    ofZeroTest = 0x2000,  // beq, bne
    ofNop = 0x4000,
    ofBtst = 0x8000,
    ofBle = 0x10000,
    ofXor = 0x20000,  // xor.
    // The register tracking's question: which operand the line writes.
    ofWritesSecond = 0x40000,  // add., and., shll, lea, ... (IsTwoOperandWrite)
    ofWritesFirst = 0x80000,   // exts, extu, not., neg. (IsOneOperandWrite)
};
std::uint32_t WorkOutOpcodeFacts(const TOpcodeText& opcode);
inline std::uint32_t OpcodeFacts(const TOpcodeText& opcode)
{
    return opcode.Facts != 0 ? opcode.Facts : WorkOutOpcodeFacts(opcode);
}
inline bool IsBranchLine(const TAsmLine& line) { return (OpcodeFacts(line.Opcode) & ofBranch) != 0; }
inline bool IsCondBranchLine(const TAsmLine& line) { return (OpcodeFacts(line.Opcode) & ofCondBranch) != 0; }
inline bool IsCallOrTrapLine(const TAsmLine& line) { return (OpcodeFacts(line.Opcode) & ofCall) != 0; }
inline bool IsBraLine(const TAsmLine& line) { return (OpcodeFacts(line.Opcode) & ofBra) != 0; }

// A line from i on, nops skipped, has come and is no branch: the flags set
// before line i are not read.  Nothing but nops after it yet counts as read.
bool FlagsUnreadFrom(int i);
// The value of an immediate "#n" in decimal; false for any other text.
bool DecimalImmediate(std::string_view operand, std::int64_t& value);
