// The buffer editing behind the IF passes: markers resolved to the first
// real line with their labels handed on, gaps opened only where there is
// room, and prefix comparison that stops at the end of the first run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../blocks/blocks_harness.h"
#include "buffer.h"
#include "ifpasses.h"
#include "workdef.h"

namespace {

struct L {
    const char* label;
    const char* opcode;
    const char* operand1;
    const char* operand2;
};

void SetLines(const std::vector<L>& lines)
{
    Work.LineCount = 0;
    for (const L& l : lines) {
        TAsmLine& line = Line(Work.LineCount++);
        line.Label = l.label;
        line.Opcode = l.opcode;
        line.Operand1 = l.operand1;
        line.Operand2 = l.operand2;
        line.RawLines = nullptr;
    }
}

TEST(BufferEditing, MarkersResolveToTheFirstRealLineAndHandOnTheirLabels)
{
    SourceSession session("PROGRAM P; BEGIN END.");
    // A carrier nop before an unlabelled line gives it its label.
    SetLines({{"@5", "bcx", "@5", ""}, {"$7", "nop", "", ""}, {"", "mov.w", "#1", "r0"}});
    EXPECT_EQ(ResolveBranchMarker("@5"), 2);
    EXPECT_EQ(BufferedLines(), (std::vector<std::string>{"|nop||", "|nop||", "$7|mov.w|#1|r0"}));
    // Before a labelled line, the jumps to the carrier's label take the other one.
    SetLines({{"", "bra", "$7", ""}, {"@5", "bcx", "@5", ""}, {"$7", "nop", "", ""}, {"$9", "mov.w", "#1", "r0"}});
    EXPECT_EQ(ResolveBranchMarker("@5"), 3);
    EXPECT_EQ(Line(0).Operand1, "$9");
    EXPECT_TRUE(Line(2).Label.empty());
    // Before a placeholder the carrier keeps its label and is the result.
    SetLines({{"#4", "bcx", "#4", ""}, {"$7", "nop", "", ""}, {"@6", "bcx", "@6", ""}});
    EXPECT_EQ(ResolveBranchMarker("#4"), 1);
    EXPECT_EQ(Line(1).Label, "$7");
    // A marker at the end resolves past the last line.
    SetLines({{"", "mov.w", "#1", "r0"}, {"@5", "bcx", "@5", ""}});
    EXPECT_EQ(ResolveBranchMarker("@5"), 2);
    // A marker that is no longer buffered.
    EXPECT_EQ(session.Run([] { ResolveBranchMarker("@8"); }), ecMarkerGone);
}

TEST(BufferEditing, GapsNeedRoom)
{
    SourceSession session("PROGRAM P; BEGIN END.");
    SetLines({{"$1", "mov.w", "#1", "r0"}, {"", "rts", "", ""}});
    OpenBufferGap(0, 2);
    InsertBufferLine(0, "", "nop", "", "");
    InsertBufferLine(1, "", "mov.w", "r1", "#2");
    EXPECT_EQ(BufferedLines(), (std::vector<std::string>{"|nop||", "|mov.w|#2|r1", "$1|mov.w|#1|r0", "|rts||"}));
    DeleteBufferLine(2);
    EXPECT_EQ(Line(2).Label, "$1");  // a local label stays on its nop
    Work.LineCount = BufferCapacity;
    EXPECT_EQ(session.Run([] { OpenBufferGap(0, 1); }), ecBufferFullOnInsert);
    Work.LineCount = 0;
}

TEST(BufferEditing, CommonPrefixStopsBeforeTheEndOfTheFirstRun)
{
    SourceSession session("PROGRAM P; BEGIN END.");
    // THEN: two lines and its jump; ELSE: the same two lines and more.
    SetLines({{"", "mov.w", "#1", "r0"},
              {"", "mov.w", "r0", "@(-2,fp)"},
              {"", "mov.w", "#2", "r0"},
              {"", "bra", "$6", ""},
              {"$3", "nop", "", ""},
              {"", "mov.w", "#1", "r0"},
              {"", "mov.w", "r0", "@(-2,fp)"},
              {"", "mov.w", "#3", "r0"}});
    EXPECT_EQ(CommonPrefixLength(0, 5), 2);
    // The whole first run equals the start of the second: nothing is common.
    SetLines({{"", "mov.w", "#1", "r0"},
              {"", "mov.w", "r0", "@(-2,fp)"},
              {"", "bra", "$6", ""},
              {"$3", "nop", "", ""},
              {"", "mov.w", "#1", "r0"},
              {"", "mov.w", "r0", "@(-2,fp)"}});
    EXPECT_EQ(CommonPrefixLength(0, 4), 0);
    Work.LineCount = 0;
}

}  // namespace
