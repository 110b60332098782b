/*
 * Parses type denoters into type descriptors, and the TYPE section that names them.
 * ParseTypeDenoter chooses the form by its first token: a type or constant name (STRING takes a
 * length, FILE a component), a subrange led by an integer, a pointer, an enumeration, an array or
 * a record. Each form builds its descriptor with NewTypeDesc and sets its kind, size and bounds. A
 * pointer to a name not yet declared puts a placeholder type symbol with SubCode 1 into the
 * current level's tree, and ParseTypeSection completes that same symbol when the name is declared.
 */
#include "typedenoter.h"

#include <cstdint>
#include <vector>

#include "arith32.h"
#include "errors.h"
#include "exprparser.h"
#include "exprtree.h"
#include "nesting.h"
#include "operands.h"
#include "recordtype.h"
#include "scanner.h"
#include "symbols.h"
#include "typerules.h"
#include "workdef.h"

namespace {

// The caller still sets the type or value and inserts the symbol into a tree.
void NewNamedSymbol(TSymbol*& symbol, TSymbolKind kind)
{
    NewSymbol(symbol);
    symbol->Name = Work.TokenName;
    symbol->DeclNumber = Work.SourceLineCount;
    symbol->Kind = kind;
}

// Subrange from its low bound; the current token should be "..".
void ParseSubrange(const TConstValue& low, TTypeDesc* lowType, TTypeDesc*& out)
{
    NewTypeDesc(out);
    out->Kind = tySubrange;
    // Every subrange takes 2 bytes here, whatever its base type.
    out->Size = 2;
    out->BaseType = lowType;
    out->Low = low;
    Expect(tkDotDot, ecDotDotNeeded);
    NextToken();
    TConstValue high;
    TTypeDesc* highType = nullptr;
    ParseConstExpression(high, highType);
    if (!TypesCompatible(out->BaseType, highType))
        CompileError(ecTypeMismatch);
    // Bounds are compared as ordinals, so 5..5 (one value) passes and 5..4 is an error.
    if (ConstOrdinal(low) > ConstOrdinal(high))
        CompileError(ecBoundsReversed);
    out->High = high;
}

// A subrange variable is a 2-byte signed integer: a bound it cannot hold
// would be stored cut to 16 bits and compared with the wrong sign.
void RequireIntegerBounds(const TTypeDesc* subrange)
{
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
    TypeValues(subrange, lowest, highest);
    if (ConstOrdinal(subrange->Low) < lowest || ConstOrdinal(subrange->High) > highest)
        CompileError(ecConstantOutOfRange);
}

// The forward target of ^name: a type name placeholder of type POINTER until
// a TYPE declaration of this level completes it.
TSymbol* NewForwardTarget()
{
    TSymbol* target = nullptr;
    NewNamedSymbol(target, skType);
    // SubCode 1 marks the placeholder; ParseTypeSection accepts a later declaration of this name
    // only while it is set.
    target->SubCode = 1;
    target->SymType = Work.PointerType;
    InsertNewSymbol(CurrentScopeTree(), target);
    return target;
}

void ParsePointerType(TTypeDesc*& out)
{
    NextToken();
    Expect(tkIdentifier, ecUndefinedIdentifier);
    NewTypeDesc(out);
    out->Kind = tyPointer;
    out->Size = 4;
    // Only type names are looked up; an unknown name gets a placeholder, so ^T may come before T's
    // declaration in the same level.
    TSymbol* target = LookupIdentifier(KindsTypeName);
    out->BaseSymbol = target ? target : NewForwardTarget();
    NextToken();
}

constexpr int MaxEnumMembers = 256;

void ParseEnumeration(TTypeDesc*& out)
{
    NewTypeDesc(out);
    out->Kind = tyEnum;
    out->Size = 1;
    TSymbol* previous = nullptr;
    int count = 0;
    do {
        NextToken();
        Expect(tkIdentifier, ecUndefinedIdentifier);
        // The count is tested before the member is made, so only a 257th identifier fails and the
        // ordinals 0..255 fit the one-byte size.
        if (count == MaxEnumMembers)
            CompileError(ecConstantOutOfRange);
        TSymbol* member = nullptr;
        NewNamedSymbol(member, skConstant);
        member->SymType = out;
        member->Value.Kind = ckInteger;
        member->Value.IntValue = count++;
        // Members are chained newest first and BaseSymbol keeps the last one: (A,B,C) gives C(2)
        // -> B(1) -> A(0).
        member->Next = previous;
        InsertNewSymbol(CurrentScopeTree(), member);
        previous = member;
        NextToken();
    } while (Work.Token == tkComma);
    Expect(tkRParen, ecRightParenNeeded);
    out->BaseSymbol = previous;
    NextToken();
}

// A string's length byte can count at most 255 characters.
constexpr std::int32_t MaxStringLength = 255;

// After the type name STRING: the predefined STRING right before ";" or
// EXTERNAL, else "[n]".
void ParseStringLength(TTypeDesc*& out)
{
    // Returning leaves out as the predefined STRING's own descriptor, which ParseNamedType has
    // already set.
    if (Work.Token == tkSemicolon || Work.Token == tkExternal)
        return;
    Expect(tkLBracket, ecLeftBracketNeeded);
    NewTypeDesc(out);
    out->Kind = tyString;
    out->BaseType = Work.CharType;
    NextToken();
    TConstValue length;
    TTypeDesc* lengthType = nullptr;
    ParseConstExpression(length, lengthType);
    if (!TypesCompatible(Work.IntegerType, lengthType))
        CompileError(ecTypeMismatch);
    if (length.IntValue < 0 || length.IntValue > MaxStringLength)
        CompileError(ecConstantOutOfRange);
    TTypeDesc* index = nullptr;
    NewTypeDesc(index);
    // The index runs 0..n, and position 0 holds the length byte.
    index->Kind = tySubrange;
    index->Size = 1;
    index->BaseType = lengthType;
    index->Low.Kind = ckInteger;
    index->Low.IntValue = 0;
    index->High = length;
    out->IndexType = index;
    // STRING[80] takes 81 bytes: 80 characters and the length byte.
    out->Size = length.IntValue + 1;
    Expect(tkRBracket, ecRightBracketNeeded);
    NextToken();
}

bool IsFileComponentKind(TTypeKind kind)
{
    switch (kind) {
    case tyChar: case tyInteger: case tyByte: case tyBoolean: case tyLongint: case tyAddress:
    case tyReal: case tyRecord:
        return true;
    default:
        return false;
    }
}

TTypeDesc* ParseFileComponentName()
{
    TSymbol* name = LookupIdentifier(KindsTypeName);
    if (!name)
        CompileError(ecUndefinedIdentifier);
    TTypeDesc* type = name->SymType;
    if (!type || !IsFileComponentKind(type->Kind))
        CompileError(ecSimpleTypeNeeded);
    NextToken();
    // A FILE OF a CHAR type becomes the text file type itself.
    return type->Kind == tyChar ? Work.TextType : type;
}

// After the type name FILE: ";" (a file of bytes) or OF and the component.
void ParseFileComponent(TTypeDesc*& out)
{
    TTypeDesc* component = nullptr;
    if (Work.Token == tkSemicolon) {
        // FILE with nothing before ";" has byte components.
        component = Work.ByteType;
    } else if (Work.Token == tkOf) {
        NextToken();
        if (Work.Token == tkRecord)
            ParseRecordType(component);
        else if (Work.Token == tkIdentifier)
            component = ParseFileComponentName();
        else
            CompileError(ecSimpleTypeNeeded);
    } else {
        CompileError(ecOfNeeded);
    }
    // A text file reuses the shared TextType descriptor rather than a new one.
    if (component == Work.TextType) {
        out = Work.TextType;
        return;
    }
    NewTypeDesc(out);
    out->Kind = tyFileOf;
    // A typed file takes the same number of bytes as a text file, whatever its component.
    out->Size = Work.TextType->Size;
    out->BaseType = component;
}

void ParseNamedType(TTypeDesc*& out)
{
    TSymbol* name = LookupIdentifier(KindsTypeOrConstant);
    if (!name)
        CompileError(ecUndefinedIdentifier);
    NextToken();
    if (name->Kind == skConstant) {
        // A constant name is the low bound of a subrange such as LOW..10.
        ParseSubrange(name->Value, name->SymType, out);
        RequireIntegerBounds(out);
        return;
    }
    out = name->SymType;
    // STRING and FILE are recognised by the symbol's name, and the tokens after them supply the
    // length or the component.
    if (name->Name == "STRING")
        ParseStringLength(out);
    else if (name->Name == "FILE")
        ParseFileComponent(out);
}

void ParseLiteralSubrange(TTypeDesc*& out)
{
    TConstValue low;
    TTypeDesc* lowType = nullptr;
    ParseConstExpression(low, lowType);
    ParseSubrange(low, lowType, out);
    RequireIntegerBounds(out);
}

// A signed bound: the negation wraps at 32 bits as the target's would.
void Negate(TConstValue& value, bool negate)
{
    if (negate)
        value.IntValue = NegWrap(value.IntValue);
}

// One index type of an array: an enumeration or subrange type name, or a
// subrange whose low bound may carry a sign.
TTypeDesc* ParseIndexType()
{
    // A sign is read before either a name or an integer; in front of a type name it is an error.
    const bool sign = Work.Token == tkPlus || Work.Token == tkMinus;
    const bool negate = Work.Token == tkMinus;
    if (sign)
        NextToken();
    TTypeDesc* index = nullptr;
    if (Work.Token == tkIdentifier) {
        TSymbol* name = LookupIdentifier(KindsTypeOrConstant);
        if (!name)
            CompileError(ecUndefinedIdentifier);
        NextToken();
        if (name->Kind == skType) {
            if (sign)
                CompileError(ecSimpleTypeNeeded);
            // A type name index reuses the named descriptor, which must be an enumeration or a
            // subrange.
            index = name->SymType;
            if (!index || (index->Kind != tyEnum && index->Kind != tySubrange))
                CompileError(ecSimpleTypeNeeded);
            return index;
        }
        TConstValue low = name->Value;
        Negate(low, negate);
        // Index subranges are built without the RequireIntegerBounds check that named and literal
        // subranges get.
        ParseSubrange(low, name->SymType, index);
    } else if (Work.Token == tkInteger) {
        TConstValue low;
        TTypeDesc* lowType = nullptr;
        ParseConstExpression(low, lowType);
        Negate(low, negate);
        ParseSubrange(low, lowType, index);
    } else {
        CompileError(ecSimpleTypeNeeded);
    }
    return index;
}

// Elements of one-byte kinds and strings are packed; the others take an
// even number of bytes.
std::int32_t ArrayElementSize(const TTypeDesc* element)
{
    switch (element->Kind) {
    case tyChar: case tyByte: case tyBoolean: case tyEnum: case tyString:
        return element->Size;
    default:
        return AlignEven(element->Size);
    }
}

// (high - low + 1) * element size: at most 2^32 elements of at most 16 MiB
// each, so the product cannot leave 64 bits.
std::int32_t ArraySize(std::int32_t low, std::int32_t high, std::int32_t elementSize)
{
    // The count is worked in 64 bits: -32768..32767 gives 65536 elements.
    const std::int64_t count = std::int64_t{high} - low + 1;
    return TargetSize(count * elementSize);
}

void ParseArrayType(TTypeDesc*& out)
{
    NextToken();
    Expect(tkLBracket, ecLeftBracketNeeded);
    // Each index gets its own array descriptor, so ARRAY[A,B] OF T is an array over A of arrays
    // over B of T, linked through BaseType as they are parsed.
    std::vector<TTypeDesc*> dimensions;
    do {
        NextToken();
        TTypeDesc* index = ParseIndexType();
        TTypeDesc* array = nullptr;
        NewTypeDesc(array);
        array->Kind = tyArray;
        array->IndexType = index;
        if (!dimensions.empty())
            dimensions.back()->BaseType = array;
        dimensions.push_back(array);
    } while (Work.Token == tkComma);
    Expect(tkRBracket, ecRightBracketNeeded);
    NextToken();
    Expect(tkOf, ecOfNeeded);
    NextToken();
    TTypeDesc* element = nullptr;
    ParseTypeDenoter(element);
    std::int32_t running = ArrayElementSize(element);
    // Sizes go from the innermost dimension outwards: ARRAY[1..3, 0..9] OF CHAR gives 10 * 1 = 10
    // for the inner and 3 * 10 = 30 for the outer.
    for (auto it = dimensions.rbegin(); it != dimensions.rend(); ++it) {
        std::int32_t low = 0;
        std::int32_t high = 0;
        OrdinalBounds((*it)->IndexType, low, high);
        (*it)->Size = ArraySize(low, high, running);
        running = (*it)->Size;
    }
    // The innermost dimension gets the element type, and the outermost descriptor is the result.
    dimensions.back()->BaseType = element;
    out = dimensions.front();
}

} // namespace

