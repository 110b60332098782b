#include "errors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "buffer.h"
#include "cp932.h"
#include "message.h"
#include "outputfile.h"
#include "sourcefiles.h"
#include "workdef.h"

namespace {

struct TMessageEntry {
    int Number;
    const char* Text;   // UTF-8; the report encodes it to CP932
};

constexpr TMessageEntry MessageTable[] = {
    {1, "';' が必要です"},
    {2, "':' が必要です"},
    {3, "',' が必要です"},
    {4, "'(' が必要です"},
    {5, "')' が必要です"},
    {6, "'=' が必要です"},
    {7, "':=' が必要です"},
    {8, "'[' が必要です"},
    {9, "']' が必要です"},
    {10, "'.' が必要です"},
    {11, "'..' が必要です"},
    {12, "BEGIN が必要です"},
    {13, "DO が必要です"},
    {14, "END or ';' が必要です"},
    {15, "OF が必要です"},
    {16, "UNTIL が必要です"},
    {17, "THEN が必要です"},
    {18, "TO or DOWNTO が必要です"},
    {19, "CASE selector が必要です"},
    {20, "Boolean式が必要です"},
    {21, "Absolute変数が必要です"},
    {22, "Integer定数が必要です"},
    {23, "Integer式が必要です"},
    {24, "Integer変数が必要です"},
    {25, "Integer or real定数が必要です"},
    {26, "Integer or real式が必要です"},
    {27, "Integer or real変数が必要です"},
    {28, "Pointer変数が必要です"},
    {29, "Record変数が必要です"},
    {30, "Simple 型が必要です"},
    {31, "Simple 式が必要です"},
    {32, "String 定数 は許されていません"},
    {33, "String 式が必要です"},
    {34, "String 変数が必要です"},
    {35, "Typed const は許されていません"},
    {36, "Type identifier が必要です"},
    {37, "前の定義と一致していません"},
    {41, "未定義のidentifierです"},
    {42, "未定義のpointer型です"},
    {43, "identifierの二重定義です"},
    {44, "型があっていません"},
    {45, "定数が範囲を超えています"},
    {46, "TRY はネストできません"},
    {48, "結果の型が未定義です"},
    {49, "文字列の長さが未定義です"},
    {50, "無効な変数への参照です"},
    {51, "Case tagsがぶつかっています"},
    {52, "上限と下限が逆転してます"},
    {53, "予約語です"},
    {54, "０で割っています"},
    {55, "文字列が１行を超えています"},
    {58, "無効な文字があります"},
    {59, "Forward proc/func本体がありません"},
    {60, "Forward は入れ子に出来ません"},
    {61, "自分自身への参照をしています"},
    {62, "奇数アドレスに割り当てしています"},
    {63, "変数名か型名が必要です"},
    {64, "無効なコンパイラ指令です"},
    {65, "サポートされていないCPUです"},
    {66, "関数呼び出しが無効です"},
    {67, "ローカル変数が必要です"},
    {68, "CPUのレジスタ名はつかえません"},
    {69, "fieldsの順番が間違っています"},
    {70, "uses　は使えません"},
    {71, "implementation　が必要です"},
    {72, "変数は許されていません"},
    {73, "interface が必要です"},
    {74, "PCを決めてください"},
    {75, "SP and Heapを決めてください"},
    {76, "よけいな @ が付いています"},
    {77, "PROGRAM が必要です !"},
    {78, "Pointerは許されていません( except @XXXX )"},
    {79, "@xxxx はレベル１のProc/Func以外は使えません"},
    {80, "@xxxx は引数無しのProc/Func以外は使えません"},
    {81, "無効なポインタです"},
    {82, "{$m heap,stack,pc } でstackを定義してください "},
    {91, "end. がファイルの最後にありません"},
    {92, "ここでは NEXTOF は使用できません"},
    {93, "データのアドレスが未定義です"},
    {95, "Procedureのみが許されています"},
    {96, "Procedureのレベルが多すぎます"},
    {97, "パラメータは許されていません"},
    {98, "Nestが多すぎます"},
    {100, "ファイルが見つかりません"},
    {101, "無効なファイル名です"},
    {102, "無効な文字が入っています（全角文字)"},
};

constexpr int LastMessageNumber = 102;

constexpr std::string_view NeedMoreDebug = "Need more debug";

// Writes the bytes and CR LF; false when the write failed.
bool WriteReportLine(std::string_view text)
{
    std::FILE* out = Work.OutputFile;
    if (out == nullptr)
        return false;
    return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fwrite("\r\n", 1, 2, out) == 2;
}

// A file that is there but cannot be read is named in the box with the
// system's reason, under the message.
void ShowErrorBox(const TErrorReport& report)
{
    std::string text = Cp932ToUtf8(report.Text);
    if (!report.Reason.empty())
        text += "\n" + (report.LookedFor.empty() ? report.FileName : report.LookedFor) + ": " + report.Reason;
    ShowMessageBox(text, "Koldan", MessageIcon::Warning);
}

TErrorDisplay errorDisplay = ShowErrorBox;

// The file named by NameErrorFile and the reason, for the next report only.
std::string namedErrorFile;
std::string namedErrorReason;

TErrorReport MakeErrorReport(std::string text)
{
    TErrorReport report;
    report.Text = std::move(text);
    if (Work.FileDepth >= 0 && Work.FileDepth < MaxSourceFiles) {
        const TSourceFile& source = CurrentSource();
        report.FileName = source.Path;
        report.LineNumber = source.LineNumber;
        report.SourceLine = source.Line;
        report.Utf8Source = source.Utf8;
        std::erase(report.SourceLine, '\0');
        report.CaretColumn = std::max(Work.TokenColumn, 0);
        report.Column = source.Indent + report.CaretColumn + 1;
        report.LookedFor = namedErrorFile;
    } else {
        report.FileName = namedErrorFile;
    }
    report.Reason = namedErrorReason;
    return report;
}

// The blanks before the caret, one a column.  A TAB before the caret is
// kept, so that the caret lines up under it too.  A UTF-8 character of
// three or four bytes (Japanese among them) is two columns wide on a
// terminal, one of two bytes one column.
std::string CaretIndent(const TErrorReport& report)
{
    const std::string_view line(report.SourceLine);
    const std::size_t end = std::min(line.size(), static_cast<std::size_t>(std::max(report.CaretColumn, 0)));
    std::string indent;
    for (std::size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == '\t')
            indent += '\t';
        else if (!report.Utf8Source || c < 0x80 || c >= 0xC0)
            indent += report.Utf8Source && c >= 0xE0 ? "  " : " ";
    }
    // A caret past the line's end (at the end of the file) keeps its column.
    indent.append(static_cast<std::size_t>(std::max(report.CaretColumn, 0)) - end, ' ');
    return indent;
}

}  // namespace

