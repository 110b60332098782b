/*
 * Builds the compiler's starting vocabulary: the keyword tables and, at scope level 0, the
 * standard types, their names, the constants, the devices and the standard routines.
 * DeclarePredefined runs these steps in a fixed order: it forgets the old scope tables, creates
 * the shared type descriptors in Work, and then declares the symbols that point at them. Most
 * symbols go through Declare into the level-0 tree. The program symbol is made outside any tree,
 * and the STACK constant goes into the current scope's tree.
 */
#include "predefined.h"

#include <array>
#include <initializer_list>

#include "symbols.h"
#include "workdef.h"

namespace {

// ------------------------------------------------------------ reserved words

// The reserved words by token code, grouped by length, alphabetical within one.
constexpr std::array<std::string_view, LastKeywordToken - FirstKeywordToken + 1> ReservedWords = {
    "DO", "IF", "IN", "OF", "OR", "TO",
    "AND", "DIV", "END", "FOR", "MOD", "NIL", "NOT", "SHL", "SHR", "VAR", "XOR",
    "CASE", "ELSE", "THEN", "TYPE", "UNIT", "USES", "WITH",
    "ARRAY", "BEGIN", "CONST", "UNTIL", "WHILE",
    "DOWNTO", "NEXTOF", "RECORD", "REPEAT",
    "FORWARD", "PROGRAM",
    "ABSOLUTE", "EXTERNAL", "FUNCTION",
    "INTERFACE", "INTERRUPT", "PROCEDURE",
    "IMPLEMENTATION",
};

// The token code just before the first word of each length 2..15.
constexpr std::array<TByte, 14> FirstWordOfLength = {30, 36, 47, 54, 59, 63, 65, 68, 71, 71, 71, 71, 71, 72};

// ------------------------------------------------------------------- types

TTypeDesc* NewType(TTypeKind kind, std::int32_t size)
{
    // The descriptor comes from NewTypeDesc, and only Kind and Size are filled here; callers set
    // any base, index or field links themselves.
    TTypeDesc* desc = nullptr;
    NewTypeDesc(desc);
    desc->Kind = kind;
    desc->Size = size;
    return desc;
}

// The index type of a string or byte array: a one-byte BYTE subrange 0..high.
TTypeDesc* NewByteIndex(std::int32_t high)
{
    TTypeDesc* index = NewType(tySubrange, 1);
    index->BaseType = Work.ByteType;
    index->Low.Kind = ckInteger;
    index->Low.IntValue = 0;
    index->High.Kind = ckInteger;
    index->High.IntValue = high;
    return index;
}

// The index runs 0..maxLength, so it has maxLength+1 positions, matching the size: 255 gives a
// 256-byte type indexed 0..255.
TTypeDesc* NewStringType(std::int32_t maxLength)
{
    TTypeDesc* desc = NewType(tyString, maxLength + 1);
    desc->BaseType = Work.CharType;
    // NewByteIndex reads Work.ByteType, so ByteType must already exist when a string type is made.
    desc->IndexType = NewByteIndex(maxLength);
    return desc;
}

// One field of a predefined record: its name, its type, its byte offset from the record start and
// its size in bytes.
struct FieldEntry {
    std::string_view name;
    TTypeDesc* type;
    std::int32_t offset;
    std::int32_t size;
};

// A record whose fields form a list down Right (the same as Next): a valid
// field tree whose root is the first field.
TTypeDesc* NewRecordType(std::int32_t size, std::initializer_list<FieldEntry> fields)
{
    TTypeDesc* desc = NewType(tyRecord, size);
    TSymbol* last = nullptr;
    // Fields are linked in the order given, so the first entry becomes the root and each later one
    // hangs on Right of the one before.
    for (const FieldEntry& entry : fields) {
        TSymbol* field = nullptr;
        NewSymbol(field);
        field->Name = entry.name;
        field->Kind = skField;
        field->SymType = entry.type;
        field->Level = entry.offset;
        field->Offset = entry.size;
        if (last == nullptr)
            desc->FirstField = field;
        else
            last->Next = last->Right = field;
        last = field;
    }
    // BaseSymbol and FirstField name the same first field.
    desc->BaseSymbol = desc->FirstField;
    return desc;
}

// ----------------------------------------------------------------- symbols

TSymbol* Declare(std::string_view name, TSymbolKind kind, TTypeDesc* type)
{
    // Always enters the symbol in the level-0 tree, SymbolTrees[0], whatever ScopeLevel is at the
    // time.
    TSymbol* symbol = nullptr;
    NewSymbol(symbol);
    symbol->Name = name;
    symbol->Kind = kind;
    symbol->SymType = type;
    InsertSymbol(Work.SymbolTrees[0], symbol);
    return symbol;
}

void DeclareConstant(std::string_view name, TTypeDesc* type, const TConstValue& value)
{
    Declare(name, skConstant, type)->Value = value;
}

TConstValue BooleanValue(TByte ord)
{
    TConstValue value;
    value.Kind = ckBoolean;
    value.Ord = ord;
    return value;
}

// The 48-bit real nearest to pi, exponent byte first, then the mantissa from
// its least significant byte.
TConstValue PiValue()
{
    TConstValue value;
    value.Kind = ckReal;
    value.RealValue = {0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49};
    return value;
}

// ------------------------------------------------------- standard routines

enum class Pass { Value, Var };

struct ParamEntry {
    Pass pass;
    TTypeDesc* type;    // nil: any type
};

TSymbol* NewParameter(const ParamEntry& entry)
{
    TSymbol* param = nullptr;
    NewSymbol(param);
    param->Kind = skParameter;
    // SubCode 1 marks a VAR parameter and 0 a value parameter; parameter symbols get no name and
    // are entered in no tree.
    param->SubCode = entry.pass == Pass::Var ? 1 : 0;
    param->SymType = entry.type;
    return param;
}

// A nullptr result, as for ABS, SUCC, PRED and SQRT, leaves the result type open. Flag is 1 for
// routines that do input or output.
void DeclareRoutine(std::string_view name, TStdRoutine number, TSymbolKind kind, TTypeDesc* result,
                    bool inputOutput, std::initializer_list<ParamEntry> params)
{
    TSymbol* routine = Declare(name, kind, result);
    routine->SubCode = number;
    routine->Flag = inputOutput ? 1 : 0;
    routine->Level = 0;
    routine->State = rsNormal;
    // link always points at the slot that the next parameter fills, so the Params list keeps the
    // order in which parameters are listed.
    TSymbol** link = &routine->Params;
    for (const ParamEntry& entry : params) {
        *link = NewParameter(entry);
        link = &(*link)->Next;
    }
}

void DeclareProcedure(std::string_view name, TStdRoutine number, bool inputOutput,
                      std::initializer_list<ParamEntry> params = {})
{
    DeclareRoutine(name, number, skProcedure, nullptr, inputOutput, params);
}

void DeclareFunction(std::string_view name, TStdRoutine number, TTypeDesc* result, bool inputOutput,
                     std::initializer_list<ParamEntry> params = {})
{
    DeclareRoutine(name, number, skFunction, result, inputOutput, params);
}

// Named flags for the inputOutput argument, so each routine line below reads as IO or NoIO.
constexpr bool IO = true;
constexpr bool NoIO = false;

} // namespace

