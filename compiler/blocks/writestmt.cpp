// WRITE and WRITELN.  Text items become strings on the stack and go to
// "\writes" (or "\wrtlns" for the last item of WRITELN, which ends the
// line); a CHAR without width goes to "\tch" ("\wrtlnc"); on a typed file
// of other components than CHAR integers go out as raw bytes, most
// significant first, and a RECORD item of WRITE byte by byte.

#include "writestmt.h"

#include <string>

#include "compileexpr.h"
#include "emitter.h"
#include "errors.h"
#include "exprparser.h"
#include "exprtree.h"
#include "iofile.h"
#include "labels.h"
#include "operands.h"
#include "pushparams.h"
#include "regload.h"
#include "regpool.h"
#include "scanner.h"
#include "workdef.h"

namespace {


struct TWriteStatement : TIoStatement {
    bool Newline = false;       // WRITELN with arguments
};

// The line variant ends the line after the last item of WRITELN.
bool WritesLineEnd(const TWriteStatement& io)
{
    return io.Newline && Work.Token == tkRParen;
}

void EmitTextEnding(const TWriteStatement& io)
{
    EmitFileCall(io, WritesLineEnd(io) ? "\\wrtlns" : "\\writes");
}

// Integers go out as text to a device, the console and a file of CHAR.
bool IsTextFile(const TExprNode* file)
{
    const TTypeDesc* type = file->ExprType;
    return type == Work.ChdevpType || (type->BaseType != nullptr && type->BaseType->Kind == tyChar);
}

void WriteCharWithWidth(const TWriteStatement& io, TExprNode*& item)
{
    // A one-character string at the top of a 256-byte temporary: the word
    // holds the length 1 above the character.  A constant goes through a
    // register, as no immediate can be moved to memory.
    TOperandText t = CompileExpression(item, Work.IntegerType);
    EmitInstruction("sub.l", "#256", "sp");
    if (!t.empty() && t[0] == '#') {
        TOperandText r;
        AllocRegister(r);
        EmitInstruction("mov.w", t.str() + "+256", r);
        t = r;
    } else {
        EmitInstruction("or.w", "#256", t);
    }
    EmitInstruction("mov.w", t, "@sp");
    ReleaseRegister(t);
    AdjustToWidth();
    EmitTextEnding(io);
}

void WriteChar(const TWriteStatement& io, TExprNode*& item)
{
    const TOperandText r = CompileToRegister(item, Work.IntegerType);
    EmitInstruction("mov.w", r, "@-sp");
    ReleaseRegister(r);
    EmitFileCall(io, WritesLineEnd(io) ? "\\wrtlnc" : "\\tch");
}

// The low byte of r written, r pushed as a word first.
void WriteLowByte(const TWriteStatement& io, std::string_view r)
{
    EmitInstruction("mov.w", r, "@-sp");
    EmitFileCall(io, "\\tch");
}

// The value saved on the stack is read back a byte and a word at a time,
// so that its bytes go out from the most significant one.
void WriteRawInteger(const TWriteStatement& io, TExprNode*& item)
{
    // Only a component of 1, 2 or 4 bytes takes an integer's raw bytes.
    const int size = io.File->ExprType->BaseType->Size;
    if (size != 1 && size != 2 && size != 4) {
        DisposeExpression(item);
        CompileError(ecTypeMismatch);
    }
    // A 4-byte component takes the whole LONGINT: a shorter item is
    // extended, so that no undefined upper word goes out.
    const TOperandText r = CompileToRegister(item, size == 4 ? Work.LongintType : Work.IntegerType);
    if (size == 1) {
        WriteLowByte(io, r);
    } else {
        EmitInstruction(size == 4 ? "mov.l" : "mov.w", r, "@-sp");
        for (int words = size / 2; words > 0; --words) {
            EmitInstruction("mov.b", "@sp", r);
            WriteLowByte(io, r);
            EmitInstruction("mov.w", "@sp+", r);
            WriteLowByte(io, r);
        }
    }
    ReleaseRegister(r);
}

void WriteRecordBytes(const TWriteStatement& io, TExprNode*& item)
{
    const int n = item->ExprType->Size;
    if (n == 0) {
        DisposeExpression(item);
        return;
    }
    TOperandText a;
    RecordLoopAddress(item, a);
    TOperandText c;
    TOperandText b;
    AllocRegister(c);
    AllocRegister(b);
    // The count takes a long word when it does not fit a word.
    const bool wide = n > 65535;
    const char* mov = wide ? "mov.l" : "mov.w";
    EmitInstruction(mov, "#" + std::to_string(n), c);
    TOperandText loop;
    LabelHere(true, loop);
    EmitInstruction(mov, c, "@-sp");
    EmitInstruction("mov.b", "@" + a.str() + "+", b);
    EmitInstruction("mov.l", a, "@-sp");
    EmitInstruction("mov.w", b, "@-sp");
    EmitFileCall(io, "\\tch");
    EmitInstruction("mov.l", "@sp+", a);
    EmitInstruction(mov, "@sp+", c);
    EmitInstruction(wide ? "dec.l" : "dec.w", "#1", c);
    EmitInstruction("bne", loop, "");
    ReleaseRegister(b);
    ReleaseRegister(c);
    ReleaseRegister(a);
}

void CompileWriteItem(const TWriteStatement& io, TExprNode*& item)
{
    const TTypeDesc* type = item->ExprType;
    if (type == nullptr) {
        DisposeExpression(item);
        CompileError(ecTypeMismatch);
    }
    switch (type->Kind) {
    case tyChar:
        if (Work.Token == tkColon)
            WriteCharWithWidth(io, item);
        else
            WriteChar(io, item);
        break;
    case tyInteger:
    case tyByte:
    case tyWord:
    case tyLongint:
    case tyAddress:
    case tySubrange:
        if (IsTextFile(io.File)) {
            PushIntegerText(item);
            item = nullptr;
            EmitTextEnding(io);
        } else {
            WriteRawInteger(io, item);
        }
        break;
    case tyReal:
        PushRealText(item);
        item = nullptr;
        EmitTextEnding(io);
        break;
    case tyString:
        PushStringWithWidth(item);
        item = nullptr;
        EmitTextEnding(io);
        break;
    case tyRecord:
        if (io.Newline) {
            DisposeExpression(item);
            CompileError(ecUndefinedIdentifier);
        }
        WriteRecordBytes(io, item);
        break;
    default:
        DisposeExpression(item);
        CompileError(ecTypeMismatch);
    }
    DisposeExpression(item);
}

enum class TFirstArgument { Item, File, LineEnded };

TFirstArgument CompileFirstWriteArgument(TWriteStatement& io, TExprNode*& argument)
{
    const bool isFile = IsFileArgument(argument);
    if (io.Newline && isFile && argument->ExprType != nullptr && argument->ExprType->Kind == tyFileOf) {
        DisposeExpression(argument);
        CompileError(ecTypeMismatch);
    }
    if (!isFile) {
        io.File = MakeConsoleFileNode();
        return TFirstArgument::Item;
    }
    io.File = argument;
    argument = nullptr;
    if (Work.Token == tkComma) {
        NextToken();
        return TFirstArgument::File;
    }
    if (!io.Newline)
        CompileError(ecCommaNeeded);
    if (Work.Token != tkRParen)
        CompileError(ecRightParenNeeded);
    EmitFileCall(io, "\\crlf");
    return TFirstArgument::LineEnded;
}

void CompileWriteArgumentList(TWriteStatement& io)
{
    TExprNode* argument = nullptr;
    ParseExpression(argument);
    switch (CompileFirstWriteArgument(io, argument)) {
    case TFirstArgument::LineEnded: return;
    case TFirstArgument::File: ParseExpression(argument); break;
    case TFirstArgument::Item: break;
    }
    for (;;) {
        CompileWriteItem(io, argument);
        if (Work.Token == tkRParen)
            return;
        if (Work.Token != tkComma)
            CompileError(ecRightParenNeeded);
        NextToken();
        ParseExpression(argument);
    }
}

void CompileWriteArguments(TSymbol* routine, bool newline)
{
    if (Work.Token != tkLParen)
        CompileError(ecLeftParenNeeded);
    NextToken();
    TWriteStatement io;
    io.Trap = routine->IoCheck != 0;
    io.Newline = newline;
    CompileWriteArgumentList(io);
    NextToken();
}

} // namespace

void CompileWriteStatement(TSymbol* routine) { CompileWriteArguments(routine, false); }

void CompileWritelnStatement(TSymbol* routine)
{
    if (Work.Token == tkLParen) {
        CompileWriteArguments(routine, true);
        return;
    }
    TIoStatement io;
    io.File = MakeConsoleFileNode();
    io.Trap = routine->IoCheck != 0;
    EmitFileCall(io, "\\crlf");
}
