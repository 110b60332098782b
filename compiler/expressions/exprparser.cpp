#include "exprparser.h"

#include "errors.h"
#include "arith32.h"
#include "exprtree.h"
#include "scanner.h"
#include "symbols.h"
#include "workdef.h"

namespace {

constexpr int ErrNotBuiltYet = 990;

bool IsOperatorToken(TToken token)
{
    switch (token) {
    case tkPlus: case tkMinus: case tkStar: case tkSlash:
    case tkEqual: case tkNotEqual: case tkLess: case tkLessEqual: case tkGreater: case tkGreaterEqual:
    case tkIn: case tkOr: case tkXor: case tkAnd: case tkDiv: case tkMod: case tkShl: case tkShr:
    case tkLParen: case tkLBracket: case tkPeriod: case tkCaret:
        return true;
    default:
        return false;
    }
}

TStringPiece* CopyStringPieces(const TStringPiece* source)
{
    TStringPiece* first = nullptr;
    TStringPiece** tail = &first;
    for (; source; source = source->Next) {
        *tail = new TStringPiece{source->Text, nullptr};
        tail = &(*tail)->Next;
    }
    return first;
}

// What folding does to a lone constant leaf: an INTEGER constant whose
// bits 8 to 15 are clear (0..255) becomes a BYTE.
void FoldConstantLeaf(TExprNode* leaf)
{
    if (leaf->Value.Kind == ckInteger && leaf->ExprType && leaf->ExprType->Kind == tyInteger &&
        (leaf->Value.IntValue & 0xFF00) == 0)
        leaf->ExprType = Work.ByteType;
}

void ParseSignedInteger(TExprNode*& slot)
{
    const bool negate = Work.Token == tkMinus;
    NextToken();
    if (Work.Token != tkInteger)
        CompileError(ErrNotBuiltYet);
    MakeIntegerConst(slot, Work.TokenInt);
    if (negate)
        slot->Value.IntValue = NegWrap(slot->Value.IntValue);
    NextToken();
}

void ParseConstantName(TExprNode*& slot)
{
    TSymbol* symbol = LookupIdentifier(KindsFactor);
    if (!symbol)
        CompileError(41);
    if (symbol->Kind != skConstant)
        CompileError(ErrNotBuiltYet);
    NextToken();
    ConstLeafFromSymbol(slot, symbol);
}

} // namespace

void MakeCharConst(TExprNode*& slot, TByte code)
{
    NewConstLeaf(slot, ckChar, Work.CharType)->Value.Ord = code;
}

void ConstLeafFromSymbol(TExprNode*& slot, const TSymbol* symbol)
{
    const bool isString = symbol->SymType && symbol->SymType->Kind == tyString;
    TExprNode* leaf = NewConstLeaf(slot, isString ? ckString : symbol->Value.Kind, symbol->SymType);
    if (isString)
        leaf->Value.Pieces = CopyStringPieces(symbol->Value.Pieces);
    else
        leaf->Value = symbol->Value;
}

void ParseExpression(TExprNode*& slot)
{
    slot = nullptr;
    switch (Work.Token) {
    case tkInteger:
        MakeIntegerConst(slot, Work.TokenInt);
        NextToken();
        break;
    case tkPlus:
    case tkMinus:
        ParseSignedInteger(slot);
        break;
    case tkChar:
        MakeCharConst(slot, static_cast<TByte>(Work.TokenChar));
        NextToken();
        break;
    case tkIdentifier:
        ParseConstantName(slot);
        break;
    default:
        CompileError(ErrNotBuiltYet);
    }
    if (IsOperatorToken(Work.Token)) {
        DisposeExpression(slot);
        CompileError(ErrNotBuiltYet);
    }
    FoldConstantLeaf(slot);
}
