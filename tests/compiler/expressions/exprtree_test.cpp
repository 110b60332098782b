// Constant leaves, string constants in pieces and the disposal of trees.

#include <gtest/gtest.h>

#include "exprtree.h"
#include "workdef.h"

namespace {

class ExprTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Work.IntegerType = &integerType_;
        Work.LongintType = &longintType_;
        Work.BooleanType = &booleanType_;
        Work.RealType = &realType_;
    }

    static TStringPiece* Pieces(std::initializer_list<const char*> texts)
    {
        TStringPiece* first = nullptr;
        TStringPiece** end = &first;
        for (const char* text : texts) {
            *end = new TStringPiece;
            (*end)->Text = text;
            end = &(*end)->Next;
        }
        return first;
    }

    TTypeDesc integerType_, longintType_, booleanType_, realType_;
};

TEST_F(ExprTreeTest, IntegerConstantsAreIntegerUpTo65535AndDownToMinus32768)
{
    const struct {
        std::int32_t value;
        bool integer;
    } cases[] = {{65535, true}, {65536, false}, {-32768, true}, {-32769, false}, {0, true}};
    TExprNode* slot = nullptr;
    for (const auto& c : cases) {
        MakeIntegerConst(slot, c.value);
        EXPECT_TRUE(IsIntegerConst(slot));
        EXPECT_EQ(slot->Value.IntValue, c.value);
        EXPECT_EQ(slot->ExprType, c.integer ? Work.IntegerType : Work.LongintType) << c.value;
    }
    DisposeExpression(slot);
    EXPECT_EQ(slot, nullptr);
}

TEST_F(ExprTreeTest, BooleanAndRealConstants)
{
    TExprNode* slot = nullptr;
    MakeBooleanConst(slot, 1);
    EXPECT_TRUE(IsBooleanConst(slot));
    EXPECT_EQ(slot->Value.Ord, 1);
    EXPECT_EQ(slot->ExprType, Work.BooleanType);
    const TReal48 pi{0x82, 0xa2, 0xda, 0x0f, 0x49, 0x21};
    MakeRealConst(slot, pi);
    EXPECT_TRUE(IsConstLeaf(slot));
    EXPECT_FALSE(IsIntegerConst(slot));
    EXPECT_EQ(slot->Value.Kind, ckReal);
    EXPECT_EQ(slot->Value.RealValue, pi);
    EXPECT_EQ(slot->ExprType, Work.RealType);
    DisposeExpression(slot);
    EXPECT_FALSE(IsConstLeaf(nullptr));
}

TEST_F(ExprTreeTest, FlattenStringConstJoinsAndFreesThePieces)
{
    TStringPiece* pieces = Pieces({"ABCDEFGH", "IJ"});
    String255 text;
    FlattenStringConst(pieces, text);
    EXPECT_EQ(text, "ABCDEFGHIJ");
    EXPECT_EQ(pieces, nullptr);
    FlattenStringConst(pieces, text);
    EXPECT_TRUE(text.empty());
}

TEST_F(ExprTreeTest, DisposeExpressionFreesEverythingATreeOwns)
{
    // (string constant) + (variable with an offset and an indirection) with
    // a call leaf and a cast hanging below: whatever leaks shows in a
    // leak-checking build.
    TExprNode* root = nullptr;
    NewExprNode(root);
    root->Op = tkPlus;
    NewExprNode(root->Left);
    root->Left->IsLeaf = 1;
    root->Left->Value.Kind = ckString;
    root->Left->Value.Pieces = Pieces({"TEXT"});
    EXPECT_TRUE(IsStringConst(root->Left));
    NewExprNode(root->Right);
    TExprNode* variable = root->Right;
    variable->IsLeaf = 1;
    variable->Mode = omVariable;
    MakeIntegerConst(variable->Offset, 4);
    NewExprNode(variable->Indirect);
    variable->Indirect->IsLeaf = 1;
    variable->Indirect->Mode = omVariable;
    NewExprNode(variable->Indirect->Offset);
    TExprNode* call = variable->Indirect->Offset;
    call->IsLeaf = 1;
    call->Mode = omCall;
    MakeIntegerConst(call->Args, 1);
    MakeIntegerConst(call->Args->Next, 2);
    NewExprNode(call->Args->Next->Next);
    TExprNode* cast = call->Args->Next->Next;
    cast->IsLeaf = 1;
    cast->Mode = omTypeCast;
    MakeIntegerConst(cast->Inner, 3);
    DisposeExpression(root);
    EXPECT_EQ(root, nullptr);
    DisposeExpression(root);    // an empty slot is allowed
}

TEST_F(ExprTreeTest, DisposeNodeChainEmptiesTheList)
{
    TExprNode* args = nullptr;
    MakeIntegerConst(args, 1);
    MakeIntegerConst(args->Next, 2);
    DisposeNodeChain(args);
    EXPECT_EQ(args, nullptr);
    TStringPiece* pieces = Pieces({"A", "B"});
    DisposeStringPieces(pieces);
    EXPECT_EQ(pieces, nullptr);
}

} // namespace
