#pragma once
// Trees for the folder tests, written as text: every operator node in
// parentheses, "(i + 7)", with "-" and "NOT " in front of an operand as
// pending flags (combined as the parser combines them).  Leaves:
//   integers 12, $FF (as the parser makes them: an unsigned literal of
//   0..255 is BYTE, -6 INTEGER, NOT 5 BYTE); reals 1.5, 1E3; 'A' (CHAR), 'AB' and '' (strings);
//   TRUE, FALSE; variables i j (INTEGER), b d (BYTE), w (WORD), l (LONGINT),
//   r t (REAL), s u (STRING), c (CHAR), p q z (BOOLEAN);
//   calls f (INTEGER) and g (BOOLEAN).
// Operator nodes get the type the parser gives them.  TreeText writes a
// tree back in the same form.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "expr_harness.h"
#include "exprtree.h"
#include "fold.h"
#include "foldrules.h"
#include "real48.h"
#include "typerules.h"
#include "workdef.h"

class TreeReader {
public:
    explicit TreeReader(std::string_view text) : text_(text) {}

    TExprNode* Read()
    {
        TExprNode* slot = nullptr;
        ReadInto(slot);
        return slot;
    }

private:
    void Skip()
    {
        while (pos_ < text_.size() && text_[pos_] == ' ')
            ++pos_;
    }

