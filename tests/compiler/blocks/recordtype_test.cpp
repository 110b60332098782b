// RECORD types: field offsets and sizes, variant parts and the errors of
// malformed field lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks_harness.h"
#include "typedenoter.h"

namespace {

// Parses "TYPE R = <denoter>;" and gives the error number, 0 for none.
int ParseRecord(SourceSession& session)
{
    return session.Run([] {
        NextToken();    // past TYPE
        ParseTypeSection();
    });
}

// Searches every scope level for a symbol among the type-name kinds and gives its type descriptor,
// or null when no such name exists.
const TTypeDesc* RecordNamed(std::string_view name)
{
    const TSymbol* symbol = LookupScopeLevels(KindsTypeName, name);
    return symbol ? symbol->SymType : nullptr;
}

// The field of that name anywhere in the record's field tree.
const TSymbol* FieldNamed(const TTypeDesc* record, std::string_view name)
{
    // The fields sit in a binary search tree rooted at BaseSymbol and ordered by CompareNames. A
    // negative order goes left, a positive one goes right, and stepping off a leaf gives null.
    // Fields of every alternative share this tree, so variant fields are found the same way as
    // fixed ones.
    const TSymbol* node = record->BaseSymbol;
    while (node) {
        const int order = CompareNames(name, node->Name.view());
        if (order == 0)
            return node;
        node = order < 0 ? node->Left : node->Right;
    }
    return nullptr;
}

// One expected field: its name, its byte offset from the start of the record, and its size in
// bytes.
struct FieldAt {
    const char* name;
    int offset;
    int size;
};

// A denoter, the total size its record must have, and the fields to check. PrintTo names a failing
// case by its denoter text.
struct LayoutCase {
    const char* denoter;
    int size;
    std::vector<FieldAt> fields;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.denoter; }
};

class RecordLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RecordLayout, PlacesEveryFieldAndSizesTheRecord)
{
    const LayoutCase& c = GetParam();
    // The denoter becomes the type of R, and BEGIN follows so the type section has a token after
    // the declaration.
    SourceSession session(std::string("TYPE R = ") + c.denoter + "; BEGIN");
    ASSERT_EQ(ParseRecord(session), 0);
    const TTypeDesc* record = RecordNamed("R");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Kind, tyRecord);
    EXPECT_EQ(record->Size, c.size);
    // Only the listed fields are checked, so a case with an empty list checks the size alone.
    for (const FieldAt& f : c.fields) {
        const TSymbol* field = FieldNamed(record, f.name);
        ASSERT_NE(field, nullptr) << f.name;
        EXPECT_EQ(field->Kind, skField) << f.name;
        EXPECT_EQ(field->Level, f.offset) << f.name;
        EXPECT_EQ(field->Offset, f.size) << f.name;
    }
}

// Traced from the third case: A takes byte 0, B moves up to offset 2, S follows at 4 for 3 bytes,
// and C takes byte 7, so the size is 8. A lone BYTE field still gives a record of 2, while a
// record of empty alternatives gives 0. In the tagged case every alternative starts at offset 2,
// and the larger one (L, C) ends at 7, so the record is 8.
INSTANTIATE_TEST_SUITE_P(
    Blocks, RecordLayout,
    ::testing::Values(
        LayoutCase{"RECORD X, Y: INTEGER END", 4, {{"X", 0, 2}, {"Y", 2, 2}}},
        LayoutCase{"RECORD B: BYTE END", 2, {{"B", 0, 1}}},
        LayoutCase{"RECORD A: BYTE; B: INTEGER; S: STRING[2]; C: BYTE END", 8,
                   {{"A", 0, 1}, {"B", 2, 2}, {"S", 4, 3}, {"C", 7, 1}}},
        LayoutCase{"RECORD C: CHAR; S: STRING[3]; R: REAL END", 12, {{"C", 0, 1}, {"S", 1, 4}, {"R", 6, 6}}},
        LayoutCase{"RECORD A: BYTE; P: RECORD Q: BYTE END; Z: BYTE END", 6,
                   {{"A", 0, 1}, {"P", 2, 2}, {"Z", 4, 1}}},
        // tagged: the alternatives start after the fixed part, tag included
        LayoutCase{"RECORD A: BYTE; CASE T: BYTE OF 0: (I: INTEGER); 1: (L: LONGINT; C: CHAR) END", 8,
                   {{"A", 0, 1}, {"T", 1, 1}, {"I", 2, 2}, {"L", 2, 4}, {"C", 6, 1}}},
        // untagged, alternatives named by constants; the empty one counts 0
        LayoutCase{"RECORD N: INTEGER; CASE BOOLEAN OF FALSE: (); TRUE: (B: BYTE) END", 4,
                   {{"N", 0, 2}, {"B", 2, 1}}},
        LayoutCase{"RECORD CASE INTEGER OF 0: (); 1: () END", 0, {}},
        // a variant part inside an alternative starts after that
        // alternative's own fixed fields
        LayoutCase{"RECORD K: BYTE; CASE INTEGER OF "
                   "1: (A: INTEGER; CASE T: CHAR OF 0: (B: LONGINT); 1: (C: BYTE)); "
                   "2, 3: (D: REAL) END",
                   10, {{"K", 0, 1}, {"A", 2, 2}, {"T", 4, 1}, {"B", 6, 4}, {"C", 6, 1}, {"D", 2, 6}}},
        // a record may fill the address space exactly
        LayoutCase{"RECORD A: ARRAY [1..16777214] OF BYTE; B: INTEGER END", 16777216,
                   {{"A", 0, 16777214}, {"B", 16777214, 2}}}));

