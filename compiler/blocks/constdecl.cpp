/*
 * Parses CONST sections and writes each typed constant's data straight into the code stream behind
 * its label. EmitTypedConstData picks an emitter by type kind, and arrays and records call it
 * again for each element or field. Work.OddAddress holds the data's parity: byte items flip it,
 * and word, long, real, array and record data first call FlushOddByte to write a zero pad byte.
 * Each emitter returns the bytes it wrote, pads included. The equ formatting at the end serves the
 * variable declarations as well.
 */
#include "constdecl.h"

#include <memory>
#include <string>

#include "buffer.h"
#include "constdata.h"
#include "emitter.h"
#include "errors.h"
#include "exprparser.h"
#include "exprtree.h"
#include "labels.h"
#include "operands.h"
#include "real48.h"
#include "scanner.h"
#include "symbols.h"
#include "typedenoter.h"
#include "typerules.h"
#include "workdef.h"

namespace {


void NewConstSymbol(TSymbol*& symbol, std::string_view name, std::int32_t declNumber, TSymbolKind kind)
{
    NewSymbol(symbol);
    symbol->Name = name;
    symbol->DeclNumber = declNumber;
    symbol->Kind = kind;
}

// A one-byte item: the data now ends at the other parity.
void EmitByteItem(int value)
{
    EmitInstruction("db", DataByte(value & 0xFF), "");
    Work.OddAddress = !Work.OddAddress;
}

// The count is 3 instead of 2 when FlushOddByte had to write a pad byte first.
std::int32_t EmitWordItem(std::int32_t value)
{
    TOperandText text;
    HexWord(value, text);
    const bool padded = FlushOddByte();
    EmitInstruction("dw", text.view(), "");
    return 2 + padded;
}

std::int32_t EmitLongItem(std::string_view operand)
{
    const bool padded = FlushOddByte();
    EmitInstruction("dl", operand, "");
    return 4 + padded;
}

std::int32_t EmitLongValue(std::int32_t value)
{
    TOperandText text;
    HexLong(value, text);
    return EmitLongItem(text.view());
}

// An ordinal constant, such as an INTEGER given for a REAL, is rounded by RoundToReal48 into the
// real value; when that fails the constant is out of range. The item takes six bytes plus any pad.
std::int32_t EmitRealItem(const TExprNode* leaf)
{
    TReal48 real = leaf->Value.RealValue;
    if (leaf->Value.Kind != ckReal && !RoundToReal48(ConstOrdinal(leaf->Value), real))
        CompileError(ecConstantOutOfRange);
    const bool padded = FlushOddByte();
    EmitRealData(real);
    return 6 + padded;
}

// The value of a typed constant as one leaf; error 44 for a value of
// another type, 25 for one that is not a leaf.
TExprNode* ParseConstValue(TTypeDesc* type)
{
    // Called with the first token of the value current; the tree is returned for the caller to
    // dispose.
    TExprNode* tree = nullptr;
    ParseExpression(tree);
    if (!CheckAssignCompatible(type, tree))
        CompileError(ecTypeMismatch);
    if (!tree->IsLeaf)
        CompileError(ecIntegerOrRealConstantNeeded);
    return tree;
}

bool IsAddressLeaf(const TExprNode* leaf)
{
    return leaf->AddressWanted && leaf->ExprType && leaf->ExprType->Kind == tyPointer;
}

// One leaf becomes one item: INTEGER a word, LONGINT and ADDRESS a long, REAL six bytes, and every
// other scalar kind (CHAR, BYTE, BOOLEAN, enumerations) a single byte that needs no pad.
std::int32_t EmitScalarConst(TTypeDesc* type)
{
    TExprNode* tree = ParseConstValue(type);
    const bool longKind = type->Kind == tyLongint || type->Kind == tyAddress;
    std::int32_t bytes = 0;
    // Only a long-sized type can hold an address, so a label leaf of pointer type becomes a "dl"
    // of the object's name; any other non-constant leaf is refused below.
    if (longKind && tree->Mode == omLabel && IsAddressLeaf(tree)) {
        String48 operand;
        AddressDataOperand(tree, operand);
        bytes = EmitLongItem(operand.view());
    } else {
        if (tree->Mode != omConstant)
            CompileError(ecIntegerOrRealConstantNeeded);
        switch (type->Kind) {
        case tyInteger: bytes = EmitWordItem(ConstOrdinal(tree->Value)); break;
        case tyLongint:
        case tyAddress: bytes = EmitLongValue(ConstOrdinal(tree->Value)); break;
        case tyReal: bytes = EmitRealItem(tree); break;
        default:
            // EmitByteItem keeps only the low 8 bits, so an ordinal of 300 would be written as 44.
            EmitByteItem(ConstOrdinal(tree->Value));
            bytes = 1;
        }
    }
    DisposeExpression(tree);
    return bytes;
}

// NIL, a POINTER constant, or the address of an object of the type
// pointed at.
bool IsPointerValue(const TTypeDesc* type, const TExprNode* value)
{
    // The generic pointer type, the type of NIL and POINTER values, matches any pointer type
    // without comparing base types.
    if (value->ExprType == Work.PointerType)
        return true;
    if (!IsAddressLeaf(value) || !type->BaseSymbol || !value->ExprType->BaseSymbol)
        return false;
    // The two types match when the base symbols of the target type and of the value's type name
    // the same type.
    return value->ExprType->BaseSymbol->SymType == type->BaseSymbol->SymType;
}

std::int32_t EmitPointerConst(TTypeDesc* type)
{
    TExprNode* tree = nullptr;
    ParseExpression(tree);
    // Pointer-ness is checked before assignment compatibility, so a non-pointer value reports the
    // pointer error rather than a type mismatch.
    if (!IsPointerValue(type, tree))
        CompileError(ecPointerNotAllowed);
    if (!CheckAssignCompatible(type, tree))
        CompileError(ecTypeMismatch);
    if (!tree->IsLeaf)
        CompileError(ecIntegerOrRealConstantNeeded);
    std::int32_t bytes = 0;
    // A constant leaf (NIL) is written as its value; an address leaf as its label or name.
    if (tree->Mode == omConstant) {
        bytes = EmitLongValue(tree->Value.IntValue);
    } else {
        String48 operand;
        AddressDataOperand(tree, operand);
        bytes = EmitLongItem(operand.view());
    }
    DisposeExpression(tree);
    return bytes;
}

std::int32_t EmitStringConst(TTypeDesc* type)
{
    TExprNode* tree = nullptr;
    ParseExpression(tree);
    if (!TypesCompatible(type, tree->ExprType))
        CompileError(ecStringExpressionNeeded);
    if (!IsConstLeaf(tree))
        CompileError(ecStringConstantNotAllowed);
    if (tree->Value.Kind != ckChar && tree->Value.Kind != ckString)
        CompileError(ecNeitherCharNorString);
    // The type's size includes the length byte, so n characters follow it: STRING[4] has size 5
    // and n = 4.
    const std::size_t n = static_cast<std::size_t>(type->Size - 1);
    std::string text = StringConstText(tree->Value, static_cast<int>(n));
    DisposeExpression(tree);
    const int length = static_cast<int>(text.size());
    // The text is cut to n characters, then padded with spaces to exactly n, while the length byte
    // keeps the real count.
    text.resize(n, ' ');
    EmitCountedData(length, text);
    // The item is n + 1 bytes, odd when n is even, and then the parity flips; no pad is written in
    // front, since string data is byte data.
    if (n % 2 == 0)
        Work.OddAddress = !Work.OddAddress;
    return type->Size;
}

std::int32_t EmitArrayConst(TTypeDesc* type)
{
    Expect(tkLParen, ecLeftParenNeeded);
    // The pad byte, if any, is counted in the total returned.
    std::int32_t bytes = FlushOddByte();
    std::int32_t low = 0;
    std::int32_t high = 0;
    OrdinalBounds(type->IndexType, low, high);
    // The index runs in 64 bits so that stepping past a high bound of 2147483647 cannot overflow.
    for (std::int64_t i = low; i <= high; ++i) {
        // Moves past the "(" before the first element and past each "," before the later ones.
        NextToken();
        bytes += EmitTypedConstData(type->BaseType);
        if (i != high)
            Expect(tkComma, ecCommaNeeded);
    }
    Expect(tkRParen, ecRightParenNeeded);
    NextToken();
    return bytes;
}

// The fields of the record's own list in order, each "NAME: value"; the
// data is then filled with zero bytes to the record's size, so that what
// follows sits where the type's layout puts it (the fields of a variant
// part have no data).
std::int32_t EmitRecordConst(TTypeDesc* type)
{
    Expect(tkLParen, ecLeftParenNeeded);
    // The pad is kept apart from bytes, so the zero fill below compares only the fields' data with
    // the record's size.
    const std::int32_t pad = FlushOddByte();
    std::int32_t bytes = 0;
    const TSymbol* field = type->FirstField;
    // With no fields the "(" is skipped here so that ")" can be checked.
    if (!field)
        NextToken();
    while (field) {
        NextToken();
        if (Work.Token != tkIdentifier || Work.TokenName != field->Name)
            CompileError(ecFieldOrderWrong);
        NextToken();
        Expect(tkColon, ecColonNeeded);
        NextToken();
        bytes += EmitTypedConstData(field->SymType);
        field = field->Next;
        // A ";" after the last field ends the loop with ";" still current, and the ")" check then
        // fails.
        if (Work.Token != tkSemicolon)
            break;
    }
    if (field)
        CompileError(ecSemicolonNeeded);
    Expect(tkRParen, ecRightParenNeeded);
    NextToken();
    // A record of size 6 whose fields wrote 3 bytes gets three zero bytes.
    for (; bytes < type->Size; ++bytes)
        EmitByteItem(0);
    return pad + bytes;
}

std::string Decimal(std::int32_t value) { return std::to_string(value); }

} // namespace