    bool Take(std::string_view word)
    {
        Skip();
        if (text_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }

    std::string Word()
    {
        Skip();
        const size_t start = pos_;
        while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    TToken Operator()
    {
        static const struct {
            const char* text;
            TToken op;
        } operators[] = {
            {"<>", tkNotEqual}, {"<=", tkLessEqual}, {">=", tkGreaterEqual}, {"+", tkPlus},
            {"-", tkMinus}, {"*", tkStar}, {"/", tkSlash}, {"=", tkEqual}, {"<", tkLess},
            {">", tkGreater}, {"DIV", tkDiv}, {"MOD", tkMod}, {"AND", tkAnd}, {"OR", tkOr},
            {"XOR", tkXor}, {"SHL", tkShl}, {"SHR", tkShr}, {"IN", tkIn}};
        for (const auto& entry : operators)
            if (Take(entry.text))
                return entry.op;
        ADD_FAILURE() << "no operator at " << pos_ << " in " << text_;
        return tkPlus;
    }

    static TExprNode* Variable(TTypeDesc* type, std::string_view name, TOperandMode mode = omVariable)
    {
        TExprNode* leaf = nullptr;
        NewExprNode(leaf);
        leaf->IsLeaf = 1;
        leaf->Mode = mode;
        leaf->ExprType = type;
        leaf->Name = name;
        leaf->Level = 1;
        // a frame offset of its own, so that two variables never compare equal
        if (mode == omVariable)
            MakeIntegerConst(leaf->Offset, -2 * name[0]);
        return leaf;
    }

    static TTypeDesc* VariableType(char name)
    {
        switch (name) {
        case 'i': case 'j': return Work.IntegerType;
        case 'b': case 'd': return Work.ByteType;
        case 'w': return Work.WordType;
        case 'l': return Work.LongintType;
        case 'r': case 't': return Work.RealType;
        case 's': case 'u': return Work.StringType;
        case 'c': return Work.CharType;
        default: return Work.BooleanType;
        }
    }

    void ReadString(TExprNode*& slot)
    {
        const size_t end = text_.find('\'', pos_);
        const std::string_view body = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (body.size() == 1) {
            NewConstLeaf(slot, ckChar, Work.CharType)->Value.Ord = static_cast<TByte>(body[0]);
            return;
        }
        TStringPiece** tail = &NewConstLeaf(slot, ckString, Work.StringType)->Value.Pieces;
        for (size_t i = 0; i < body.size(); i += 8) {
            *tail = NewStringPiece(body.substr(i, 8));
            tail = &(*tail)->Next;
        }
    }

    static TReal48 ReadReal(const std::string& number)
    {
        TReal48 real{};
        EXPECT_TRUE(DecimalToReal48(number, real)) << number;
        return real;
    }

    void ReadNumber(TExprNode*& slot)
    {
        const size_t start = pos_;
        const bool hex = text_[pos_] == '$';
        if (hex)
            ++pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
            ++pos_;
        const std::string number(text_.substr(start, pos_ - start));
        if (hex)
            MakeIntegerConst(slot, static_cast<std::int32_t>(std::strtoul(number.c_str() + 1, nullptr, 16)));
        else if (number.find_first_of(".E") != std::string::npos)
            MakeRealConst(slot, ReadReal(number));
        else
            MakeIntegerConst(slot, static_cast<std::int32_t>(std::strtoll(number.c_str(), nullptr, 10)));
        if (unsigned_)
            ApplyPendingUnary(slot);

    }

    void ReadInto(TExprNode*& slot)
    {
        Skip();
        if (Take("(")) {
            TExprNode* left = Read();
            const TToken op = Operator();
            TExprNode* right = Read();
            Take(")");
            const bool relation = (op >= tkEqual && op <= tkGreaterEqual) || op == tkIn;
            NewExprNode(slot);
            slot->Op = op;
            slot->Left = left;
            slot->Right = right;
            slot->ExprType = relation ? Work.BooleanType : BinaryResultType(left, right, op);
        } else if (Take("-")) {
            Skip();
            unsigned_ = !std::isdigit(static_cast<unsigned char>(text_[pos_])) && text_[pos_] != '$';
            ReadInto(slot);
            CombineUnaryFlags(slot, ufNegate * 4 + slot->Pending);
        } else if (Take("NOT ")) {
            ReadInto(slot);
            CombineUnaryFlags(slot, ufNot * 4 + slot->Pending);
        } else if (Take("'")) {
            ReadString(slot);
        } else if (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '$') {
            ReadNumber(slot);
            unsigned_ = true;
        } else {
            const std::string word = Word();
            if (word == "TRUE" || word == "FALSE")
                MakeBooleanConst(slot, word == "TRUE");
            else if (word == "f")
                slot = Variable(Work.IntegerType, "F", omCall);
            else if (word == "g")
                slot = Variable(Work.BooleanType, "G", omCall);
            else if (word.size() == 1)
                slot = Variable(VariableType(word[0]), word);
            else
                ADD_FAILURE() << "unknown leaf " << word << " in " << text_;
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    bool unsigned_ = true;      // the number being read has no sign
};

inline std::string TypeName(const TTypeDesc* type)
{
    const struct {
        TTypeDesc* type;
        const char* name;
    } names[] = {{Work.IntegerType, "INTEGER"}, {Work.ByteType, "BYTE"}, {Work.LongintType, "LONGINT"},
                 {Work.WordType, "WORD"}, {Work.RealType, "REAL"}, {Work.BooleanType, "BOOLEAN"}, {Work.CharType, "CHAR"},
                 {Work.StringType, "STRING"}};
    for (const auto& entry : names)
        if (entry.type == type)
            return entry.name;
    return type == nullptr ? "none" : "?";
}

inline std::string ConstText(const TExprNode* leaf)
{
    const TConstValue& value = leaf->Value;
    switch (value.Kind) {
    case ckInteger: return std::to_string(value.IntValue);
    case ckBoolean: return value.Ord ? "TRUE" : "FALSE";
    case ckChar: return "'" + std::string(1, static_cast<char>(value.Ord)) + "'";
    case ckReal: {
        char text[32];
        std::snprintf(text, sizeof text, "%.10LgR", NumericValue(leaf));
        return text;
    }
    case ckString: {
        std::string text = "'";
        for (const TStringPiece* piece = value.Pieces; piece; piece = piece->Next)
            text += piece->Text.str();
        return text + "'";
    }
    default: return "?";
    }
}

// Constants show their value (a real with a trailing R: 1.5R), casts
// their operand (CAST(i)), other leaves their name; pending flags in front.
inline std::string TreeText(const TExprNode* node)
{
    if (node == nullptr)
        return "nil";
    std::string text;
    if (node->Pending & ufNot)
        text += "NOT ";
    if (node->Pending & ufNegate)
        text += "-";
    if (node->IsLeaf == 0)
        return text + "(" + TreeText(node->Left) + " " + OperatorText(node->Op) + " " + TreeText(node->Right) + ")";
    if (node->Mode == omTypeCast)
        return text + "CAST(" + TreeText(node->Inner) + ")";
    return text + (node->Mode == omConstant ? ConstText(node) : node->Name.str());
}

// A compilation set up to its first token, so that the predefined types
// exist and a compile error is reported as it is in a compilation.
class FoldTest : public ::testing::Test {
public:
    FoldTest() : session_("BEGIN END.") {}

    // The tree after the step ran on the tree read from the text; the
    // error number of a compile error it raised.
    template <typename Step>
    std::string After(std::string_view tree, Step step, int* error = nullptr)
    {
        DisposeExpression(slot_);
        slot_ = TreeReader(tree).Read();
        const int raised = session_.Run([&] { step(slot_); });
        if (error != nullptr)
            *error = raised;
        else
            EXPECT_EQ(raised, 0) << tree;
        return raised != 0 ? "error " + std::to_string(raised) : TreeText(slot_);
    }

    std::string Folded(std::string_view tree) { return After(tree, [](TExprNode*& s) { FoldExpression(s); }); }

    std::string Node(std::string_view tree) { return After(tree, [](TExprNode*& s) { FoldOperatorNode(s); }); }

    int FoldError(std::string_view tree)
    {
        int error = 0;
        After(tree, [](TExprNode*& s) { FoldExpression(s); }, &error);
        return error;
    }

    ~FoldTest() override { DisposeExpression(slot_); }

    SourceSession session_;
    TExprNode* slot_ = nullptr;
};
