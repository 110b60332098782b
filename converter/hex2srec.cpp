/*
 * Converts an Intel HEX file into a Motorola S-record file with the same name and the ".mot"
 * extension, reporting each fault in a message box and progress through a TConversionView.
 * ConvertNamedFile and ConvertHexFile drive the run: OpenConversionFiles checks the name, takes
 * the file size, opens the input and creates the output, then ConvertLines reads line by line
 * until the input ends. Each data record becomes S2 records placed at its address plus the base
 * that the segment or linear address records set. One TConversionContext holds the files, the
 * current record, the line number, that base and whether the end record was seen. Failures before
 * the conversion travel as filnaminvalid exceptions; faults during it come back as fault texts,
 * null when there is none.
 */
#include "hex2srec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <sys/stat.h>

#include "asciitext.h"
#include "clock.h"
#include "filenames.h"
#include "message.h"
#include "srecord.h"

namespace {

constexpr std::size_t MaxFileNameLength = 255;
constexpr const char* InvalidFileNameText = "無効なファイル名です";
constexpr const char* FileNotFoundText = "ファイルが見つかりません";
constexpr const char* ReadFailedText = "ファイルの読み込みに失敗しました";
constexpr const char* WriteFailedText = "ファイルの書き込みに失敗しました";
constexpr const char* ConversionEndText = "コンバートは終了しました  ";
constexpr const char* EndRecordMissingText = "終了レコード(タイプ01)がありません";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

constexpr std::uint64_t AddressLimit = 0x1000000;  // 24 bits
constexpr std::size_t LabelLength = 16;

void Warn(const std::string& text)
{
    ShowMessageBox(text, ConverterCaption, MessageIcon::Warning);
}

std::string NotFoundText(const std::string& name) { return std::string(FileNotFoundText) + "\n" + name; }

// A file that could not be read or written: the message, then the file and
// the system's reason on a line of their own.
std::string FailureText(const char* message, const std::string& name, int error)
{
    return std::string(message) + "\n" + name + ": " + std::strerror(error);
}

// The fault is prefixed with the number of the line being read, which ReadHexLine raises once for
// each line.
void RefuseConversion(TConversionContext& context, const char* fault)
{
    context.view.RefreshMainForm();
    Warn(std::to_string(context.lineNumber) + "行目: " + fault);
}

}  // namespace

// Whatever ExtensionStart marks as the extension is replaced, so "prog.HEX" gives "prog.mot" in
// the same folder.
std::string MotFileName(const std::string& name)
{
    return name.substr(0, ExtensionStart(name)) + ".mot";
}

std::string ConversionLabelText(std::string_view name)
{
    return CutUpper(name, LabelLength);
}

void ShowConversionStart(TConversionContext& context, std::string_view name)
{
    context.view.ShowConversionStart(ConversionLabelText(name), context.fileSize);
}

// A missing path, or a path through something that is not a folder, is reported as not found, and
// so is any path that is not a regular file. Any other stat failure is reported as a read failure
// with the system's reason.
void GetInputFileSize(TConversionContext& context, const std::string& name)
{
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            throw filnaminvalid(NotFoundText(name));
        throw filnaminvalid(FailureText(ReadFailedText, name, error));
    }
    if (!S_ISREG(status.st_mode))
        throw filnaminvalid(NotFoundText(name));
    context.fileSize = status.st_size;
}

void OpenInputFile(TConversionContext& context, const std::string& name)
{
    if (!context.input.Open(name))
        throw filnaminvalid(FailureText(ReadFailedText, name, context.input.Error()));
}

// Made before the conversion starts, so that an output that cannot be
// written is told before the input has been read.
void OpenOutputFile(TConversionContext& context, const std::string& name)
{
    const std::string target = MotFileName(name);
    if (!context.output.Create(target))
        throw filnaminvalid(FailureText(WriteFailedText, target, context.output.Error()));
}

void OpenConversionFiles(TConversionContext& context, std::string name)
{
    // A longer name is refused, not cut: the cut name could be another file,
    // whose ".mot" would then be overwritten.
    if (name.size() > MaxFileNameLength) {
        Warn(InvalidFileNameText);
        throw filnaminvalid(name);
    }
    // "prog" names prog.HEX, or prog.hex when that is the file there.
    if (FileExtension(name).empty())
        name = WithExtensionInAnyCase(name, ".HEX");
    if (AsciiUpper(FileExtension(name)) != ".HEX") {
        // The refused name is still shown, over an empty bar of maximum 100.
        context.fileSize = 100;
        ShowConversionStart(context, name);
        Warn(InvalidFileNameText);
        throw filnaminvalid(name);
    }
    context.inputName = name;
    // These failures are warned here, the input is closed and the exception is passed on, so
    // ConvertHexFile only refreshes the form. The refusals above warn before they throw.
    try {
        GetInputFileSize(context, name);
        ShowConversionStart(context, WithoutFolder(name));
        OpenInputFile(context, name);
        OpenOutputFile(context, name);
    } catch (const filnaminvalid& failure) {
        context.input.Close();
        Warn(failure.what());
        throw;
    }
}

bool ReadHexLine(TConversionContext& context)
{
    if (!context.input.ReadLine())
        return false;
    ++context.lineNumber;
    context.view.AdvanceProgress(static_cast<std::int64_t>(context.input.BytesTaken()));
    context.view.ShowStatusLine(context.input.Line());
    return true;
}

