#pragma once
// Fills the buffer straight from text, one "label|opcode|operand1|operand2"
// line per row (the form Buffered() shows), so that a rule under test sees
// exactly these lines: no on-emit or window rule runs while they are stored.

#include <string>
#include <string_view>

#include "../frame/emit_fixture.h"
#include "rawlines.h"

class BufferLinesFixture : public EmitFixture {
protected:
    static void Fill(std::string_view text)
    {
        Work.LineCount = 0;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            const std::string_view row = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            TAsmLine& line = Line(Work.LineCount++);
            FreeRawLines(line.RawLines);  // what an earlier fill left on the slot
            line = TAsmLine{};
            std::string_view rest = row;
            line.Label = Field(rest);
            line.Opcode = Field(rest);
            line.Operand1 = Field(rest);
            line.Operand2 = Field(rest);
        }
    }

private:
    static std::string_view Field(std::string_view& rest)
    {
        const std::size_t bar = rest.find('|');
        const std::string_view field = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        return field;
    }
};