void NameErrorFile(const std::string& name, const std::string& reason)
{
    namedErrorFile = name;
    namedErrorReason = reason;
}

void SetErrorDisplay(TErrorDisplay display)
{
    errorDisplay = display != nullptr ? display : ShowErrorBox;
}

std::string ConsoleErrorText(const TErrorReport& report)
{
    std::string text = report.FileName;
    if (report.LineNumber > 0)
        text += ":" + std::to_string(report.LineNumber) + ":" + std::to_string(report.Column);
    if (!text.empty())
        text += ": ";
    text += Cp932ToUtf8(report.Text);
    if (!report.LookedFor.empty())
        text += ": " + report.LookedFor;
    if (!report.Reason.empty())
        text += ": " + report.Reason;
    text += "\n";
    if (report.LineNumber > 0) {
        // A double-byte character is two columns wide on a terminal, as it
        // is two bytes in the line: the caret stays under its token.
        text += report.Utf8Source ? report.SourceLine : Cp932ToUtf8(report.SourceLine);
        text += "\n";
        text += CaretIndent(report);
        text += "^\n";
    }
    return text;
}

void PrintErrorReport(const TErrorReport& report)
{
    std::cerr << ConsoleErrorText(report) << std::flush;
}

void RaiseInOutError(std::string_view action, std::string_view fileName)
{
    const int reason = errno;
    std::string text(action);
    text.append(" ").append(fileName);
    if (reason != 0)
        text.append(": ").append(std::strerror(reason));
    throw EInOutError(text);
}

std::string_view ErrorMessage(int n)
{
    // Encoded once, on the first report; numbers without a text stay empty.
    static const std::array<std::string, LastMessageNumber + 1> encoded = [] {
        std::array<std::string, LastMessageNumber + 1> texts;
        for (const TMessageEntry& entry : MessageTable)
            texts[static_cast<std::size_t>(entry.Number)] = Utf8ToCp932(entry.Text);
        return texts;
    }();
    if (n < 0 || n > LastMessageNumber || encoded[static_cast<std::size_t>(n)].empty())
        return NeedMoreDebug;
    return encoded[static_cast<std::size_t>(n)];
}

void WriteErrorPosition(int column, std::string_view line)
{
    const std::string caret = std::string(static_cast<size_t>(std::max(column, 0)), ' ') + "^";
    std::string shown(line);
    std::erase(shown, '\0');  // the scanner's line-end marker never belongs to the text
    if (!WriteReportLine("") || !WriteReportLine(shown) || !WriteReportLine(caret))
        RaiseInOutError("cannot write", Work.OutputPath);
}

void RaiseCompileError(TErrorCode n)
{
    std::string text = "Error:" + std::to_string(n) + "  ";
    text.append(ErrorMessage(n)).append(Work.ErrorDetail);
    // The detail belongs to this message only: a later refused file name,
    // reported before the next reset, must not show it again.
    Work.ErrorDetail.clear();
    // The ".asm" file takes the report whole, or the earlier file stays; the
    // error is shown either way, and then the failure to write it.
    bool written = true;
    int reason = 0;
    if (Work.OutputFile != nullptr) {
        written = WriteReportLine(text) && WriteReportLine("\tend") && WriteReportLine("");
        reason = errno;
        if (!written)
            DiscardOutputFile();
        else if (!CommitOutputFile()) {
            written = false;
            reason = errno;
        }
    }
    const TErrorReport report = MakeErrorReport(std::move(text));
    namedErrorFile.clear();
    namedErrorReason.clear();
    errorDisplay(report);
    if (!written) {
        errno = reason;
        RaiseInOutError("cannot write", Work.OutputPath);
    }
    throw tokeninvalid();
}

void CompileError(TErrorCode n)
{
    // Before the output file is open there is nothing to write to.
    if (Work.OutputFile != nullptr)
        WriteAllLines();
    if (Work.FileDepth != -1) {
        if (Work.OutputFile != nullptr) {
            if (std::fflush(Work.OutputFile) != 0)
                RaiseInOutError("cannot write", Work.OutputPath);
            WriteErrorPosition(Work.TokenColumn, CurrentSource().Line);
        }
        CloseSourceFiles();
    }
    RaiseCompileError(n);
}

void CompileErrorWithName(TErrorCode n, std::string_view text)
{
    Work.ErrorDetail = " " + std::string(text) + " ";
    CompileError(n);
}