const char* WriteDataRecord(TConversionContext& context)
{
    const THexRecord& record = context.record;
    // The sum is taken in 64 bits, so it cannot wrap. For example base 0xFF0000, offset 0xFFF0 and
    // 32 bytes give start 0xFFFFF0 and end 0x1000010, which is past the limit and refused.
    const std::uint64_t start = std::uint64_t{record.address} + context.segmentBase;
    if (start >= AddressLimit || start + record.count > AddressLimit)
        return HexFault::AddressBeyond24Bits;
    // A record of more than 251 bytes goes out as several S2 records.
    std::size_t done = 0;
    // With 251 bytes a piece, 600 bytes go out as 251, 251 and 98. A record of count 0 still
    // writes one S2 record without data, as the loop body runs once.
    do {
        const std::size_t piece = std::min(MaxS2DataBytes, std::size_t{record.count} - done);
        char* line = context.output.Claim(MaxS2LineLength);
        context.output.Advance(
            PutS2Record(line, static_cast<std::uint32_t>(start + done), record.data() + done, piece));
        done += piece;
    } while (done < record.count);
    return nullptr;
}

void ReadSegmentBase(TConversionContext& context)
{
    const THexRecord& record = context.record;
    // The two data bytes are the segment, and the base is 16 times the segment: bytes 12 00 give
    // 0x12000. A nonzero address field would end up above them.
    const std::uint32_t value =
        std::uint32_t{record.address} << 16 | std::uint32_t{record.data()[0]} << 8 | record.data()[1];
    context.segmentBase = value << 4;
}

void ReadLinearBase(TConversionContext& context)
{
    const THexRecord& record = context.record;
    // The two data bytes give the upper 16 bits of the address: bytes 00 80 give base 0x800000.
    context.segmentBase = (std::uint32_t{record.data()[0]} << 8 | record.data()[1]) << 16;
}

std::string_view RecordText(std::string_view line)
{
    // The result views the caller's line. A line without a colon after a byte-order mark and
    // blanks gives an empty view, which ConvertRecord skips.
    if (!line.empty() && line[0] == ':')
        return line;   // the usual record line, at once
    if (line.starts_with(ByteOrderMark))
        line.remove_prefix(ByteOrderMark.size());
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line[start] != ':')
        return {};
    return line.substr(start);
}

const char* ConvertRecord(TConversionContext& context)
{
    const std::string_view line = RecordText(context.input.Line());
    if (line.empty())
        return nullptr;
    // A line the input reports as cut is refused rather than parsed in part.
    if (context.input.LineCut())
        return HexFault::WrongLength;
    if (const char* fault = ParseHexRecord(line, context.record))
        return fault;
    // A data record returns WriteDataRecord's fault at once; the other types only change the
    // context's state.
    switch (context.record.type) {
    case rtData:
        return WriteDataRecord(context);
    case rtSegmentAddress:
        ReadSegmentBase(context);
        break;
    case rtLinearAddress:
        ReadLinearBase(context);
        break;
    case rtEndOfFile:  // lines after the end still count
        context.endRecordSeen = true;
        break;
    default:  // start addresses
        break;
    }
    return nullptr;
}

bool ConvertLines(TConversionContext& context)
{
    // Reading stops at the first fault, which is warned with its line number, or at a failed
    // write.
    while (ReadHexLine(context)) {
        if (const char* fault = ConvertRecord(context)) {
            RefuseConversion(context, fault);
            return false;
        }
        if (context.output.Failed())
            break;
    }
    const bool readFailed = context.input.Failed();
    context.input.Close();
    // A read error is reported ahead of a missing end record and ahead of a write failure.
    if (readFailed) {
        context.view.RefreshMainForm();
        Warn(FailureText(ReadFailedText, context.inputName, context.input.Error()));
        return false;
    }
    // A failed write stopped the reading: Commit reports it.
    if (!context.endRecordSeen && !context.output.Failed()) {
        context.output.Discard();
        context.view.RefreshMainForm();
        Warn(std::string(EndRecordMissingText) + "\n" + context.inputName);
        return false;
    }
    context.output.Write(SRecordEndLine);
    if (!context.output.Commit()) {
        context.view.RefreshMainForm();
        Warn(FailureText(WriteFailedText, MotFileName(context.inputName), context.output.Error()));
        return false;
    }
    return true;
}

bool ConvertHexFile(const std::string& name, TConversionView& view)
{
    // The timer starts before the files are opened, so the elapsed time in the closing message
    // covers the whole run.
    const ElapsedTimer clock;
    TConversionContext context(view);
    try {
        OpenConversionFiles(context, name);
    } catch (const filnaminvalid&) {
        view.RefreshMainForm();
        return false;
    }
    if (!ConvertLines(context))
        return false;
    view.RefreshMainForm();
    ShowMessageBox(ConversionEndText + FormatLongTime(clock.elapsed()), ConverterCaption,
                   MessageIcon::Information);
    view.ClearStatusLine();
    return true;
}

bool ConvertHexFile(const std::string& name)
{
    // Without a window the conversion runs against a default TConversionView.
    TConversionView silent;
    return ConvertHexFile(name, silent);
}

bool ConvertNamedFile(const std::string& name, TConversionView& view)
{
    try {
        return ConvertHexFile(name, view);
    } catch (const std::exception& failure) {
        ShowMessageBox(failure.what(), ConverterCaption, MessageIcon::Error);
        return false;
    }
}

bool ConvertNamedFile(const std::string& name)
{
    TConversionView silent;
    return ConvertNamedFile(name, silent);
}