void ParseConstSection()
{
    // A section needs at least one declaration; the loop goes on while the token after a ";" is an
    // identifier.
    Expect(tkIdentifier, ecInvalidCharacter);
    do {
        const String28 name = Work.TokenName;
        // The current source line becomes the declaration number that TypedConstLabel puts into
        // NAME.number labels.
        const std::int32_t declNumber = Work.SourceLineCount;
        NextToken();
        if (Work.Token == tkEqual)
            ParseUntypedConst(name, declNumber);
        else if (Work.Token == tkColon)
            ParseTypedConst(name, declNumber);
        else
            CompileError(ecEqualsNeeded);
        Expect(tkSemicolon, ecSemicolonNeeded);
        NextToken();
    } while (Work.Token == tkIdentifier);
}

void ParseUntypedConst(std::string_view name, std::int32_t declNumber)
{
    NextToken();
    TSymbol* symbol = nullptr;
    NewConstSymbol(symbol, name, declNumber, skConstant);
    std::unique_ptr<TSymbol> owner(symbol);     // until a tree holds it
    // The owner frees the symbol if an error unwinds through this parse.
    ParseConstExpression(symbol->Value, symbol->SymType);
    if (symbol->Value.Kind == ckString) {
        // The string's pieces are freed before the error, which the owner does not reach.
        DisposeStringPieces(symbol->Value.Pieces);
        CompileError(ecStringConstantNotAllowed);
    }
    // Inserted only now: the value cannot name the constant itself.
    InsertSymbol(CurrentScopeTree(), symbol);
    owner.release();
}

