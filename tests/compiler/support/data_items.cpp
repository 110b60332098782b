/*
 * Turns assembly lines into flat item lists that can be compared. BufferedItems reads the
 * compiler's line buffer through ReadLine, and AsmItemsBetween parses the tab-separated lines of a
 * written ".asm" text. Both hand each line to AppendLine, so the two give items in the same form.
 * Data lines (db, dw, dl) are split into one item per comma-separated value, which lets a merged
 * data line compare equal to the lines it was made from. A label becomes an item of its own before
 * its line.
 */
#include "data_items.h"

#include <sstream>
#include <string_view>

#include "buffer.h"
#include "workdef.h"

namespace {

bool IsDataOpcode(std::string_view opcode) { return opcode == "db" || opcode == "dw" || opcode == "dl"; }

// Splits a data operand at the commas that stand outside quoted texts; a
// quoted text begins an item (the apostrophe of h'0005 opens none).
void AppendItems(std::vector<std::string>& items, std::string_view opcode, std::string_view operand)
{
    // Holds the quote character of an open quoted text, 0 outside one.
    char quote = 0;
    std::string item;
    for (const char c : operand) {
        if (quote != 0) {
            item += c;
            if (c == quote)
                quote = 0;
        } else if ((c == '\'' || c == '"') && item.empty()) {
            // A quote opens only at the start of an item. So "3,'A,B',h'05'" gives "db 3", "db
            // 'A,B'" and "db h'05'": the comma inside the quotes stays in its item.
            quote = c;
            item += c;
        } else if (c == ',') {
            items.push_back(std::string(opcode) + " " + item);
            item.clear();
        } else {
            item += c;
        }
    }
    // The last item is always pushed, so an empty operand still gives one item, "db ".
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
    // Lines are read in buffer order, from 0 to LineCount-1.
    for (int i = 0; i < Work.LineCount; ++i) {
        const TAsmLine& line = ReadLine(i);
        AppendLine(items, line.Label.view(), line.Opcode.view(), line.Operand1.view(), line.Operand2.view());
    }
    return items;
}

std::vector<std::string> AsmItemsBetween(const std::string& asmText, const std::string& from,
                                         const std::string& to)
{
    std::vector<std::string> all;
    std::istringstream in(asmText);
    std::string line;
    std::string label;
    while (std::getline(in, line)) {
        // Drops the CR of CRLF line ends so it does not end up in the last operand.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        std::string rest = line;
        // A line not starting with a tab carries a label before its colon.
        if (line[0] != '\t') {
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;   // an equ line
            label = line.substr(0, colon);
            rest = line.substr(colon + 1);
            // The label stays in `label` and is given to the next instruction line; it is cleared
            // only after AppendLine has used it.
            if (rest.empty())
                continue;   // a long label stands on a line of its own
        }
        if (rest[0] == '\t')
            rest.erase(0, 1);
        const std::size_t tab = rest.find('\t');
        const std::string opcode = rest.substr(0, tab);
        const std::string operands = tab == std::string::npos ? "" : rest.substr(tab + 1);
        // Data operands are not cut at a comma here, because AppendItems splits them itself and
        // keeps quoted commas.
        const std::size_t comma = IsDataOpcode(opcode) ? std::string::npos : operands.find(',');
        AppendLine(all, label, opcode, operands.substr(0, comma),
                   comma == std::string::npos ? "" : operands.substr(comma + 1));
        label.clear();
    }
    std::vector<std::string> items;
    bool started = false;
    // Second pass: neither `from` nor `to` is included, only the first `from` starts the list, and
    // without a `from` the list is empty.
    for (const std::string& item : all) {
        if (started && item == to)
            break;
        if (started)
            items.push_back(item);
        else if (item == from)
            started = true;
    }
    return items;
}
