#pragma once
// A compilation opened on a TYPE section of the types the expression tests
// use, with the expression (if any) after BEGIN as the current token; names
// for the descriptors, operand leaves of a type, and a text for a tree.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../blocks/blocks_harness.h"
#include "compileexpr.h"
#include "exprtree.h"
#include "typedenoter.h"

// The declared types: a subrange, two enumerations with members of the
// same count, pointers and arrays.  REC and REC2 are records made by hand.
constexpr const char* ExprTestTypes =
    "TYPE SUB = 1..10; COLOR = (RED, GREEN, BLUE); SHADE = (DARK, LIGHT, PALE);\r\n"
    "PINT = ^INTEGER; PINT2 = ^INTEGER; PBYTE = ^BYTE;\r\n"
    "ARR = ARRAY [1..3] OF INTEGER; ARR2 = ARRAY [1..5] OF INTEGER; ARRB = ARRAY [1..3] OF BYTE;\r\n"
    "PARRB = ^ARRB; PARR = ^ARR; PSUB = ^SUB; PWORD = ^WORD;\r\nBEGIN ";

class ExprSession {
public:
    explicit ExprSession(std::string_view expression = "")
        : session_(std::string(ExprTestTypes) + std::string(expression) + " ;")
    {
        setupError_ = session_.Run([] {
            NextToken();    // past TYPE
            ParseTypeSection();
            NextToken();    // past BEGIN
        });
        rec_ = MakeRecord();
        rec2_ = MakeRecord();
    }

    int SetupError() const { return setupError_; }
    SourceSession& Session() { return session_; }

    // A predefined or declared type by name; REC, REC2 and the address type
    // (which has no name of its own) included.
    TTypeDesc* Type(std::string_view name) const
    {
        if (name == "REC")
            return rec_;
        if (name == "REC2")
            return rec2_;
        if (name == "ADDRESS")
            return Work.AddressType;
        TSymbol* symbol = LookupScopeLevels(KindsTypeName, name);
        return symbol ? symbol->SymType : nullptr;
    }

    // The name of a descriptor among those Type knows; "ptr" for another
    // pointer, "none" for nil, "?" for any other.
    std::string NameOf(const TTypeDesc* type) const
    {
        static const char* const names[] = {
            "BOOLEAN", "CHAR", "INTEGER", "BYTE", "WORD", "LONGINT", "REAL", "STRING", "POINTER",
            "ADDRESS", "SUB", "COLOR", "SHADE", "PINT", "PINT2", "PBYTE", "ARR", "ARR2", "ARRB",
            "REC", "REC2"};
        if (!type)
            return "none";
        for (const char* name : names)
            if (Type(name) == type)
                return name;
        return type->Kind == tyPointer ? "ptr" : "?";
    }

    // A constant symbol of the type with an integer value, entered at the
    // current level.
    TSymbol* DeclareConstant(std::string_view name, std::string_view type, std::int32_t value)
    {
        TSymbol* symbol = DeclareTestSymbol(name, skConstant, 1);
        symbol->SymType = Type(type);
        symbol->Value.IntValue = value;
        return symbol;
    }

private:
    static TTypeDesc* MakeRecord()
    {
        TTypeDesc* record = nullptr;
        NewTypeDesc(record);
        record->Kind = tyRecord;
        record->Size = 4;
        return record;
    }

    SourceSession session_;
    int setupError_ = 0;
    TTypeDesc* rec_ = nullptr;
    TTypeDesc* rec2_ = nullptr;
};

// The buffered lines as "opcode operand1,operand2" (no operand left out as
// a separator).
inline std::vector<std::string> BufferedLineTexts()
{
    std::vector<std::string> lines;
    for (int i = 0; i < Work.LineCount; ++i) {
        const TAsmLine& line = ReadLine(i);
        std::string text = line.Opcode.str();
        if (!line.Operand1.empty())
            text += " " + line.Operand1.str();
        if (!line.Operand2.empty())
            text += "," + line.Operand2.str();
        lines.push_back(text);
    }
    return lines;
}

