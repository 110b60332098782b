// A full buffer writes its oldest line out while the routine goes on: the
// ring of slots keeps the lines in order through every edit, placeholders
// and markers of the statement still being compiled never reach the file,
// and the labels that written lines name stay defined.

#include <string>

#include "../optimizer/buffer_lines.h"
#include "emit_fixture.h"
#include "branches.h"
#include "nops.h"
#include "run_helper.h"

namespace {

using SpillTest = BufferLinesFixture;

// Stores to distinct places, which no rule takes away.
std::string Stores(int first, int count)
{
    std::string lines;
    for (int i = first; i < first + count; ++i)
        lines += "|mov.w|r0|@V" + std::to_string(i) + "\n";
    return lines;
}

std::string WrittenStore(int i) { return "\tmov.w\tr0,@V" + std::to_string(i) + "\r\n"; }

TEST_F(SpillTest, LinesKeepTheirOrderThroughEditsOnceTheRingHasMoved)
{
    Fill(Stores(0, BufferCapacity));
    for (int i = 0; i < 10; ++i)
        Store("", "mov.w", "r0", "@W" + std::to_string(i));
    ASSERT_EQ(Work.LineCount, BufferCapacity);
    RemoveLine(BufferCapacity - 3);   // @W7
    InsertEmptyLine(0);
    Line(0).Opcode = "rts";
    DeleteLine(2);                    // @V11
    std::string expected = "|rts||\n|mov.w|r0|@V10\n";
    for (int i = 12; i < BufferCapacity; ++i)
        expected += "|mov.w|r0|@V" + std::to_string(i) + "\n";
    for (int i : {0, 1, 2, 3, 4, 5, 6, 8, 9})
        expected += "|mov.w|r0|@W" + std::to_string(i) + "\n";
    EXPECT_EQ(Buffered(), expected);
    EXPECT_TRUE(Line(Work.LineCount).Opcode.empty());

    std::string written;
    for (int i = 0; i < 10; ++i)
        written += WrittenStore(i);
    written += "\trts\r\n" + WrittenStore(10);
    for (int i = 12; i < BufferCapacity; ++i)
        written += WrittenStore(i);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 8, 9})
        written += "\tmov.w\tr0,@W" + std::to_string(i) + "\r\n";
    WriteAllLines();
    EXPECT_EQ(Output(), written);
}