void InitKeywords()
{
    // KeywordTable is indexed by token code, so a word's slot is its position in ReservedWords
    // plus FirstKeywordToken.
    for (int code = FirstKeywordToken; code <= LastKeywordToken; ++code)
        Work.KeywordTable[code] = ReservedWords[code - FirstKeywordToken];
    // Fills KeywordFirst for lengths 2 to 15. The words of one length have codes from that
    // length's entry plus one up to the next length's entry; for example, 36 − 30 = 6 two-letter
    // words. Lengths 10 to 13 all hold 71 because no word has those lengths.
    for (std::size_t length = 2; length <= 15; ++length)
        Work.KeywordFirst[length] = FirstWordOfLength[length - 2];
}

void DeclarePredefined()
{
    // The order matters: the tables are cleared first, and the types must exist before the names,
    // constants, devices and routines that refer to them.
    Work.ScopeLevel = 0;
    ClearScopeTables();
    CreateStandardTypes();
    DeclareStandardTypeNames();
    DeclareStandardConstants();
    DeclareDevices();
    DeclareStandardRoutines();
}

void ClearScopeTables()
{
    // Only the pointers are reset; the earlier trees and type lists are not freed.
    Work.SymbolTrees.fill(nullptr);
    Work.TypeLists.fill(nullptr);
}

