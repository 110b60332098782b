// Reserved words and scope level 0: the predefined types, type names,
// constants, devices and standard routines, and the symbols the heading makes.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "driver.h"
#include "errors.h"
#include "message.h"
#include "predefined.h"
#include "scope.h"
#include "symbols.h"
#include "workdef.h"

namespace {

// The Work fields are reset before DeclarePredefined, so no file depth, output file, line count or
// WITH count carries over from another test. Each test therefore starts from a freshly built level
// 0.
class Predefined : public ::testing::Test {
protected:
    void SetUp() override
    {
        Work.FileDepth = -1;
        Work.OutputFile = nullptr;
        Work.LineCount = 0;
        Work.WithCount = 0;
        DeclarePredefined();
    }

    // ReleaseCompilation frees the trees and type lists that DeclarePredefined built, so the next
    // test's SetUp starts empty.
    void TearDown() override { ReleaseCompilation(); }

    // Level0 walks the level-0 binary tree, going left when CompareNames puts the name before the
    // node, and returns nullptr when the name is absent. The stop test compares Name directly,
    // while the direction comes from CompareNames, so the tree must be ordered by CompareNames for
    // a present name to be found.
    static const TSymbol* Level0(std::string_view name)
    {
        const TSymbol* node = Work.SymbolTrees[0];
        while (node != nullptr && node->Name != name)
            node = CompareNames(name, node->Name) < 0 ? node->Left : node->Right;
        return node;
    }
};

// Collect walks the tree in order (left subtree, node, right subtree), so the vector comes out in
// the tree's sort order. The tests here only count its entries.
void Collect(const TSymbol* node, std::vector<const TSymbol*>& all)
{
    if (node == nullptr)
        return;
    Collect(node->Left, all);
    all.push_back(node);
    Collect(node->Right, all);
}

std::vector<const TSymbol*> Level0Symbols()
{
    std::vector<const TSymbol*> all;
    Collect(Work.SymbolTrees[0], all);
    return all;
}

// The name a test uses for a predefined descriptor.
std::string TypeName(const TTypeDesc* type)
{
    // The keys are the descriptor pointers Work holds after the latest DeclarePredefined, so the
    // map is rebuilt on every call. nullptr prints as "-" and any other unknown descriptor as "?".
    // This lets a table tell an untyped result apart from a stray type.
    const std::map<const TTypeDesc*, std::string> names = {
        {nullptr, "-"},
        {Work.CharType, "CHAR"}, {Work.ByteType, "BYTE"}, {Work.IntegerType, "INTEGER"},
        {Work.WordParamType, "WORDPARAM"}, {Work.WordType, "WORD"}, {Work.LongintType, "LONGINT"},
        {Work.AddressType, "ADDRESS"}, {Work.RealType, "REAL"}, {Work.BooleanType, "BOOLEAN"},
        {Work.PointerType, "POINTER"}, {Work.StringType, "STRING"}, {Work.String12Type, "STRING12"},
        {Work.TextType, "TEXT"}, {Work.ChdevpType, "CHDEVP"}, {Work.RegistersType, "REGISTERS"},
        {Work.SearchRecType, "SEARCHREC"}, {Work.ByteArrayType, "BYTEARRAY"},
    };
    const auto found = names.find(type);
    return found == names.end() ? "?" : found->second;
}

// Only constants get a value text. Booleans show their ordinal and integers their value. Reals
// show their stored bytes, each as a space and two hex digits, so a table compares the exact
// representation rather than a rounded number. hex[4] holds the space, the two digits and the
// terminator.
std::string ValueText(const TSymbol& symbol)
{
    if (symbol.Kind != skConstant)
        return "";
    const TConstValue& v = symbol.Value;
    switch (v.Kind) {
    case ckBoolean:
        return "boolean " + std::to_string(v.Ord);
    case ckInteger:
        return "integer " + std::to_string(v.IntValue);
    case ckReal: {
        std::string text = "real";
        char hex[4];
        for (TByte b : v.RealValue) {
            std::snprintf(hex, sizeof hex, " %02X", b);
            text += hex;
        }
        return text;
    }
    default:
        return "other";
    }
}

// A routine's parameters as "VAR STRING, value any".
std::string ParamText(const TSymbol& routine)
{
    // Parameters are chained through Next. SubCode 1 marks a VAR parameter, and a null type prints
    // as "any". Each parameter is also checked, as it is listed, to be of kind skParameter and
    // nameless.
    std::string text;
    for (const TSymbol* p = routine.Params; p != nullptr; p = p->Next) {
        if (!text.empty())
            text += ", ";
        text += p->SubCode == 1 ? "VAR " : "value ";
        text += p->SymType == nullptr ? "any" : TypeName(p->SymType);
        EXPECT_EQ(p->Kind, skParameter);
        EXPECT_TRUE(p->Name.empty());
    }
    return text;
}

// InitKeywords fills KeywordTable indexed by token code, and the first loop checks a sample of
// codes against their words.
TEST_F(Predefined, KeywordTableFollowsTheTokenCodes)
{
    InitKeywords();
    const std::pair<int, std::string_view> words[] = {
        {tkDo, "DO"}, {tkTo, "TO"}, {tkAnd, "AND"}, {tkXor, "XOR"}, {tkCase, "CASE"},
        {tkWith, "WITH"}, {tkArray, "ARRAY"}, {tkWhile, "WHILE"}, {tkDownto, "DOWNTO"},
        {tkNextof, "NEXTOF"}, {tkRepeat, "REPEAT"}, {tkForward, "FORWARD"}, {tkProgram, "PROGRAM"},
        {tkAbsolute, "ABSOLUTE"}, {tkFunction, "FUNCTION"}, {tkInterface, "INTERFACE"},
        {tkProcedure, "PROCEDURE"}, {tkImplementation, "IMPLEMENTATION"},
    };
    for (const auto& [code, word] : words)
        EXPECT_EQ(Work.KeywordTable[code], word) << code;

    // The expected KeywordFirst entries for lengths 2 to 15 are pinned here. The loop below checks
    // what they mean: each entry is the table index just before the run of words of that length.
    const int first[] = {30, 36, 47, 54, 59, 63, 65, 68, 71, 71, 71, 71, 71, 72};
    for (int length = 2; length <= 15; ++length)
        EXPECT_EQ(Work.KeywordFirst[length], first[length - 2]) << length;

    // Every word lies after the entry of its length, the words of one length
    // are contiguous and alphabetical.
    for (int code = FirstKeywordToken; code <= LastKeywordToken; ++code) {
        const auto& word = Work.KeywordTable[code];
        const int length = static_cast<int>(word.size());
        EXPECT_GT(code, Work.KeywordFirst[length]) << word.str();
        // Each word is compared with every entry from KeywordFirst[length] + 1 up to itself. A
        // word of another length, or one out of alphabetical order anywhere in the run, therefore
        // fails.
        for (int before = Work.KeywordFirst[length] + 1; before < code; ++before) {
            EXPECT_EQ(Work.KeywordTable[before].size(), word.size());
            EXPECT_LT(CompareNames(Work.KeywordTable[before], word), 0);
        }
    }
}

// Every listed name must be a level-0 symbol of the given kind and type, with declaration number
// and offset 0. FILE shares TEXT's descriptor, and DATE alone has level -1. PI is checked byte for
// byte against its stored representation.
TEST_F(Predefined, Level0HoldsTheTypesConstantsDevicesAndVariables)
{
    struct Entry {
        std::string name;
        TSymbolKind kind;
        std::string type;
        std::string value;
        int level;
    };
    const std::vector<Entry> table = {
        {"BYTE", skType, "BYTE", "", 0},
        {"CHAR", skType, "CHAR", "", 0},
        {"INTEGER", skType, "INTEGER", "", 0},
        {"WORD", skType, "WORD", "", 0},
        {"LONGINT", skType, "LONGINT", "", 0},
        {"REAL", skType, "REAL", "", 0},
        {"TEXT", skType, "TEXT", "", 0},
        {"FILE", skType, "TEXT", "", 0},
        {"CHDEVP", skType, "CHDEVP", "", 0},
        {"BOOLEAN", skType, "BOOLEAN", "", 0},
        {"STRING", skType, "STRING", "", 0},
        {"REGISTERS", skType, "REGISTERS", "", 0},
        {"SEARCHREC", skType, "SEARCHREC", "", 0},
        {"POINTER", skType, "POINTER", "", 0},
        {"FALSE", skConstant, "BOOLEAN", "boolean 0", 0},
        {"TRUE", skConstant, "BOOLEAN", "boolean 1", 0},
        {"PI", skConstant, "REAL", "real 82 21 A2 DA 0F 49", 0},
        {"DATE", skNamedVar, "STRING", "", -1},
        {"IORESULT", skNamedVar, "INTEGER", "", 0},
        {"DOSERROR", skNamedVar, "INTEGER", "", 0},
    };
    for (const Entry& e : table) {
        const TSymbol* s = Level0(e.name);
        ASSERT_NE(s, nullptr) << e.name;
        EXPECT_EQ(s->Kind, e.kind) << e.name;
        EXPECT_EQ(TypeName(s->SymType), e.type) << e.name;
        EXPECT_EQ(ValueText(*s), e.value) << e.name;
        EXPECT_EQ(s->Level, e.level) << e.name;
        EXPECT_EQ(s->DeclNumber, 0) << e.name;
        EXPECT_EQ(s->Offset, 0) << e.name;
    }

    const std::string devices[] = {
        "CON", "CON0", "CON1", "CON2", "CON3", "AUX", "AUX0", "AUX1", "AUX2", "AUX3", "AUX4",
        "AUX5", "AUX6", "AUX7", "LST", "LST0", "LST1", "LST2", "LST3", "KBD", "DBG", "ERRDV",
    };
    for (const std::string& name : devices) {
        const TSymbol* s = Level0(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->Kind, skDevice) << name;
        EXPECT_EQ(TypeName(s->SymType), "CHDEVP") << name;
    }
    // The remaining 46 symbols are the standard routines the next test finds at level 0. So the
    // tree holds exactly 20 + 22 + 46 = 88 symbols, and any extra or missing one changes the
    // count.
    EXPECT_EQ(Level0Symbols().size(), table.size() + std::size(devices) + 46);
}

// SubCode carries the routine number, running from 1 to 47 with 18 absent between EXIT and
// READKEY. Flag is 1 exactly for the routines marked io. A result of "-" means a null SymType:
// untyped for functions such as ABS, SUCC and SQRT, and always null for procedures. READ, READLN,
// WRITE, WRITELN and EXIT have no parameter list.
TEST_F(Predefined, StandardRoutinesCarryNumberKindResultAndParameters)
{
    constexpr TSymbolKind P = skProcedure;
    constexpr TSymbolKind F = skFunction;
    struct Routine {
        std::string name;
        int number;
        TSymbolKind kind;
        std::string result;     // "-": untyped, or none for a procedure
        bool io;
        std::string params;
    };
    const Routine table[] = {
        {"ABS", 1, F, "-", false, "value any"},
        {"CHR", 2, F, "CHAR", false, "value BYTE"},
        {"LENGTH", 3, F, "BYTE", false, "value STRING"},
        {"ODD", 4, F, "BOOLEAN", false, "value INTEGER"},
        {"UPCASE", 5, F, "CHAR", false, "value CHAR"},
        {"STR", 6, P, "-", false, "value any, VAR STRING"},
        {"VAL", 7, P, "-", false, "value STRING, VAR any, VAR INTEGER"},
        {"ORD", 8, F, "BYTE", false, "value CHAR"},
        {"SUCC", 9, F, "-", false, "value any"},
        {"PRED", 10, F, "-", false, "value any"},
        {"TRUNC", 11, F, "INTEGER", false, "value REAL"},
        {"NEW", 12, P, "-", false, "VAR POINTER"},
        {"DISPOSE", 13, P, "-", false, "VAR POINTER"},
        {"DELETE", 14, P, "-", false, "VAR STRING, value INTEGER, value INTEGER"},
        {"COPY", 15, F, "STRING", false, "value STRING, value INTEGER, value INTEGER"},
        {"POS", 16, F, "INTEGER", false, "value STRING, value STRING"},
        {"EXIT", 17, P, "-", false, ""},
        {"READKEY", 19, F, "CHAR", true, ""},
        {"READ", 20, P, "-", true, ""},
        {"READLN", 21, P, "-", true, ""},
        {"ASSIGN", 22, P, "-", false, "VAR TEXT, value STRING"},
        {"RESET", 23, P, "-", true, "VAR TEXT"},
        {"REWRITE", 24, P, "-", true, "VAR TEXT"},
        {"CLOSE", 25, P, "-", true, "VAR TEXT"},
        {"ERASE", 26, P, "-", true, "VAR TEXT"},
        {"APPEND", 27, P, "-", true, "VAR TEXT"},
        {"EOF", 28, F, "BOOLEAN", true, "VAR TEXT"},
        {"WRITE", 29, P, "-", true, ""},
        {"WRITELN", 30, P, "-", true, ""},
        {"SIZEOF", 31, F, "INTEGER", false, "value any"},
        {"FINDFIRST", 32, P, "-", false, "value STRING, value INTEGER, VAR SEARCHREC"},
        {"FINDNEXT", 33, P, "-", false, "VAR SEARCHREC"},
        {"MKDIR", 34, P, "-", true, "value STRING"},
        {"RMDIR", 35, P, "-", true, "value STRING"},
        {"CHDIR", 36, P, "-", true, "value STRING"},
        {"MAXAVAIL", 37, F, "INTEGER", false, ""},
        {"MEMAVAIL", 38, F, "INTEGER", false, ""},
        {"SIN", 39, F, "REAL", false, "value any"},
        {"COS", 40, F, "REAL", false, "value any"},
        {"SQRT", 41, F, "-", false, "value any"},
        {"BLOCKREAD", 42, P, "-", true, "VAR TEXT, VAR BYTEARRAY, VAR LONGINT"},
        {"BLOCKWRITE", 43, P, "-", true, "VAR TEXT, VAR BYTEARRAY, VAR LONGINT"},
        {"FILESIZE", 44, F, "LONGINT", true, "VAR TEXT"},
        {"RENAME", 45, P, "-", false, "VAR TEXT, value STRING"},
        {"GETFTIME", 46, P, "-", false, "VAR TEXT, VAR LONGINT"},
        {"SETFTIME", 47, P, "-", false, "VAR TEXT, VAR LONGINT"},
    };
    for (const Routine& r : table) {
        const TSymbol* s = Level0(r.name);
        ASSERT_NE(s, nullptr) << r.name;
        EXPECT_EQ(s->Kind, r.kind) << r.name;
        EXPECT_EQ(s->SubCode, r.number) << r.name;
        EXPECT_EQ(TypeName(s->SymType), r.result) << r.name;
        EXPECT_EQ(s->Flag, r.io ? 1 : 0) << r.name;
        EXPECT_EQ(s->Level, 0) << r.name;
        EXPECT_EQ(s->State, rsNormal) << r.name;
        EXPECT_EQ(ParamText(*s), r.params) << r.name;
    }
    // Pins the table at 46 rows, so a dropped row cannot go unnoticed.
    EXPECT_EQ(std::size(table), 46u);
}

// WordParamType has INTEGER's kind and size but is a separate descriptor. The field sizes of
// REGISTERS add up to 27 and those of SEARCHREC to 23, one byte short of the 28 and 24 checked
// here. CHDEVP's two LONGINT fields fill its 8 bytes exactly.
TEST_F(Predefined, TypeDescriptorsHaveTheirKindsSizesAndParts)
{
    struct Shape {
        const TTypeDesc* type;
        TTypeKind kind;
        int size;
    };
    const Shape shapes[] = {
        {Work.CharType, tyChar, 1}, {Work.ByteType, tyByte, 1}, {Work.IntegerType, tyInteger, 2},
        {Work.WordParamType, tyInteger, 2}, {Work.WordType, tyWord, 2},
        {Work.LongintType, tyLongint, 4}, {Work.AddressType, tyAddress, 4},
        {Work.RealType, tyReal, 6}, {Work.BooleanType, tyBoolean, 1},
        {Work.PointerType, tyPointer, 4}, {Work.StringType, tyString, 256},
        {Work.String12Type, tyString, 13}, {Work.TextType, tyText, 532},
        {Work.ChdevpType, tyRecord, 8}, {Work.RegistersType, tyRecord, 28},
        {Work.SearchRecType, tyRecord, 24}, {Work.ByteArrayType, tyArray, 512},
    };
    for (const Shape& s : shapes) {
        ASSERT_NE(s.type, nullptr);
        EXPECT_EQ(s.type->Kind, s.kind) << TypeName(s.type);
        EXPECT_EQ(s.type->Size, s.size) << TypeName(s.type);
    }
    EXPECT_NE(Work.WordParamType, Work.IntegerType);
    EXPECT_EQ(Work.PointerType->BaseSymbol, nullptr);
    EXPECT_EQ(Work.TextType->BaseType, Work.CharType);
    EXPECT_EQ(Level0("FILE")->SymType, Level0("TEXT")->SymType);

    // STRING, STRING12 and BYTEARRAY share an index shape: a one-byte subrange of BYTE starting at
    // 0. Only the high bound differs.
    const std::pair<const TTypeDesc*, int> indexed[] = {
        {Work.StringType, 255}, {Work.String12Type, 12}, {Work.ByteArrayType, 255},
    };
    for (const auto& [type, high] : indexed) {
        const TTypeDesc* index = type->IndexType;
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(index->Kind, tySubrange);
        EXPECT_EQ(index->Size, 1);
        EXPECT_EQ(index->BaseType, Work.ByteType);
        EXPECT_EQ(index->Low.Kind, ckInteger);
        EXPECT_EQ(index->Low.IntValue, 0);
        EXPECT_EQ(index->High.IntValue, high);
    }
    EXPECT_EQ(Work.StringType->BaseType, Work.CharType);
    EXPECT_EQ(Work.ByteArrayType->BaseType, Work.ByteType);

    // Every descriptor, the three index subranges with them, is in level 0's list.
    int count = 0;
    for (const TTypeDesc* d = Work.TypeLists[0]; d != nullptr; d = d->Next)
        ++count;
    // The 17 named descriptors plus the 3 index subranges give the 20 counted. FILE adds none
    // because it reuses TEXT's descriptor.
    EXPECT_EQ(count, 20);
}

// For fields, Level holds the byte offset and Offset the field size; for example, CCR sits at 26
// with size 1. Offsets are running sums, so NAME starts at 10 after 2 + 2 + 2 + 4. Fields are
// chained by Next, with Right mirroring it and Left null, so the list doubles as a right-leaning
// tree. BaseSymbol and FirstField both point at the first field.
TEST_F(Predefined, RecordFieldsAreListsDownTheirRightLinks)
{
    struct Field {
        std::string name;
        std::string type;
        int offset;
        int size;
    };
    const std::pair<const TTypeDesc*, std::vector<Field>> records[] = {
        {Work.ChdevpType, {{"OUTROU", "LONGINT", 0, 4}, {"INPROU", "LONGINT", 4, 4}}},
        {Work.RegistersType, {{"R5", "LONGINT", 0, 4}, {"R4", "LONGINT", 4, 4}, {"R3", "LONGINT", 8, 4},
                              {"R2", "LONGINT", 12, 4}, {"R1", "LONGINT", 16, 4}, {"R0", "LONGINT", 20, 4},
                              {"EXR", "INTEGER", 24, 2}, {"CCR", "BYTE", 26, 1}}},
        {Work.SearchRecType, {{"ATTR", "INTEGER", 0, 2}, {"TIME", "INTEGER", 2, 2}, {"DATE", "INTEGER", 4, 2},
                              {"SIZE", "LONGINT", 6, 4}, {"NAME", "STRING12", 10, 13}}},
    };
    for (const auto& [record, fields] : records) {
        EXPECT_EQ(record->BaseSymbol, record->FirstField);
        const TSymbol* field = record->FirstField;
        for (const Field& f : fields) {
            ASSERT_NE(field, nullptr) << f.name;
            EXPECT_EQ(field->Name, f.name);
            EXPECT_EQ(field->Kind, skField) << f.name;
            EXPECT_EQ(TypeName(field->SymType), f.type) << f.name;
            EXPECT_EQ(field->Level, f.offset) << f.name;
            EXPECT_EQ(field->Offset, f.size) << f.name;
            EXPECT_EQ(field->Right, field->Next) << f.name;
            EXPECT_EQ(field->Left, nullptr) << f.name;
            field = field->Next;
        }
        EXPECT_EQ(field, nullptr);
    }
}

TEST_F(Predefined, EveryCompilationStartsWithTheSameLevel0)
{
    const std::size_t fresh = Level0Symbols().size();
    const TTypeDesc* firstInteger = Work.IntegerType;

    // The state is dirtied first: a symbol is added to level 0, and level 1 is opened with a
    // symbol hiding INTEGER and a type of its own. DeclarePredefined must then rebuild level 0
    // from scratch with new descriptors, detach every level above 0 and reset ScopeLevel.
    TSymbol* extra = nullptr;
    NewSymbol(extra);
    extra->Name = "0DEBUG";
    extra->Kind = skVariable;
    InsertSymbol(Work.SymbolTrees[0], extra);
    Work.ScopeLevel = 1;
    TSymbol* own = nullptr;
    NewSymbol(own);
    own->Name = "INTEGER";
    InsertSymbol(Work.SymbolTrees[1], own);     // hides the predefined type
    TTypeDesc* ownType = nullptr;
    NewTypeDesc(ownType);
    // The old trees and lists are saved before the redeclaration detaches them; otherwise nothing
    // would reach them to free them.
    const auto leftTrees = Work.SymbolTrees;
    const auto leftTypes = Work.TypeLists;

    DeclarePredefined();
    EXPECT_EQ(Work.ScopeLevel, 0);
    EXPECT_EQ(Level0Symbols().size(), fresh);
    EXPECT_EQ(Level0("0DEBUG"), nullptr);
    EXPECT_EQ(Work.SymbolTrees[1], nullptr);
    EXPECT_EQ(Work.TypeLists[1], nullptr);
    EXPECT_NE(Work.IntegerType, firstInteger);
    EXPECT_EQ(Level0("INTEGER")->SymType, Work.IntegerType);

    // The levels left over are freed as their own compilation would free them.
    ReleaseCompilation();
    // With the saved arrays back in place, TearDown's ReleaseCompilation frees the abandoned
    // state, including 0DEBUG, the hiding INTEGER and the level-1 type.
    Work.SymbolTrees = leftTrees;
    Work.TypeLists = leftTypes;
}

// Inserting WRITELN again at level 0 raises tokeninvalid and records a message. The rfind check
// with position 0 confirms the text begins with "Error:43  ", two spaces included.
TEST_F(Predefined, APredefinedNameCannotBeDeclaredAgainAtLevel0)
{
    MessageRecorder recorder;
    TSymbol* again = nullptr;
    NewSymbol(again);
    again->Name = "WRITELN";
    EXPECT_THROW(InsertSymbol(Work.SymbolTrees[0], again), tokeninvalid);
    FreeSymbolTree(again);  // refused, so still ours
    ASSERT_FALSE(recorder.messages().empty());
    EXPECT_EQ(recorder.messages().back().text.rfind("Error:43  ", 0), 0u);
}

// NewProgramSymbol builds a level-1 procedure symbol with the given name but puts it in no tree
// (InTree 0, level-1 tree still empty), which is why the test deletes it itself.
// DeclareStackConstant then places STACK in the tree of the current level, here 1, as a LONGINT
// integer constant.
TEST_F(Predefined, ProgramSymbolAndStackConstant)
{
    TSymbol* program = nullptr;
    NewProgramSymbol(program, "\\TEST");
    EXPECT_EQ(program->Name, "\\TEST");
    EXPECT_EQ(program->Kind, skProcedure);
    EXPECT_EQ(program->Flag, 0);
    EXPECT_EQ(program->Level, 1);
    EXPECT_EQ(program->Offset, 0);
    EXPECT_EQ(program->State, rsNormal);
    EXPECT_EQ(program->InTree, 0);
    EXPECT_EQ(Work.SymbolTrees[1], nullptr);

    Work.ScopeLevel = 1;
    DeclareStackConstant(0x00FFEF00);
    const TSymbol* stack = Work.SymbolTrees[1];
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->Name, "STACK");
    EXPECT_EQ(stack->Kind, skConstant);
    EXPECT_EQ(stack->SymType, Work.LongintType);
    EXPECT_EQ(stack->Value.Kind, ckInteger);
    EXPECT_EQ(stack->Value.IntValue, 0x00FFEF00);
    delete program;
}

TEST_F(Predefined, ClearModuleNamesEmptiesBothNames)
{
    // Both names are filled first, so empty results show the call cleared them rather than finding
    // them already empty.
    Work.ProgramLabel = "\\OLD";
    Work.ProgramName = "LCD";
    ClearModuleNames();
    EXPECT_TRUE(Work.ProgramLabel.empty());
    EXPECT_TRUE(Work.ProgramName.empty());
}

} // namespace