TEST_F(SpillTest, PlaceholdersAndMarkersNeverReachTheFile)
{
    struct Case {
        const char* oldest;     // the line that spills
        const char* written;
        const char* marker;     // noted as spilled; empty when none
    } const cases[] = {
        {"@5|bcx|@5", "", "@5"},
        {"#6|bcx|#6", "", "#6"},
        {"@7|bcc|@7", "", "@7"},                     // a marker that branches to itself
        {"@8|mov.w|r0|r1", "\tmov.w\tr0,r1\r\n", "@8"},  // the line stays, its marker goes
        {"$9|nop||", "$9:\tnop\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldest);
        Fill(std::string(c.oldest) + "\n" + Stores(0, BufferCapacity - 1));
        AttachRawLine(Line(0).RawLines, "; raw");
        const std::size_t before = Output().size();
        Store("", "rts");
        EXPECT_EQ(Output().substr(before), std::string(c.written) + "; raw\r\n");
        EXPECT_EQ(Line(0).Operand2, "@V0");
        if (*c.marker != '\0') {
            EXPECT_TRUE(MarkerSpilled(c.marker));
        }
        WriteAllLines();
        ResetLabels();
    }
    EXPECT_FALSE(MarkerSpilled("@5"));    // forgotten at the flush
}

TEST_F(SpillTest, ASpilledRegisterSavePlaceholderResolvesOnlyWithoutACallSince)
{
    struct Case {
        const char* what;
        const char* later;      // a line after the placeholder
        int error;
    } const cases[] = {
        {"no call", "|add.w|r1|r0", -1},
        {"a call spilled", "|bsr|\\x", 951},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(std::string("@5|bcx|@5\n") + c.later + "\n" + Stores(0, BufferCapacity - 2));
        WriteOldestLine();
        WriteOldestLine();
        decltype(TAsmLine::Label) reg = "r2";   // the operand text type of the resolution
        const int count = Work.LineCount;
        EXPECT_EQ(ErrorOf([&] { ResolvePlaceholder("@5", reg, false); }), c.error);
        if (c.error < 0) {
            EXPECT_EQ(reg, "r2");
            EXPECT_EQ(Work.LineCount, count);
        }
        WriteAllLines();
        ResetLabels();
    }
}

TEST_F(SpillTest, ALabelThatAWrittenLineNamesStaysDefinedWhenItIsMerged)
{
    // "beq $7" leaves the buffer; then the nop that carries $7 goes and
    // $7's uses move to $8 (the buffered "beq $7" names $7 above it, so $8
    // survives): the written branch still needs $7.
    Fill("|beq|$7\n" + Stores(0, BufferCapacity - 4) + "|beq|$7\n$7|nop||\n$8|rts||\n|bra|$8\n");
    WriteOldestLine();
    RemoveNops();
    EXPECT_EQ(Line(Work.LineCount - 3).Operand1, "$8");
    WriteAllLines();
    const std::string out = Output();
    EXPECT_EQ(out.substr(0, 9), "\tbeq\t$7\r\n");
    EXPECT_NE(out.find("\tbeq\t$8\r\n$7:\r\n$8:\trts\r\n"), std::string::npos) << out.substr(out.size() - 200);
}

TEST_F(SpillTest, AMergedLabelStillOnABufferedLineGetsNoSecondDefinition)
{
    Fill("|bne|$7\n" + Stores(0, BufferCapacity - 3) + "$8|rts||\n$7|nop||\n");
    WriteOldestLine();
    RetargetLabel("$7", "$8");      // the label itself stays on its line
    WriteAllLines();
    const std::string out = Output();
    EXPECT_EQ(out.find("$7:\r\n"), std::string::npos);
    EXPECT_NE(out.find("$7:\tnop\r\n"), std::string::npos);
}

// Statements longer than the buffer compile and compute right.
TEST(SpillRun, StatementsLongerThanTheBuffer)
{
    std::string thenPart, loopBody;
    for (int i = 0; i < 700; ++i) {
        thenPart += "A := A + " + std::to_string(i % 7 + 1) + "; B := B XOR A;\r\n";
        loopBody += "C := C + " + std::to_string(i % 5 + 1) + ";\r\n";
    }
    long a = 0, b = 0, c = 0;
    for (int i = 0; i < 700; ++i) {
        a += i % 7 + 1;
        b ^= a;
        c += i % 5 + 1;
    }
    c *= 2;
    const std::string body = "A := 0; B := 0; C := 0; N := 0; S := 1;\r\n"
                             "IF S = 1 THEN BEGIN\r\n" + thenPart + "END ELSE A := 99;\r\n"
                             "WHILE N < 2 DO BEGIN\r\n" + loopBody + "N := N + 1 END;\r\n"
                             "IF S = 2 THEN BEGIN\r\n" + thenPart + "END ELSE S := 5;\r\n";
    const std::string as = std::to_string(static_cast<std::int16_t>(a));
    const std::string bs = std::to_string(static_cast<std::int16_t>(b));
    const std::string cs = std::to_string(static_cast<std::int16_t>(c));
    ExpectProgramValues("VAR A, B, C, N, S: INTEGER;", body,
                        {{"A", as.c_str()}, {"B", bs.c_str()}, {"C", cs.c_str()}, {"N", "2"}, {"S", "5"}});
}

// A value kept across a target whose calls fill the buffer: the save of
// its register is spilled undecided, written as a push, and the value comes
// back from the stack.  A BOOLEAN, a CHAR into a STRING element and a
// record copied from a pointer, each into an array element indexed by a sum
// of function results.
TEST(SpillRun, AValueKeptAcrossATargetLongerThanTheBuffer)
{
    const auto sum = [](int n) {
        std::string text = "F(1)";
        for (int i = 2; i <= n; ++i)
            text += "+F(" + std::to_string(i) + ")";
        return text;
    };
    const std::string function = "FUNCTION F(K: INTEGER): INTEGER; BEGIN F := 0 END;\r\n";
    struct Case {
        std::string declarations;
        std::string body;
        std::initializer_list<DumpedValue> values;
    };
    const Case cases[] = {
        {"VAR A: ARRAY[0..3] OF BOOLEAN; X, Y: INTEGER; B: BOOLEAN;\r\n" + function,
         "X := 5; Y := 3; A[0] := FALSE; A[" + sum(620) + "] := X > Y; B := A[0]",
         {{"B", "TRUE"}}},
        {"VAR SA: ARRAY[0..3] OF STRING[5]; C, D: CHAR; L: INTEGER;\r\n" + function,
         "C := 'Q'; SA[2] := 'abc'; SA[" + sum(720) + " + 2] := C; L := LENGTH(SA[2]); D := SA[2][1]",
         {{"L", "1"}, {"D", "'Q'"}}},
        {"TYPE R = RECORD A, B: INTEGER; S: STRING[3] END;\r\n"
         "VAR V: ARRAY[0..3] OF R; P: ^R; X, Y, L: INTEGER;\r\n" + function,
         "NEW(P); P^.A := 7; P^.B := -2; P^.S := 'xy'; V[" + sum(720) + " + 3] := P^;\r\n"
         "X := V[3].A; Y := V[3].B; L := LENGTH(V[3].S)",
         {{"X", "7"}, {"Y", "-2"}, {"L", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declarations);
        ExpectProgramValues(c.declarations, c.body, c.values);
    }
}

} // namespace
