#pragma once
// A value kept in its register while other code is compiled, and the order
// in which a binary operator's operands are compiled so that at most one
// value waits across the other's code.
//
// Lock or hold.  A kept register is locked (kmLock) when the other code may
// put a value into a register without asking the pool for a free one, so
// that only the lock keeps it off this register even after a call: a
// BOOLEAN built in place from a comparison's flags (the byte operators and
// comparisons, whose operands are such values), a BOOLEAN or CHAR waiting
// to be stored while its target's designator is compiled, a source address
// whose register is part of an operand text the caller goes on using.  It
// is held until the first call (kmHoldUntilCall) when the other code takes
// every register it writes from the pool, as the operand of an integer
// operator or a scalar being assigned does: the call then frees the
// register for that code, and the save brings the value back from the
// stack.  A value that only a save keeps (kmSaveOnly) is one the other code
// is known not to reach: a routine's result registers while the
// designators it is stored into are compiled.

#include <string_view>

#include "typedef.h"

enum TKeepMode { kmSaveOnly, kmLock, kmHoldUntilCall };

struct TKeptValue {
    TOperandText Reg;           // the register text kept (only a register text is locked)
    TOperandText Marker;        // its register save; empty when nothing is saved
    TKeepMode Mode = kmLock;
    bool WasLocked = false;     // locked before: the lock is not ours to end
};

// Keeps the value's register: a register save first when the other code
// calls (the save becomes a push should a call follow), then the lock or
// hold of the mode.  A text that is not a register text is saved by the
// register it names but neither locked nor held.
void KeepValue(TKeptValue& kept, std::string_view value, bool save, TKeepMode mode);
// Ends the lock or hold, then resolves the save: without a call since, the
// value is still in its register; after one, it comes back from the stack
// into a fresh register, and value names that one.
void TakeBackValue(TKeptValue& kept, TOperandText& value, bool isLong);

// The order of two operands: the first one compiled is kept across the
// second's code.  Neither calls: the left first.  Only the right calls: the
// right first, so that no value waits across its calls.  Both call: the
// first is the one the caller names, and it is saved across the other.
struct TOperandOrder {
    bool RightFirst = false;
    bool SecondCalls = false;   // both call: the first is saved
};
TOperandOrder OperandOrder(const TExprNode* node, bool rightFirstWhenBothCall);

// The code that compiles one operand, referred to where it stands and
// called in place: the callers pass lambdas that live until the call
// returns, so nothing needs copying, as std::function would do.
class TOperandCompiler {
public:
    template <typename Compile>
    TOperandCompiler(const Compile& compile)
        : closure_(&compile),
          call_([](const void* closure) -> TOperandText { return (*static_cast<const Compile*>(closure))(); })
    {}
    TOperandText operator()() const { return call_(closure_); }

private:
    const void* closure_;
    TOperandText (*call_)(const void*);
};

// Compiles the first operand, keeps it (saved and kept by savedMode when
// the second calls, else locked), compiles the second and takes the first
// back, at the long size when isLong.
void CompileOperandsInOrder(const TOperandOrder& order, TKeepMode savedMode, bool isLong, TOperandCompiler compileFirst,
                            TOperandCompiler compileSecond, TOperandText& first, TOperandText& second);

// The same for a left and a right operand: compiled in the order that
// `order` gives, handed back as left and right.
void CompileLeftAndRight(const TOperandOrder& order, TKeepMode savedMode, bool isLong, TOperandCompiler compileLeft,
                         TOperandCompiler compileRight, TOperandText& left, TOperandText& right);
