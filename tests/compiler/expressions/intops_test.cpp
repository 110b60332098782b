// Integer operators and leaf operands: expressions over the designator
// names compiled for a target type, checked as the lines they emit and the
// text that says where the value is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compileexpr.h"
#include "designator_harness.h"
#include "exprparser.h"
#include "exprtree.h"
#include "regpool.h"

namespace {

using Lines = std::vector<std::string>;

Lines BufferedLines()
{
    Lines lines;
    for (int i = 0; i < Work.LineCount; ++i) {
        const TAsmLine& line = Work.InstrBuffer[i];
        std::string text = line.Opcode.str();
        if (!line.Operand1.empty())
            text += " " + line.Operand1.str();
        if (!line.Operand2.empty())
            text += "," + line.Operand2.str();
        lines.push_back(text);
    }
    return lines;
}

struct Compiled {
    int error = 0;
    std::string text;
    Lines lines;
};

// Parses the expression over the designator names (a routine of level 3)
// and compiles it for the target type.
Compiled CompileFor(std::string_view expression, std::string_view target)
{
    SourceSession session(std::string(DesignatorTypes) + std::string(expression) + " ;", 3);
    Compiled c;
    c.error = OpenDesignatorNames(session);
    if (c.error != 0)
        return c;
    ClearRegisterPool();
    TTypeDesc* type = TypeNamed(target);
    c.error = session.Run([&] {
        TExprNode* tree = nullptr;
        ParseExpression(tree);
        c.text = CompileExpression(tree, type).str();
    });
    c.lines = BufferedLines();
    return c;
}

TEST(IntegerOperators, Explore)
{
    for (auto [e, t] : std::vector<std::pair<const char*, const char*>>{
             {"I + 3", "INTEGER"}, {"3 + I", "INTEGER"}, {"BV - 5", "BYTE"}, {"BV - 5", "INTEGER"},
             {"BV + 5", "INTEGER"}, {"BV", "LONGINT"}, {"BV", "INTEGER"}, {"I + X", "INTEGER"},
             {"I + X", "LONGINT"}, {"BV - 300", "INTEGER"}, {"I AND 6", "BYTE"}}) {
        Compiled c = CompileFor(e, t);
        std::cout << e << " : " << t << " -> err " << c.error << " text " << c.text << "\n";
        for (auto& l : c.lines)
            std::cout << "   " << l << "\n";
    }
}

} // namespace