void CreateStandardTypes()
{
    TWorkVars& w = Work;
    // CharType and ByteType come before the string types, because NewByteIndex and NewStringType
    // read them.
    w.CharType = NewType(tyChar, 1);
    w.ByteType = NewType(tyByte, 1);
    w.IntegerType = NewType(tyInteger, 2);
    // WordParamType is an INTEGER-kind descriptor of its own and is given no name in
    // DeclareStandardTypeNames.
    w.WordParamType = NewType(tyInteger, 2);
    w.WordType = NewType(tyWord, 2);
    w.LongintType = NewType(tyLongint, 4);
    w.AddressType = NewType(tyAddress, 4);
    w.RealType = NewType(tyReal, 6);
    w.BooleanType = NewType(tyBoolean, 1);
    w.PointerType = NewType(tyPointer, 4);
    w.StringType = NewStringType(255);
    w.String12Type = NewStringType(12);
    w.TextType = NewType(tyText, 532);
    w.TextType->BaseType = w.CharType;
    // Two 4-byte LONGINT fields at offsets 0 and 4 fill the 8-byte record.
    w.ChdevpType = NewRecordType(8, {
        {"OUTROU", w.LongintType, 0, 4},
        {"INPROU", w.LongintType, 4, 4},
    });
    // The six LONGINT fields take bytes 0..23, EXR takes 24..25 and CCR takes 26, so 27 bytes are
    // used in the 28-byte record.
    w.RegistersType = NewRecordType(28, {
        {"R5", w.LongintType, 0, 4},
        {"R4", w.LongintType, 4, 4},
        {"R3", w.LongintType, 8, 4},
        {"R2", w.LongintType, 12, 4},
        {"R1", w.LongintType, 16, 4},
        {"R0", w.LongintType, 20, 4},
        {"EXR", w.IntegerType, 24, 2},
        {"CCR", w.ByteType, 26, 1},
    });
    // NAME uses String12Type, whose size is 13 (12 + 1); at offset 10 it ends at byte 23 of the
    // 24-byte record.
    w.SearchRecType = NewRecordType(24, {
        {"ATTR", w.IntegerType, 0, 2},
        {"TIME", w.IntegerType, 2, 2},
        {"DATE", w.IntegerType, 4, 2},
        {"SIZE", w.LongintType, 6, 4},
        {"NAME", w.String12Type, 10, 13},
    });
    w.ByteArrayType = NewType(tyArray, 512);
    w.ByteArrayType->BaseType = w.ByteType;
    w.ByteArrayType->IndexType = NewByteIndex(255);
}

void DeclareStandardTypeNames()
{
    const TWorkVars& w = Work;
    // FILE and TEXT both name the same descriptor, so the two names give the same type.
    const std::pair<std::string_view, TTypeDesc*> names[] = {
        {"BYTE", w.ByteType}, {"CHAR", w.CharType}, {"INTEGER", w.IntegerType},
        {"WORD", w.WordType}, {"LONGINT", w.LongintType}, {"REAL", w.RealType},
        {"TEXT", w.TextType}, {"FILE", w.TextType}, {"CHDEVP", w.ChdevpType},
        {"BOOLEAN", w.BooleanType}, {"STRING", w.StringType}, {"REGISTERS", w.RegistersType},
        {"SEARCHREC", w.SearchRecType}, {"POINTER", w.PointerType},
    };
    for (const auto& [name, type] : names)
        Declare(name, skType, type);
}

