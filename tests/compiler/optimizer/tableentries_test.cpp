// Retargeting jump-table entries: each item of a "dl" operand is compared
// whole, so labels of five characters and more are never matched by their
// last four.

#include <string>

#include "branches.h"
#include "buffer_lines.h"

namespace {

using TableEntriesTest = BufferLinesFixture;

struct EntryCase {
    const char* operand;
    const char* oldLabel;
    const char* newLabel;
    const char* after;
    bool changed;
};

TEST_F(TableEntriesTest, RewritesOnlyTheEntriesThatNameTheLabel)
{
    const EntryCase rows[] = {
        {"  $5", "$5", "$12", " $12", true},
        {"$2007", "$2007", "$31", " $31", true},
        {"$2007", "$2007", "$31000", "$31000", true},
        // the last four characters of the old label name other labels
        {"$12007", "$2007", "$31", "$12007", false},
        {"$20071", "$2007", "$31", "$20071", false},
        {"$1007,$11007, $7", "$1007", "$8", "  $8,$11007, $7", true},
        {"  $7,$1007,  $7", "$7", "$1234", "$1234,$1007,$1234", true},
        {" $17,$117,$1017", "$17", "$99", " $99,$117,$1017", true},
        // an offset entry only where the whole label follows "+"
        {"x+$5", "$5", "$12", "x+$12", true},
        {"x+$55", "$5", "$12", "x+$55", false},
        {"x+$55+$5", "$5", "$12", "x+$55+$12", true},
        {"program,\\ram", "$5", "$12", "program,\\ram", false},
    };
    for (const EntryCase& row : rows) {
        Fill(std::string("|dl|") + row.operand);
        EXPECT_EQ(RetargetTableEntries(row.oldLabel, row.newLabel), row.changed) << row.operand;
        EXPECT_EQ(Line(0).Operand1, row.after) << row.operand;
    }
}

TEST_F(TableEntriesTest, AnOperandThatWouldOverflowStaysAsItIs)
{
    const std::string full = "  $1,  $1,  $1,  $1,  $1,  $1,  $1,  $1,  $1,$7";   // 47 characters
    Fill("|dl|" + full);
    EXPECT_FALSE(RetargetTableEntries("$1", "$12345"));
    EXPECT_EQ(Line(0).Operand1, full);
}

} // namespace