// A leaf that stands for a variable of the type (no constant value).
inline TExprNode* VariableOperand(TTypeDesc* type)
{
    TExprNode* leaf = nullptr;
    NewExprNode(leaf);
    leaf->IsLeaf = 1;
    leaf->Mode = omVariable;
    leaf->ExprType = type;
    return leaf;
}

// An operator node over two operands (which it takes over).
inline TExprNode* OperatorNode(TToken op, TExprNode* left, TExprNode* right, TTypeDesc* type)
{
    TExprNode* node = nullptr;
    NewExprNode(node);
    node->Op = op;
    node->Left = left;
    node->Right = right;
    node->ExprType = type;
    return node;
}

inline TExprNode* IntegerLeaf(std::int32_t value)
{
    TExprNode* leaf = nullptr;
    MakeIntegerConst(leaf, value);
    return leaf;
}

// CompileExpression of the tree for the target inside the session: the
// error number (0 when none) and the text; a tree an error left is freed.
inline int CompileInSession(ExprSession& s, TExprNode* tree, TTypeDesc* target, std::string& text)
{
    const int error = s.Session().Run([&] { text = CompileExpression(tree, target).str(); });
    DisposeExpression(tree);
    return error;
}

// The members of a set constant as runs: "1,3..5".
inline std::string SetMembers(const TConstValue& value)
{
    std::string text;
    for (int i = 0; i < 256; ++i) {
        if (!(value.SetBits[i / 8] & (1 << (i % 8))))
            continue;
        int j = i;
        while (j < 255 && (value.SetBits[(j + 1) / 8] & (1 << ((j + 1) % 8))))
            ++j;
        text += (text.empty() ? "" : ",") + std::to_string(i) + (j > i ? ".." + std::to_string(j) : "");
        i = j;
    }
    return text;
}

inline const char* OperatorText(TToken op)
{
    switch (op) {
    case tkPlus: return "+";
    case tkMinus: return "-";
    case tkStar: return "*";
    case tkSlash: return "/";
    case tkDiv: return "DIV";
    case tkMod: return "MOD";
    case tkShl: return "SHL";
    case tkShr: return "SHR";
    case tkAnd: return "AND";
    case tkOr: return "OR";
    case tkXor: return "XOR";
    case tkEqual: return "=";
    case tkNotEqual: return "<>";
    case tkLess: return "<";
    case tkLessEqual: return "<=";
    case tkGreater: return ">";
    case tkGreaterEqual: return ">=";
    case tkIn: return "IN";
    default: return "?";
    }
}

inline std::string ConstantText(const TExprNode* leaf)
{
    const TConstValue& v = leaf->Value;
    switch (v.Kind) {
    case ckInteger: return std::to_string(v.IntValue);
    case ckReal: return "real";
    case ckBoolean: return v.Ord ? "TRUE" : "FALSE";
    case ckChar: return "'" + std::string(1, static_cast<char>(v.Ord)) + "'";
    case ckSet: return "[" + SetMembers(v) + "]";
    case ckString: {
        std::string text;
        for (const TStringPiece* piece = v.Pieces; piece; piece = piece->Next)
            text += piece->Text.str();
        return "'" + text + "'";
    }
    }
    return "?";
}

// "(L op R):TYPE" for an operator node, "value:TYPE" for a constant,
// "CAST(inner):TYPE" for a type cast; pending flags as "-" and "NOT ".
inline std::string TreeText(const ExprSession& s, const TExprNode* node)
{
    if (!node)
        return "nil";
    std::string text;
    if (node->Pending & ufNot)
        text += "NOT ";
    if (node->Pending & ufNegate)
        text += "-";
    if (!node->IsLeaf)
        text += "(" + TreeText(s, node->Left) + " " + OperatorText(node->Op) + " " + TreeText(s, node->Right) + ")";
    else if (node->Mode == omConstant)
        text += ConstantText(node);
    else if (node->Mode == omTypeCast)
        text += "CAST(" + TreeText(s, node->Inner) + ")";
    else
        text += "leaf" + std::to_string(node->Mode);
    return text + ":" + s.NameOf(node->ExprType);
}
