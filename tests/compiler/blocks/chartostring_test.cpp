// A character stored into a string variable as length 1 and the character,
// one word: whatever line left the character in its register.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assignment.h"
#include "blocks_harness.h"
#include "designator.h"
#include "emitter.h"
#include "exprtree.h"
#include "vardecl.h"

namespace {

using Lines = std::vector<std::string>;

// S: STRING[5] at level 1 (offset -10); the lines after the first buffered
// ones when a CHAR in r0 that the given line left there is stored into S.
Lines StoreCharFromR0(const char* opcode, const char* operand1, const char* operand2)
{
    SourceSession session("VAR S: STRING[5];\r\nBEGIN S := S\r\nEND.\r\n");
    Lines lines;
    const int error = session.Run([&] {
        NextToken();
        std::int32_t counter = -4;
        ParseVarSection(counter, true);
        NextToken();
        TSymbol* s = LookupIdentifier(AnyKind);
        NextToken();
        TExprNode* target = nullptr;
        ParseDesignator(target, s, 0);
        EmitInstruction(opcode, operand1, operand2);
        TExprNode* source = nullptr;
        MakeRegisterLeaf(source, "r0", Work.CharType);
        CompileCharToString(target, source);
        lines = BufferedLines();
    });
    EXPECT_EQ(error, 0);
    return lines;
}

TEST(CharToString, StoresLengthAndCharacterFromAnyLoad)
{
    // A CHAR that a call left in r0 (UPCASE): the register is widened.
    EXPECT_EQ(StoreCharFromR0("bsr", "\\upcase", ""),
              (Lines{"|bsr|\\upcase|", "|extu.w|r0|", "|add.w|#256|r0", "|mov.w|r0|@(-10,fp)"}));
    // A byte load gets the word load of 256 before it.
    EXPECT_EQ(StoreCharFromR0("mov.b", "@(-1,fp)", "r0"),
              (Lines{"|mov.w|#256|r0", "|mov.b|@(-1,fp)|r0", "|mov.w|r0|@(-10,fp)"}));
    // A small word immediate takes the length into the immediate.
    EXPECT_EQ(StoreCharFromR0("mov.w", "#65", "r0"), (Lines{"|mov.w|#256+65|r0", "|mov.w|r0|@(-10,fp)"}));
}

}  // namespace