std::int32_t TargetSize(std::int64_t bytes)
{
    // A negative size or one above TargetAddressSpace is out of range.
    if (bytes < 0 || bytes > TargetAddressSpace)
        CompileError(ecConstantOutOfRange);
    return static_cast<std::int32_t>(bytes);
}

void ParseConstExpression(TConstValue& value, TTypeDesc*& type)
{
    TExprNode* tree = nullptr;
    ParseExpression(tree);
    // Only a constant leaf is accepted, and any other tree is freed before the error.
    if (!IsConstLeaf(tree)) {
        DisposeExpression(tree);
        CompileError(ecIntegerOrRealConstantNeeded);
    }
    value = tree->Value;
    type = tree->ExprType;
    tree->Value.Pieces = nullptr;   // a string value's pieces go with the copy
    DisposeExpression(tree);
}

void ParseTypeDenoter(TTypeDesc*& out)
{
    // The guard tracks how deeply type denoters nest, since arrays, records and files parse their
    // parts through this function.
    const NestingGuard nesting(Work.TypeDenoterDepth);
    out = nullptr;
    switch (Work.Token) {
    case tkIdentifier: ParseNamedType(out); break;
    case tkInteger: ParseLiteralSubrange(out); break;
    case tkCaret: ParsePointerType(out); break;
    case tkLParen: ParseEnumeration(out); break;
    case tkArray: ParseArrayType(out); break;
    case tkRecord: ParseRecordType(out); break;
    default: CompileError(ecSimpleTypeNeeded);
    }
    // A form can end without a descriptor, for example a type name whose symbol has no SymType.
    if (!out)
        CompileError(ecSimpleExpressionNeeded);
}

void ParseTypeSection()
{
    Expect(tkIdentifier, ecInvalidCharacter);
    do {
        TSymbol* name = nullptr;
        // Only the current level is searched, so a name that an outer level declared may be
        // declared again here.
        FindSymbolInTree(CurrentScopeTree(), name, skType);
        if (name) {
            if (name->SubCode != 1)
                CompileError(ecDuplicateIdentifier);
        } else {
            NewNamedSymbol(name, skType);
            InsertNewSymbol(CurrentScopeTree(), name);
        }
        // Clearing SubCode completes a forward placeholder, so a second declaration of the name is
        // reported as a duplicate.
        name->SubCode = 0;
        NextToken();
        Expect(tkEqual, ecEqualsNeeded);
        NextToken();
        // The type goes straight into the symbol, so pointer descriptors that already point to
        // this symbol see it.
        ParseTypeDenoter(name->SymType);
        Expect(tkSemicolon, ecSemicolonNeeded);
        NextToken();
    } while (Work.Token == tkIdentifier);
}
