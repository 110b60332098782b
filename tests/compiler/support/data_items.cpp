#include "data_items.h"

#include <string_view>

#include "workdef.h"

namespace {

bool IsDataOpcode(std::string_view opcode) { return opcode == "db" || opcode == "dw" || opcode == "dl"; }

// Splits a data operand at the commas that stand outside quotes.
void AppendItems(std::vector<std::string>& items, std::string_view opcode, std::string_view operand)
{
    char quote = 0;
    std::string item;
    for (const char c : operand) {
        if (quote != 0) {
            item += c;
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
            item += c;
        } else if (c == ',') {
            items.push_back(std::string(opcode) + " " + item);
            item.clear();
        } else {
            item += c;
        }
    }
    items.push_back(std::string(opcode) + " " + item);
}

void AppendLine(std::vector<std::string>& items, std::string_view label, std::string_view opcode,
                std::string_view operand1, std::string_view operand2)
{
    if (!label.empty())
        items.push_back(std::string(label) + ":");
    if (IsDataOpcode(opcode)) {
        AppendItems(items, opcode, operand1);
        return;
    }
    std::string text(opcode);
    if (!operand1.empty())
        text += " " + std::string(operand1) + (operand2.empty() ? "" : "," + std::string(operand2));
    items.push_back(text);
}

} // namespace

std::vector<std::string> BufferedItems()
{
    std::vector<std::string> items;
    for (int i = 0; i < Work.LineCount; ++i) {
        const TAsmLine& line = Work.InstrBuffer[static_cast<std::size_t>(i)];
        AppendLine(items, line.Label.view(), line.Opcode.view(), line.Operand1.view(), line.Operand2.view());
    }
    return items;
}
