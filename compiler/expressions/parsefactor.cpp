// Factors: literals, constant names, parenthesised expressions, NIL, and
// the dispatch of identifiers to casts, constants, calls and designators.
#include "exprparser.h"

#include "designator.h"
#include "errors.h"
#include "exprtree.h"
#include "scanner.h"
#include "stdfunc.h"
#include "symbols.h"
#include "workdef.h"

namespace {


// Builds a new list with one new piece per source piece, in order; the tail pointer always points
// at the link still to be filled, so the first piece needs no special case and a null source gives
// a null list.
TStringPiece* CopyStringPieces(const TStringPiece* source)
{
    TStringPiece* first = nullptr;
    TStringPiece** tail = &first;
    for (; source; source = source->Next) {
        *tail = NewStringPiece(source->Text.view());
        tail = &(*tail)->Next;
    }
    return first;
}

// The string literal's pieces pass from the scanner to the leaf.
void MakeStringLeaf(TExprNode*& slot)
{
    // The scanner's list is handed to the leaf, and the scanner's pointer is cleared so the list
    // is referred to from the leaf alone.
    NewConstLeaf(slot, ckString, Work.StringType)->Value.Pieces = Work.TokenString;
    Work.TokenString = nullptr;
}

void MakeNilLeaf(TExprNode*& slot)
{
    // NIL is the integer constant 0, typed as a pointer.
    NewConstLeaf(slot, ckInteger, Work.PointerType)->Value.IntValue = 0;
}

void ParseParenthesised(TExprNode*& slot)
{
    NextToken();
    ParseExpression(slot);
    if (Work.Token != tkRParen)
        CompileError(ecRightParenNeeded);
    NextToken();
}

} // namespace

void MakeCharConst(TExprNode*& slot, TByte code)
{
    NewConstLeaf(slot, ckChar, Work.CharType)->Value.Ord = code;
}

// A string constant gets its own copy of the symbol's pieces, so the leaf and the symbol never
// share a list; every other kind takes the symbol's whole value.
void ConstLeafFromSymbol(TExprNode*& slot, const TSymbol* symbol)
{
    const bool isString = symbol->SymType && symbol->SymType->Kind == tyString;
    TExprNode* leaf = NewConstLeaf(slot, isString ? ckString : symbol->Value.Kind, symbol->SymType);
    if (isString)
        leaf->Value.Pieces = CopyStringPieces(symbol->Value.Pieces);
    else
        leaf->Value = symbol->Value;
}

// Identifiers, parentheses, set constructors and "@" read their own tokens and return; only the
// single-token literals reach the NextToken after the switch.
void ParseFactor(TExprNode*& slot)
{
    slot = nullptr;
    switch (Work.Token) {
    case tkIdentifier: {
        TSymbol* symbol = LookupIdentifier(KindsFactor);
        if (!symbol)
            CompileError(ecUndefinedIdentifier);
        // The name is consumed here, so ParseIdentifierFactor starts at the token after it.
        NextToken();
        ParseIdentifierFactor(slot, symbol);
        return;
    }
    case tkInteger: MakeIntegerConst(slot, Work.TokenInt); break;
    case tkChar: MakeCharConst(slot, static_cast<TByte>(Work.TokenChar)); break;
    case tkReal: MakeRealConst(slot, Work.TokenReal); break;
    case tkString: MakeStringLeaf(slot); break;
    case tkNil: MakeNilLeaf(slot); break;
    case tkLParen: ParseParenthesised(slot); return;
    case tkLBracket: ParseSetConstructor(slot); return;
    case tkAt: ParseAddressOf(slot); return;
    default: CompileError(ecUndefinedIdentifier);
    }
    NextToken();
}

void ParseIdentifierFactor(TExprNode*& slot, TSymbol* symbol)
{
    switch (symbol->Kind) {
    case skType: ParseTypeCast(symbol, slot); break;
    case skConstant: ConstLeafFromSymbol(slot, symbol); break;
    case skProcedure:
    case skFunction:
    case skInterruptProc: ParseRoutineCall(symbol, slot); break;
    default: ParseDesignator(slot, symbol, 0); break;
    }
}