// The fixed list, from FirstField through Next, holds only A and the tag T. The fields of the
// alternatives stay with each alternative and are not on that list.
TEST(RecordType, AlternativesListTheirOwnFieldsAfterTheFixedPart)
{
    SourceSession session("TYPE R = RECORD A: BYTE; CASE T: BYTE OF 0: (I: INTEGER); 1: (); 2: (C: CHAR) END; BEGIN");
    ASSERT_EQ(ParseRecord(session), 0);
    const TTypeDesc* record = RecordNamed("R");
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->FirstField, nullptr);
    EXPECT_EQ(record->FirstField->Name, "A");
    ASSERT_NE(record->FirstField->Next, nullptr);
    EXPECT_EQ(record->FirstField->Next->Name, "T");
    EXPECT_EQ(record->FirstField->Next->Next, nullptr);
    std::vector<std::string> alternatives;
    // Alternatives are chained through BaseType in source order, and each one has kind tyVariant.
    for (const TTypeDesc* alt = record->Variants; alt; alt = alt->BaseType) {
        EXPECT_EQ(alt->Kind, tyVariant);
        // An empty alternative has no IndexType, so it is recorded as "()". Otherwise the name of
        // the first field in its IndexType's list is taken.
        alternatives.push_back(alt->IndexType ? alt->IndexType->FirstField->Name.str() : "()");
    }
    EXPECT_EQ(alternatives, (std::vector<std::string>{"I", "()", "C"}));
}

// A malformed denoter and the error number ParseRecord must give for it.
struct RecordErrorCase {
    const char* denoter;
    int error;
    friend void PrintTo(const RecordErrorCase& c, std::ostream* os) { *os << c.denoter; }
};

class RecordError : public ::testing::TestWithParam<RecordErrorCase> {};

TEST_P(RecordError, IsReported)
{
    const RecordErrorCase& c = GetParam();
    SourceSession session(std::string("TYPE R = ") + c.denoter + "; BEGIN");
    EXPECT_EQ(ParseRecord(session), c.error);
}

// In the first size case, A fills 16777214 bytes and B takes 16777214, so C starts at 16777216 and
// ends at 16777218. That is past the 16777216 that the fitting layout case reaches exactly. The
// last two cases show that a variant part counts toward the limit, just as the fixed part does.
INSTANTIATE_TEST_SUITE_P(
    Blocks, RecordError,
    ::testing::Values(RecordErrorCase{"RECORD X INTEGER END", 2},
                      RecordErrorCase{"RECORD CASE T: BYTE OF 0 (I: INTEGER) END", 2},
                      RecordErrorCase{"RECORD CASE T: BYTE OF 0: I: INTEGER) END", 4},
                      RecordErrorCase{"RECORD CASE T: BYTE OF 0: (I: INTEGER END", 5},
                      RecordErrorCase{"RECORD X: INTEGER Y: INTEGER END", 14},
                      RecordErrorCase{"RECORD X: INTEGER; 5 END", 14},
                      RecordErrorCase{"RECORD X: INTEGER", 14},
                      RecordErrorCase{"RECORD CASE T: BYTE 0: () END", 15},
                      RecordErrorCase{"RECORD END", 41},
                      RecordErrorCase{"RECORD CASE 5 OF 0: () END", 41},
                      RecordErrorCase{"RECORD CASE T: NOSUCHTYPE OF 0: () END", 41},
                      RecordErrorCase{"RECORD CASE T: 5 OF 0: () END", 41},
                      RecordErrorCase{"RECORD CASE NOSUCHTYPE OF 0: () END", 41},
                      RecordErrorCase{"RECORD CASE CHAR OF 'A': () END", 41},
                      RecordErrorCase{"RECORD X, X: INTEGER END", 43},
                      RecordErrorCase{"RECORD X: INTEGER; CASE X: BYTE OF 0: () END", 43},
                      RecordErrorCase{"RECORD CASE BYTE OF 0: (A: BYTE); 1: (A: CHAR) END", 43},
                      // records larger than the target's address space
                      RecordErrorCase{"RECORD A: ARRAY [1..16777214] OF BYTE; B: BYTE; C: INTEGER END", 45},
                      RecordErrorCase{"RECORD A, B: ARRAY [1..10000000] OF BYTE END", 45},
                      RecordErrorCase{"RECORD A, B, C: ARRAY [1..16000000] OF BYTE END", 45},
                      RecordErrorCase{"RECORD A: ARRAY [1..16777215] OF BYTE; CASE BYTE OF 0: (B: INTEGER) END", 45},
                      RecordErrorCase{"RECORD A: BYTE; CASE BYTE OF 0: (B: ARRAY [1..16777215] OF BYTE) END", 45}));

}  // namespace