void DeclareStandardConstants()
{
    // FALSE and TRUE are BOOLEAN constants with ordinals 0 and 1.
    DeclareConstant("FALSE", Work.BooleanType, BooleanValue(0));
    DeclareConstant("TRUE", Work.BooleanType, BooleanValue(1));
    DeclareConstant("PI", Work.RealType, PiValue());
    // DATE is declared as a named STRING variable whose Level is set to -1, not as a constant.
    Declare("DATE", skNamedVar, Work.StringType)->Level = -1;
}

void DeclareDevices()
{
    constexpr std::string_view devices[] = {
        "CON", "CON0", "CON1", "CON2", "CON3",
        "AUX", "AUX0", "AUX1", "AUX2", "AUX3", "AUX4", "AUX5", "AUX6", "AUX7",
        "LST", "LST0", "LST1", "LST2", "LST3",
        "KBD", "DBG", "ERRDV",
    };
    // Every device name is typed with the CHDEVP record.
    for (std::string_view device : devices)
        Declare(device, skDevice, Work.ChdevpType);
    Declare("IORESULT", skNamedVar, Work.IntegerType);
    Declare("DOSERROR", skNamedVar, Work.IntegerType);
}

void DeclareStandardRoutines()
{
    const TWorkVars& w = Work;
    // Parameter shapes shared by the routine lines below; an entry with a nullptr type accepts an
    // argument of any type.
    const ParamEntry anyValue{Pass::Value, nullptr};
    const ParamEntry anyVar{Pass::Var, nullptr};
    const ParamEntry byteValue{Pass::Value, w.ByteType};
    const ParamEntry charValue{Pass::Value, w.CharType};
    const ParamEntry integerValue{Pass::Value, w.IntegerType};
    const ParamEntry integerVar{Pass::Var, w.IntegerType};
    const ParamEntry longintVar{Pass::Var, w.LongintType};
    const ParamEntry realValue{Pass::Value, w.RealType};
    const ParamEntry stringValue{Pass::Value, w.StringType};
    const ParamEntry stringVar{Pass::Var, w.StringType};
    const ParamEntry pointerVar{Pass::Var, w.PointerType};
    const ParamEntry textVar{Pass::Var, w.TextType};
    const ParamEntry searchRecVar{Pass::Var, w.SearchRecType};
    const ParamEntry byteArrayVar{Pass::Var, w.ByteArrayType};

    DeclareFunction("ABS", stAbs, nullptr, NoIO, {anyValue});
    DeclareFunction("CHR", stChr, w.CharType, NoIO, {byteValue});
    DeclareFunction("LENGTH", stLength, w.ByteType, NoIO, {stringValue});
    DeclareFunction("ODD", stOdd, w.BooleanType, NoIO, {integerValue});
    DeclareFunction("UPCASE", stUpcase, w.CharType, NoIO, {charValue});
    DeclareProcedure("STR", stStr, NoIO, {anyValue, stringVar});
    // VAL takes a STRING value, a VAR argument of any type and an INTEGER VAR, in that order.
    DeclareProcedure("VAL", stVal, NoIO, {stringValue, anyVar, integerVar});
    DeclareFunction("ORD", stOrd, w.ByteType, NoIO, {charValue});
    DeclareFunction("SUCC", stSucc, nullptr, NoIO, {anyValue});
    DeclareFunction("PRED", stPred, nullptr, NoIO, {anyValue});
    DeclareFunction("TRUNC", stTrunc, w.IntegerType, NoIO, {realValue});
    DeclareProcedure("NEW", stNew, NoIO, {pointerVar});
    DeclareProcedure("DISPOSE", stDispose, NoIO, {pointerVar});
    DeclareProcedure("DELETE", stDelete, NoIO, {stringVar, integerValue, integerValue});
    DeclareFunction("COPY", stCopy, w.StringType, NoIO, {stringValue, integerValue, integerValue});
    DeclareFunction("POS", stPos, w.IntegerType, NoIO, {stringValue, stringValue});
    DeclareProcedure("EXIT", stExit, NoIO);
    DeclareFunction("READKEY", stReadKey, w.CharType, IO);
    // READ, READLN, WRITE and WRITELN are declared with no parameter list at all.
    DeclareProcedure("READ", stRead, IO);
    DeclareProcedure("READLN", stReadln, IO);
    DeclareProcedure("ASSIGN", stAssign, NoIO, {textVar, stringValue});
    DeclareProcedure("RESET", stReset, IO, {textVar});
    DeclareProcedure("REWRITE", stRewrite, IO, {textVar});
    DeclareProcedure("CLOSE", stClose, IO, {textVar});
    DeclareProcedure("ERASE", stErase, IO, {textVar});
    DeclareProcedure("APPEND", stAppend, IO, {textVar});
    DeclareFunction("EOF", stEof, w.BooleanType, IO, {textVar});
    DeclareProcedure("WRITE", stWrite, IO);
    DeclareProcedure("WRITELN", stWriteln, IO);
    DeclareFunction("SIZEOF", stSizeOf, w.IntegerType, NoIO, {anyValue});
    DeclareProcedure("FINDFIRST", stFindFirst, NoIO, {stringValue, integerValue, searchRecVar});
    DeclareProcedure("FINDNEXT", stFindNext, NoIO, {searchRecVar});
    DeclareProcedure("MKDIR", stMkDir, IO, {stringValue});
    DeclareProcedure("RMDIR", stRmDir, IO, {stringValue});
    DeclareProcedure("CHDIR", stChDir, IO, {stringValue});
    DeclareFunction("MAXAVAIL", stMaxAvail, w.IntegerType, NoIO);
    DeclareFunction("MEMAVAIL", stMemAvail, w.IntegerType, NoIO);
    DeclareFunction("SIN", stSin, w.RealType, NoIO, {anyValue});
    DeclareFunction("COS", stCos, w.RealType, NoIO, {anyValue});
    DeclareFunction("SQRT", stSqrt, nullptr, NoIO, {anyValue});
    DeclareProcedure("BLOCKREAD", stBlockRead, IO, {textVar, byteArrayVar, longintVar});
    DeclareProcedure("BLOCKWRITE", stBlockWrite, IO, {textVar, byteArrayVar, longintVar});
    DeclareFunction("FILESIZE", stFileSize, w.LongintType, IO, {textVar});
    DeclareProcedure("RENAME", stRename, NoIO, {textVar, stringValue});
    DeclareProcedure("GETFTIME", stGetFTime, NoIO, {textVar, longintVar});
    DeclareProcedure("SETFTIME", stSetFTime, NoIO, {textVar, longintVar});
}

void ClearModuleNames()
{
    Work.ProgramLabel.clear();
    Work.ProgramName.clear();
}

// Level is 1 and Offset is 0, and the symbol is not inserted in any tree; the caller keeps the
// pointer.
void NewProgramSymbol(TSymbol*& symbol, std::string_view label)
{
    NewSymbol(symbol);
    symbol->Name = label;
    symbol->Kind = skProcedure;
    symbol->Flag = 0;
    symbol->Level = 1;
    symbol->Offset = 0;
    symbol->State = rsNormal;
}

void DeclareStackConstant(std::int32_t value)
{
    TSymbol* symbol = nullptr;
    NewSymbol(symbol);
    symbol->Name = "STACK";
    symbol->Kind = skConstant;
    symbol->SymType = Work.LongintType;
    symbol->Value.Kind = ckInteger;
    symbol->Value.IntValue = value;
    // Unlike Declare, this inserts the symbol into CurrentScopeTree() rather than the level-0
    // tree.
    InsertSymbol(CurrentScopeTree(), symbol);
}
