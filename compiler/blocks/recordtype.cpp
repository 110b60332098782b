#include "recordtype.h"

#include <string_view>

#include "arith32.h"
#include "errors.h"
#include "nesting.h"
#include "operands.h"
#include "scanner.h"
#include "symbols.h"
#include "typedenoter.h"
#include "workdef.h"

namespace {

// A field list being parsed and the offset it is laid out from.
struct TFieldListLayout {
    TTypeDesc* Record;
    std::int32_t Start;
};

void AppendField(TTypeDesc* record, TRecordContext& context, std::string_view name)
{
    TSymbol* field = nullptr;
    NewSymbol(field);
    field->Name = name;
    field->DeclNumber = Work.SourceLineCount;
    field->Kind = skField;
    InsertNewSymbol(context.FieldTree, field);
    TSymbol** end = &record->FirstField;
    while (*end)
        end = &(*end)->Next;
    *end = field;
}

// One-byte fields and strings are packed; every other field starts even.
bool PacksUnaligned(const TTypeDesc* type)
{
    return type->Size == 1 || type->Kind == tyString;
}

// Gives the fields still without a type this one and places them after
// the fields laid out before; a record that would reach beyond the
// target's address space is error 45 at the field that passes it.
void LayOutFields(const TFieldListLayout& list, TTypeDesc* type)
{
    std::int32_t running = list.Start;
    for (TSymbol* field = list.Record->FirstField; field; field = field->Next) {
        if (!field->SymType) {
            field->SymType = type;
            field->Level = PacksUnaligned(type) ? running : AlignEven(running);
            field->Offset = type->Size;
        }
        running = TargetSize(std::int64_t{field->Level} + field->Offset);
    }
}

std::int32_t FixedPartSize(const TTypeDesc* record)
{
    const TSymbol* first = record->FirstField;
    if (!first)
        return 0;
    const TSymbol* last = first;
    while (last->Next)
        last = last->Next;
    return AlignEven(SubWrap(AddWrap(last->Level, last->Offset), first->Level));
}

std::int32_t VariantsSize(const TTypeDesc* record)
{
    std::int32_t largest = 0;
    for (const TTypeDesc* alt = record->Variants; alt; alt = alt->BaseType)
        if (alt->IndexType && alt->IndexType->Size > largest)
            largest = alt->IndexType->Size;
    return AlignEven(largest);
}

// Names separated by ",", then ":" and their common type.
void ParseFieldGroup(const TFieldListLayout& list, TRecordContext& context)
{
    for (;;) {
        Expect(tkIdentifier, ecUndefinedIdentifier);
        AppendField(list.Record, context, Work.TokenName);
        NextToken();
        if (Work.Token != tkComma)
            break;
        NextToken();
    }
    Expect(tkColon, ecColonNeeded);
    NextToken();
    TTypeDesc* type = nullptr;
    ParseTypeDenoter(type);
    LayOutFields(list, type);
}

// After a field group or an alternative: ";" is read past; otherwise the
// list must end here.
void EndOfListItem()
{
    if (Work.Token == tkSemicolon)
        NextToken();
    else if (Work.Token != tkRParen && Work.Token != tkEnd)
        CompileError(ecEndOrSemicolonNeeded);
}

bool EndsFieldList(TToken token) { return token == tkRParen || token == tkEnd; }

// "label, label: (fields)"; the labels are checked as constants only.
void ParseAlternative(TTypeDesc*& alt, std::int32_t start, TRecordContext& context)
{
    TConstValue label;
    TTypeDesc* labelType = nullptr;
    ParseConstExpression(label, labelType);
    NewTypeDesc(alt);
    alt->Kind = tyVariant;
    while (Work.Token == tkComma) {
        NextToken();
        ParseConstExpression(label, labelType);
    }
    Expect(tkColon, ecColonNeeded);
    NextToken();
    Expect(tkLParen, ecLeftParenNeeded);
    NextToken();
    if (Work.Token != tkRParen)
        ParseFieldList(alt->IndexType, start, context);
    Expect(tkRParen, ecRightParenNeeded);
    NextToken();
}

} // namespace

void ParseRecordType(TTypeDesc*& out)
{
    NextToken();
    TRecordContext context;
    ParseFieldList(out, 0, context);
    Expect(tkEnd, ecEndOrSemicolonNeeded);
    NextToken();
}

void ParseFieldList(TTypeDesc*& out, std::int32_t start, TRecordContext& context)
{
    NewTypeDesc(out);
    TTypeDesc* record = out;
    // A record from the start, so that its fields are freed with it when an
    // error ends the list.
    record->Kind = tyRecord;
    if (Work.Token != tkIdentifier && Work.Token != tkCase)
        CompileError(ecUndefinedIdentifier);
    const TFieldListLayout list{record, start};
    while (Work.Token == tkIdentifier) {
        ParseFieldGroup(list, context);
        EndOfListItem();
        if (Work.Token != tkIdentifier && Work.Token != tkCase && !EndsFieldList(Work.Token))
            CompileError(ecEndOrSemicolonNeeded);
    }
    const std::int32_t outerStart = context.ListStart;
    context.ListStart = start;
    ParseVariantPart(record, context);
    context.ListStart = outerStart;
    record->Size = TargetSize(std::int64_t{FixedPartSize(record)} + VariantsSize(record));
    record->BaseSymbol = context.FieldTree;
}

void ParseVariantPart(TTypeDesc* record, TRecordContext& context)
{
    // A variant part nests field lists as a type denoter does.
    const NestingGuard nesting(Work.TypeDenoterDepth);
    if (Work.Token != tkCase)
        return;
    NextToken();
    Expect(tkIdentifier, ecUndefinedIdentifier);
    const String28 name = Work.TokenName;
    NextToken();
    if (Work.Token == tkColon) {
        AppendField(record, context, name);
        NextToken();
        Expect(tkIdentifier, ecUndefinedIdentifier);
        const TSymbol* tagType = LookupIdentifier(KindsTypeName);
        if (!tagType)
            CompileError(ecUndefinedIdentifier);
        LayOutFields(TFieldListLayout{record, context.ListStart}, tagType->SymType);
        NextToken();
    } else if (!LookupScopeLevels(KindsTypeName, name)) {
        CompileError(ecUndefinedIdentifier);
    }
    Expect(tkOf, ecOfNeeded);
    const std::int32_t altStart = TargetSize(std::int64_t{context.ListStart} + FixedPartSize(record));
    NextToken();
    TTypeDesc** end = &record->Variants;
    for (;;) {
        if (Work.Token != tkIdentifier && Work.Token != tkInteger)
            CompileError(ecUndefinedIdentifier);
        ParseAlternative(*end, altStart, context);
        end = &(*end)->BaseType;
        EndOfListItem();
        if (EndsFieldList(Work.Token))
            break;
    }
}