void ParseTypedConst(std::string_view name, std::int32_t declNumber)
{
    TSymbol* symbol = nullptr;
    NewConstSymbol(symbol, name, declNumber, skTypedConst);
    std::unique_ptr<TSymbol> owner(symbol);     // until a tree holds it
    // Skips the ":" so that the type denoter is current.
    NextToken();
    ParseTypeDenoter(symbol->SymType);
    if (Work.Token == tkEqual) {
        if (Work.ScopeLevel == 1)
            symbol->DeclNumber = -symbol->DeclNumber;   // a global label
        // Unlike an untyped constant, the symbol is inserted before its data is parsed, so the
        // value may name the constant itself, for example as an address.
        InsertSymbol(CurrentScopeTree(), symbol);
        owner.release();
        TOperandText label;
        TypedConstLabel(symbol, label);
        // The main program's block already has the label "\" and its name.
        if (label == Work.ProgramLabel)
            CompileError(ecDuplicateIdentifier);
        NextToken();
        // The label is defined before the data so that it lands on the first data line.
        DefineLabel(true, label.view());
        EmitTypedConstData(symbol->SymType);
    } else if (Work.Token == tkSemicolon) {
        NextToken();
        // The form "NAME: type; EXTERNAL" declares a constant defined elsewhere, with no data.
        Expect(tkExternal, ecEqualsNeeded);
        // An external constant of the same name in the looked-up scope levels is a duplicate.
        if (LookupScopeLevels(KindsExternalConst, name))
            CompileError(ecDuplicateIdentifier);
        symbol->Kind = skExternalConst;
        InsertSymbol(CurrentScopeTree(), symbol);
        owner.release();
        NextToken();
    } else {
        CompileError(ecEqualsNeeded);
    }
}

