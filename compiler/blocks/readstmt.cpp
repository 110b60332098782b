// READ and READLN.  READ takes one character per item ("\ich" returns it
// in r0); READLN reads a whole line per item onto the stack ("\readln" from
// the console devices, "\rlnlst" otherwise) and converts it to the item's
// type.

#include "readstmt.h"

#include <string>

#include "addrcache.h"
#include "constdata.h"
#include "emitter.h"
#include "errors.h"
#include "exprparser.h"
#include "exprtree.h"
#include "iofile.h"
#include "keepvalue.h"
#include "labels.h"
#include "operands.h"
#include "regload.h"
#include "regpool.h"
#include "scanner.h"
#include "varaccess.h"
#include "workdef.h"

namespace {


using TReadItem = void (*)(const TIoStatement& io, TExprNode*& item);

[[noreturn]] void RefuseItem(TExprNode*& item, TErrorCode error)
{
    DisposeExpression(item);
    CompileError(error);
}

bool IsVariableLeaf(const TExprNode* item)
{
    if (item->IsLeaf == 0)
        return false;
    switch (item->Mode) {
    case omVariable:
    case omParameter:
    case omSymbol:
    case omNamedOffset: return true;
    default: return false;
    }
}

// The register value stored into the item.  A call in the item's
// designator would destroy the register: the value then waits on the stack.
void StoreIntoItem(std::string_view opcode, std::string_view reg, TExprNode*& item)
{
    TOperandText value = reg;
    TKeptValue kept;
    KeepValue(kept, value, TreeHasCall(item), kmSaveOnly);
    AddrCacheInvalidate(item);
    TOperandText text;
    CompileDesignator(item, text);
    TakeBackValue(kept, value, true);
    EmitInstruction(opcode, value, text);
}

void ReadCharacter(const TIoStatement& io)
{
    EmitFileCall(io, "\\ich");
    MarkRegisterInUse(0);
}

// r0 and r1 stay out of the loop's registers: "\ich" returns in r0.
void ReadRecordBytes(const TIoStatement& io, TExprNode*& item)
{
    const int n = item->ExprType->Size;
    if (n == 0)
        return;
    const TRegSlot saved[2] = {RegisterSlot(0), RegisterSlot(1)};
    MarkRegisterInUse(0);
    MarkRegisterInUse(1);
    TOperandText a;
    RecordLoopAddress(item, a);
    TOperandText c;
    AllocRegister(c);
    RestoreRegisterSlot(0, saved[0]);
    RestoreRegisterSlot(1, saved[1]);
    // The count takes a long word when it does not fit a word.
    const bool wide = n > 65535;
    const char* mov = wide ? "mov.l" : "mov.w";
    EmitInstruction(mov, "#" + std::to_string(n), c);
    TOperandText loop;
    LabelHere(true, loop);
    EmitInstruction("mov.l", a, "@-sp");
    EmitInstruction(mov, c, "@-sp");
    ReadCharacter(io);
    EmitInstruction(mov, "@sp+", c);
    EmitInstruction("mov.l", "@sp+", a);
    EmitInstruction("mov.b", "r0", "@" + a.str());
    EmitInstruction("inc.l", "#1", a);
    EmitInstruction(wide ? "dec.l" : "dec.w", "#1", c);
    EmitInstruction("bne", loop, "");
    ReleaseRegister(c);
    ReleaseRegister(a);
}

void ReadItem(const TIoStatement& io, TExprNode*& item)
{
    switch (item->ExprType->Kind) {
    case tyChar:
    case tyByte:
        ReadCharacter(io);
        StoreIntoItem("mov.b", "r0", item);
        break;
    case tyInteger:
    case tySubrange:
        ReadCharacter(io);
        EmitInstruction("extu.w", "r0", "");
        StoreIntoItem("mov.w", "r0", item);
        break;
    case tyLongint:
    case tyAddress:
        ReadCharacter(io);
        EmitInstruction("and.l", "#h'000000ff", "r0");
        StoreIntoItem("mov.l", "r0", item);
        break;
    case tyRecord: ReadRecordBytes(io, item); break;
    default: RefuseItem(item, ecIntegerVariableNeeded);
    }
}

void ReadLine(const TIoStatement& io)
{
    const bool console = io.File->Name.view().substr(0, 3) == "con";
    EmitFileCall(io, console ? "\\readln" : "\\rlnlst");
}

void ReadLineItem(const TIoStatement& io, TExprNode*& item)
{
    switch (item->ExprType->Kind) {
    case tyChar: {
        ReadLine(io);
        TOperandText r;
        AllocRegister(r);
        // The line's first character; an empty line has none and reads as
        // CHR(0) (its length byte) rather than whatever the stack held there.
        const std::string empty = NewLocalLabel();
        EmitInstruction("mov.b", "@sp", r);
        EmitInstruction("beq", empty, "");
        EmitInstruction("mov.b", "@(1,sp)", r);
        DefineLabel(false, empty);
        EmitInstruction("add.l", "#256", "sp");
        StoreIntoItem("mov.b", r, item);
        break;
    }
    case tyInteger:
    case tyByte:
    case tyLongint:
    case tyAddress:
    case tySubrange: {
        ReadLine(io);
        EmitInstruction("bsr", "\\val", "");
        MarkRegisterInUse(0);
        const std::string opcode = "mov" + std::string(NodeSizeSuffix(item));
        StoreIntoItem(opcode, "r0", item);
        break;
    }
    case tyReal:
        EmitStackReserve(6);
        ReadLine(io);
        EmitInstruction("bsr", "\\asc2r", "");
        PushAddress(item);
        EmitInstruction("bsr", "\\storer", "");
        break;
    case tyString:
        ReadLine(io);
        EmitPushMaxLength(item->ExprType->Size);
        PushAddress(item);
        EmitInstruction("bsr", "\\saves", "");
        break;
    case tyRecord: RefuseItem(item, ecUndefinedIdentifier);
    default: RefuseItem(item, ecTypeMismatch);
    }
}

// One item: a variable, compiled by the statement's item routine.
void CompileReadItem(const TIoStatement& io, TExprNode*& item, TReadItem readItem)
{
    if (!IsVariableLeaf(item) || item->ExprType == nullptr)
        RefuseItem(item, ecIntegerOrRealVariableNeeded);
    readItem(io, item);
    DisposeExpression(item);
    ReleaseUnlockedRegisters();
}

// READ([file,] v, ...) and READLN([file,] v, ...); READLN takes no typed
// file.  The first argument is the file when it is a device or a file.
void CompileReadArguments(TSymbol* routine, bool line)
{
    if (Work.Token != tkLParen)
        CompileError(ecLeftParenNeeded);
    NextToken();
    TIoStatement io;
    io.Trap = routine->IoCheck != 0;
    TExprNode* item = nullptr;
    ParseExpression(item);
    if (IsFileArgument(item)) {
        if (line && item->ExprType != nullptr && item->ExprType->Kind == tyFileOf) {
            DisposeExpression(item);
            CompileError(ecTypeMismatch);
        }
        io.File = item;
        item = nullptr;
        if (Work.Token != tkComma)
            CompileError(ecCommaNeeded);
        NextToken();
        ParseExpression(item);
    } else {
        io.File = MakeConsoleFileNode();
    }
    const TReadItem readItem = line ? ReadLineItem : ReadItem;
    for (;;) {
        CompileReadItem(io, item, readItem);
        if (Work.Token == tkRParen)
            break;
        if (Work.Token != tkComma)
            CompileError(ecRightParenNeeded);
        NextToken();
        ParseExpression(item);
    }
    NextToken();
}

} // namespace

void CompileRead(TSymbol* routine) { CompileReadArguments(routine, false); }

void CompileReadln(TSymbol* routine) { CompileReadArguments(routine, true); }
