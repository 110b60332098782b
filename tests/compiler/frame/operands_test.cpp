// Operand texts: immediates, registers, operand classes, displaced
// operands, stack adjustments, bit numbers and assembly names.

#include <string>

#include "emit_fixture.h"
#include "operands.h"

namespace {

using OperandsTest = EmitFixture;

// HexWord keeps only the low 16 bits as four hex digits, so -1 gives ffff and 0x12345 loses its
// top digit to give 2345. HexLong always writes eight zero-padded digits: 255 becomes 000000ff,
// and -2 becomes its two's complement fffffffe.
TEST_F(OperandsTest, HexTextsHaveFixedWidths)
{
    TOperandText text;
    HexWord(-1, text);
    EXPECT_EQ(text, "h'ffff");
    HexWord(0x12345, text);
    EXPECT_EQ(text, "h'2345");
    HexLong(255, text);
    EXPECT_EQ(text, "h'000000ff");
    HexLong(-2, text);
    EXPECT_EQ(text, "h'fffffffe");
    HexLong(0xFFE000, text);
    EXPECT_EQ(text, "h'00ffe000");
}

// Odd values step one further from zero, and even values stay as they are. INT_MAX is odd, and
// stepping up wraps it to INT_MIN in the expected values. INT_MIN + 1 steps down to INT_MIN, and
// INT_MIN itself is even, so it stays.
TEST_F(OperandsTest, AlignEvenMovesAwayFromZero)
{
    const int cases[][2] = {{0, 0}, {1, 2}, {3, 4}, {4, 4}, {-1, -2}, {-3, -4}, {-4, -4},
                              {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}, {INT_MIN + 1, INT_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(AlignEven(c[0]), c[1]) << c[0];
}

// A register name is "r" followed by the number. Only r0 through r5 count as work registers, so
// r6, fp and the empty text are all refused.
TEST_F(OperandsTest, RegistersByNameAndNumber)
{
    TOperandText text;
    RegisterName(3, text);
    EXPECT_EQ(text, "r3");
    EXPECT_EQ(RegisterNumber("r5"), 5);
    EXPECT_TRUE(IsWorkRegister("r0"));
    EXPECT_TRUE(IsWorkRegister("r5"));
    EXPECT_FALSE(IsWorkRegister("r6"));
    EXPECT_FALSE(IsWorkRegister("fp"));
    EXPECT_FALSE(IsWorkRegister(""));
}

TEST_F(OperandsTest, PointerSizeFollowsTheCpu)
{
    TOperandText opcode;
    PointerMoveOpcode(opcode);
    EXPECT_EQ(PointerSize(), 4);
    EXPECT_EQ(ParamOffset(), 8);
    EXPECT_EQ(opcode, "mov.l");
    Work.CpuIs300L = true;
    PointerMoveOpcode(opcode);
    EXPECT_EQ(PointerSize(), 2);
    EXPECT_EQ(ParamOffset(), 6);
    EXPECT_EQ(opcode, "mov.w");
}

// The cases cover each class. Bare sp is ocOther while fp is a register, and @-sp counts as
// memory. A displacement off fp is ocFrameDisp, but off any other register it is ocRegDisp. A hex
// address after @ is memory, and a dotted symbol name is ocOther.
TEST_F(OperandsTest, OperandKindReadsTheClassFromTheText)
{
    const struct {
        const char* text;
        TOperandClass kind;
    } cases[] = {
        {"sp", ocOther}, {"fp", ocRegister}, {"r6", ocRegister}, {"r2", ocRegister}, {"@sp", ocIndirect},
        {"@r2", ocIndirect}, {"@sp+", ocPostInc}, {"@r1+", ocPostInc}, {"@-sp", ocMemory},
        {"@(2,r3)", ocRegDisp}, {"@(-6,fp)", ocFrameDisp}, {"#h'10", ocImmediate}, {"@h'fff8", ocMemory},
        {"", ocOther}, {"COUNT.57", ocOther},
        // A register is any text within "r0|r1|r2|r3|r4|r5|r6|fp": the quick
        // answers for short texts must agree with that search.
        {"r7", ocOther}, {"fpx", ocOther}, {"r1|r3", ocOther}, {"f", ocRegister}, {"6", ocRegister},
        {"6|f", ocRegister}, {"|fp", ocRegister}, {"r6|fp", ocRegister}, {"r0|r1|r2|r3|r4|r5|r6|fp", ocRegister},
    };
    // "r1|r3" is refused because in the search text r1 is followed by "|r2", never by "|r3".
    for (const auto& c : cases)
        EXPECT_EQ(OperandKind(c.text), c.kind) << c.text;
}

// A partial match that breaks must not skip a real start. In "aaab" the first try at "aab" fails
// at the third character, and the match found begins at the second a. The empty part is found in
// any text, even an empty one, and a part longer than the text never is.
TEST(TextContains, FindsAPartAnywhereAfterFalseStarts)
{
    const struct {
        const char* text;
        const char* part;
        bool found;
    } cases[] = {
        {"@(-4,fp)", ",fp)", true}, {"@(-4,fp", ",fp)", false}, {"aaab", "aab", true},    {"abab", "abb", false},
        {"r0", "r0", true},         {"r", "r0", false},         {"", "", true},           {"x", "", true},
        {"", "x", false},           {"@r2+", "+", true},        {"db|dw|dl", "dl", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextContains(c.text, c.part), c.found) << c.text << " / " << c.part;
}

// A plain label gets "+n" appended even when n is negative, giving "label+-2". "@rN" becomes a
// register displacement with n as the whole displacement, even when n is 0. An existing
// displacement keeps its expression and gains "+n" inside the parentheses. The longest case, 40
// characters, still comes back whole.
TEST_F(OperandsTest, DisplaceOperandReachesFurtherBytes)
{
    const struct {
        const char* operand;
        int n;
        const char* result;
    } cases[] = {
        {"label", 6, "label+6"}, {"label", -2, "label+-2"}, {"@r2", 6, "@(6,r2)"}, {"@r4", 0, "@(0,r4)"},
        {"@(-4,fp)", 2, "@(-4+2,fp)"}, {"@(-4,fp)", -2, "@(-4+-2,fp)"}, {"@(A+4,r3)", 1, "@(A+4+1,r3)"},
        {"@(ABCDEFGHIJKLMNOPQRSTUVW.12345678,r3)", 4, "@(ABCDEFGHIJKLMNOPQRSTUVW.12345678+4,r3)"},
    };
    for (const auto& c : cases) {
        TOperandText result;
        DisplaceOperand(c.operand, c.n, result);
        EXPECT_EQ(result, c.result) << c.operand << " " << c.n;
    }
}

// Registers and immediates have no address to move, so both raise ecCannotDisplace. A 47-character
// label with "+2" appended would make 49 characters, and it is refused with ecTextWouldBeCut
// rather than returned shortened.
TEST_F(OperandsTest, DisplaceOperandRefusesRegistersImmediatesAndCutTexts)
{
    TOperandText result;
    EXPECT_EQ(ErrorOf([&] { DisplaceOperand("r4", 2, result); }), ecCannotDisplace);
    EXPECT_EQ(ErrorOf([&] { DisplaceOperand("#1", 2, result); }), ecCannotDisplace);
    EXPECT_EQ(ErrorOf([&] { DisplaceOperand(std::string(47, 'A'), 2, result); }), ecTextWouldBeCut);
}

// Only "@(number,fp)" with a plain signed decimal number is read. A sum such as -4+2, another
// register, an empty or non-numeric displacement, a missing parenthesis or a missing "@" all
// return false. d is compared only when the read succeeds.
TEST_F(OperandsTest, FrameDisplacementReadsOnlyADecimalFrameSlot)
{
    const struct {
        const char* operand;
        bool read;
        std::int64_t d;
    } cases[] = {
        {"@(-4,fp)", true, -4},   {"@(6,fp)", true, 6},  {"@(0,fp)", true, 0}, {"@(-32768,fp)", true, -32768},
        {"@(-4+2,fp)", false, 0}, {"@(4,r3)", false, 0}, {"@(,fp)", false, 0}, {"@(4,fp", false, 0},
        {"@fp", false, 0},        {"@(A,fp)", false, 0}, {"(4,fp)", false, 0},
    };
    for (const auto& c : cases) {
        std::int64_t d = 0;
        EXPECT_EQ(FrameDisplacement(c.operand, d), c.read) << c.operand;
        if (c.read) {
            EXPECT_EQ(d, c.d) << c.operand;
        }
    }
}

// The size comes from a ".b", ".w" or ".l" suffix as 1, 2 or 4. With no suffix, or an unknown one
// such as ".x", the size is 0 while the access size falls back to 4. The suffix is returned as
// written even when unknown, and a bare ".w" still counts.
TEST_F(OperandsTest, OpcodeSizesComeFromTheSuffix)
{
    const struct {
        const char* opcode;
        int size, access;
        const char* suffix;
    } cases[] = {
        {"mov.b", 1, 1, ".b"}, {"extu.w", 2, 2, ".w"}, {"divxu.l", 4, 4, ".l"}, {".w", 2, 2, ".w"},
        {"bset", 0, 4, ""},    {"lea", 0, 4, ""},      {"", 0, 4, ""},          {"mov.x", 0, 4, ".x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpcodeSize(c.opcode), c.size) << c.opcode;
        EXPECT_EQ(AccessSize(c.opcode), c.access) << c.opcode;
        EXPECT_EQ(OpcodeSuffix(c.opcode), c.suffix) << c.opcode;
    }
}

// Only the whole opcodes bsr and jsr are routine calls. trapa is a call or trap but not a routine
// call. The sized bsr.w matches neither, which shows the opcode is compared whole.
TEST_F(OperandsTest, CallsOfRoutinesAndTraps)
{
    const struct {
        const char* opcode;
        bool routine, callOrTrap;
    } cases[] = {
        {"bsr", true, true},   {"jsr", true, true},   {"trapa", false, true},  {"bra", false, false},
        {"jmp", false, false}, {"rts", false, false}, {"bsr.w", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsRoutineCallOpcode(c.opcode), c.routine) << c.opcode;
        EXPECT_EQ(IsCallOrTrapOpcode(c.opcode), c.callOrTrap) << c.opcode;
    }
}

// WriteAllLines runs before each case, so Buffered shows only the lines that case emits. Odd
// counts round up: reserving 3 emits subs #4, and releasing 5 releases 6 as adds #4 then adds #2.
// A release of 8 takes two adds #4 steps, while a count of 10 uses one sub.l or add.l.
TEST_F(OperandsTest, StackReserveAndReleaseInstructions)
{
    const struct {
        bool reserve;
        int n;
        const char* lines;
    } cases[] = {
        {true, 2, "|subs|#2|sp\n"},
        {true, 3, "|subs|#4|sp\n"},
        {true, 10, "|sub.l|#10|sp\n"},
        {true, 0, ""},  // "sub.l #0,sp" is dropped as it is emitted
        {false, 0, ""},
        {false, 2, "|adds|#2|sp\n"},
        {false, 4, "|adds|#4|sp\n"},
        {false, 5, "|adds|#4|sp\n|adds|#2|sp\n"},
        {false, 8, "|adds|#4|sp\n|adds|#4|sp\n"},
        {false, 10, "|add.l|#10|sp\n"},
    };
    for (const auto& c : cases) {
        WriteAllLines();
        c.reserve ? EmitStackReserve(c.n) : EmitStackRelease(c.n);
        EXPECT_EQ(Buffered(), c.lines) << (c.reserve ? "reserve " : "release ") << c.n;
    }
    // trapa takes #0 as its operand and leaves the second operand field empty.
    WriteAllLines();
    EmitTrap();
    EXPECT_EQ(Buffered(), "|trapa|#0|\n");
}

// The flag changes which values pass: with it set, 0x180 passes although it has two bits set,
// while 256 fails. Without it, 256 passes and 0 and 6 fail. For the bit number, 128 gives #7 and 8
// gives #3. 2048 is 2 to the 11th and also gives #3, which is 11 mod 8.
TEST_F(OperandsTest, PowersOfTwoAndBitNumbers)
{
    EXPECT_TRUE(IsPowerOfTwo(false, 256));
    EXPECT_FALSE(IsPowerOfTwo(true, 256));
    EXPECT_TRUE(IsPowerOfTwo(true, 0x180));
    EXPECT_FALSE(IsPowerOfTwo(false, 0));
    EXPECT_FALSE(IsPowerOfTwo(false, 6));
    EXPECT_EQ(Log2(1), 0);
    EXPECT_EQ(Log2(0x80000000u), 31);
    TOperandText text;
    BitNumberOperand(128, text);
    EXPECT_EQ(text, "#7");
    BitNumberOperand(8, text);
    EXPECT_EQ(text, "#3");
    BitNumberOperand(2048, text);
    EXPECT_EQ(text, "#3");
}

// At levels 0 and 1 the plain name is used. At level 2 ".DeclNumber" is appended, giving COUNT.57.
TEST_F(OperandsTest, SymbolAsmNameAddsTheDeclarationNumberBelowLevelOne)
{
    TSymbol symbol;
    symbol.Name = "COUNT";
    symbol.DeclNumber = 57;
    TOperandText name;
    for (const int level : {0, 1}) {
        symbol.Level = level;
        SymbolAsmName(&symbol, name);
        EXPECT_EQ(name, "COUNT");
    }
    symbol.Level = 2;
    SymbolAsmName(&symbol, name);
    EXPECT_EQ(name, "COUNT.57");
}

// Neither the 23-character name nor an 8-digit declaration number is shortened. The 32-character
// result is the name the displacement test reuses inside a register displacement.
TEST_F(OperandsTest, AnAssemblyNameIsKeptWhole)
{
    TSymbol symbol;
    symbol.Name = "ABCDEFGHIJKLMNOPQRSTUVW";   // 23 characters, all significant
    symbol.Level = 3;
    symbol.DeclNumber = 1234;
    TOperandText name;
    SymbolAsmName(&symbol, name);
    EXPECT_EQ(name, "ABCDEFGHIJKLMNOPQRSTUVW.1234");
    symbol.DeclNumber = 12345678;
    SymbolAsmName(&symbol, name);
    EXPECT_EQ(name, "ABCDEFGHIJKLMNOPQRSTUVW.12345678");
}

// A standard routine becomes a backslash plus its lowercase name, and the leaf's own Name is
// rewritten to lowercase. A call with GlobalCall 1 keeps its name, as do variables, even dotted
// ones or those numbered 0. A label with a negative number gets only a leading backslash. Any
// other case appends ".number", as in TABLE.3 and INNER.40.
TEST_F(OperandsTest, OperandSymbolNameOfLeaves)
{
    const struct {
        TOperandMode mode;
        TStdRoutine routine;
        TByte global;
        const char* name;
        std::int32_t decl;
        const char* text;
    } cases[] = {
        {omCall, stUpcase, 0, "UPCASE", 0, "\\upcase"},
        {omCall, stNone, 1, "EXTPROC", 12, "EXTPROC"},
        {omVariable, stNone, 0, "UNIT.VAR", 12, "UNIT.VAR"},
        {omVariable, stNone, 0, "GLOBAL", 0, "GLOBAL"},
        {omLabel, stNone, 0, "TABLE", -3, "\\TABLE"},
        {omLabel, stNone, 0, "TABLE", 3, "TABLE.3"},
        {omCall, stNone, 0, "INNER", 40, "INNER.40"},
    };
    for (const auto& c : cases) {
        TExprNode leaf;
        leaf.IsLeaf = 1;
        leaf.Mode = c.mode;
        leaf.StdRoutine = c.routine;
        leaf.GlobalCall = c.global;
        leaf.Name = c.name;
        leaf.DeclNumber = c.decl;
        TOperandText text;
        OperandSymbolName(&leaf, text);
        EXPECT_EQ(text, c.text) << c.name;
        if (c.routine != stNone) {
            EXPECT_EQ(leaf.Name, "upcase");
        }
    }
}

} // namespace