std::int32_t EmitTypedConstData(TTypeDesc* type)
{
    switch (type->Kind) {
    case tyChar: case tyInteger: case tyByte: case tyBoolean: case tyLongint: case tyAddress:
    case tyReal: case tyEnum:
        return EmitScalarConst(type);
    case tyPointer: return EmitPointerConst(type);
    case tyString: return EmitStringConst(type);
    case tyArray: return EmitArrayConst(type);
    case tyRecord: return EmitRecordConst(type);
    default: CompileError(ecSemicolonNeeded);     // WORD, subranges and files take no data
    }
}

void TypedConstLabel(const TSymbol* symbol, TOperandText& label)
{
    if (symbol->DeclNumber < 0)
        label = "\\" + symbol->Name;
    else
        label = symbol->Name + "." + Decimal(symbol->DeclNumber);
}

void AddressDataOperand(TExprNode* leaf, String48& operand)
{
    TOperandText name;
    if (leaf->Mode == omLabel) {
        OperandSymbolName(leaf, name);
    } else {
        // A variable is reached by name only at level 1 of a program with
        // a {$M} stack, through its equate.
        if (leaf->Mode != omVariable || leaf->Level != 1 || Work.StackText.empty())
            CompileError(ecIntegerOrRealConstantNeeded);
        name = leaf->Name;
    }
    std::string text = name.str();
    // The offset comes from the pointer type's base symbol when that symbol is an integer
    // constant, and is 0 otherwise.
    const TSymbol* target = leaf->ExprType ? leaf->ExprType->BaseSymbol : nullptr;
    const std::int32_t offset =
        target && target->Kind == skConstant && target->Value.Kind == ckInteger ? target->Value.IntValue : 0;
    // Decimal writes the minus sign itself, so name X with offset -4 gives "X-4" and with offset 8
    // gives "X+8".
    if (offset > 0)
        text += "+" + Decimal(offset);
    else if (offset < 0)
        text += Decimal(offset);
    operand = text;
}

bool FlushOddByte()
{
    if (!Work.OddAddress)
        return false;
    if (Work.LineCount > 0) {
        PadOddAddress();
        return true;
    }
    // Nothing buffered to follow: the pad goes first and a pending label
    // waits for the data after it.
    const String32 pending = Work.PendingLabel;
    Work.PendingLabel.clear();
    EmitInstruction("db", "  0", "");
    Work.PendingLabel = pending;
    Work.OddAddress = false;
    return true;
}

void PadToOperandColumn(std::string_view text, String64& out)
{
    out = std::string(text) + (text.size() >= 1 && text.size() <= 7 ? "\t\t" : "\t");
}

// "LIMIT" with value 10 gives "LIMIT", two TABs, "equ", a TAB and "10".
void FormatEquLine(std::string_view name, std::int32_t value, String64& out)
{
    const TOperandText cut = name;
    String64 padded;
    PadToOperandColumn(cut.view(), padded);
    out = padded + "equ\t" + Decimal(value);
}

void EmitEquLine(std::string_view name, std::int32_t value)
{
    String64 line;
    FormatEquLine(name, value, line);
    EmitRawLine(line.view());
}
