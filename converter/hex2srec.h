#pragma once
// Converts one Intel HEX file into a Motorola S-record file beside it, with
// the extension ".mot": every data record becomes S2 records of the same
// bytes at its full address (record address plus the base set by the last
// extended segment or linear address record), and "S804000000FB" closes the
// file.  A damaged record refuses the whole file, and so does a file without
// an end record (type 01), which may have been cut short: firmware converted
// here is flashed onto boards, so a misread or partial input must never look
// like a clean output.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "hexrecord.h"
#include "linereader.h"
#include "motfile.h"

inline constexpr const char* ConverterCaption = "WENDLOW ";

// Raised when the file name is refused, the input cannot be found or opened
// or the output cannot be created; the warning has been shown by then.
class filnaminvalid : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the window shows while a conversion runs; the console face and the
// benchmark use the silent default.
class TConversionView {
public:
    virtual ~TConversionView() = default;
    // The label text and the progress bar's maximum (the file size in bytes).
    virtual void ShowConversionStart(const std::string& label, std::int64_t size) { (void)label; (void)size; }
    virtual void AdvanceProgress(std::int64_t bytes) { (void)bytes; }
    virtual void ShowStatusLine(std::string_view line) { (void)line; }
    virtual void ClearStatusLine() {}
    virtual void RefreshMainForm() {}
};

// The state of one conversion, shared by the routines below.
struct TConversionContext {
    explicit TConversionContext(TConversionView& view) : view(view) {}

    TConversionView& view;
    THexLineReader input;
    TMotOutputFile output;
    std::string inputName;      // as opened, for the warnings that name it
    std::int64_t fileSize = 0;
    std::uint64_t lineNumber = 0;
    // Added to every record address: set by type 02 and type 04 records.
    std::uint32_t segmentBase = 0;
    // A file cut short loses its end record: without one nothing is written.
    bool endRecordSeen = false;
    THexRecord record;
};

// Converts the named file and shows the end message, or a warning when the
// file is refused; true on success.  A name longer than 255 bytes is refused.
bool ConvertHexFile(const std::string& name, TConversionView& view);
bool ConvertHexFile(const std::string& name);

// The one way a named file is converted, whether the window or the console
// face was given it: converts the file and shows any other failure as a
// message; no exception leaves here.  True on success.  (The window
// remembers the file's folder before; the console leaves the INI alone.)
bool ConvertNamedFile(const std::string& name, TConversionView& view);
bool ConvertNamedFile(const std::string& name);

// The label of a conversion: the name cut to 16 characters, in upper case.
std::string ConversionLabelText(std::string_view name);

// The routines of one conversion.
void OpenConversionFiles(TConversionContext& context, std::string name);
void GetInputFileSize(TConversionContext& context, const std::string& name);
void ShowConversionStart(TConversionContext& context, std::string_view name);
void OpenInputFile(TConversionContext& context, const std::string& name);
void OpenOutputFile(TConversionContext& context, const std::string& name);
bool ConvertLines(TConversionContext& context);
bool ReadHexLine(TConversionContext& context);
// The record a line holds: the line from its ":" on, when nothing but a
// UTF-8 byte order mark, blanks and TABs stands before it; empty otherwise.
std::string_view RecordText(std::string_view line);
const char* ConvertRecord(TConversionContext& context);
const char* WriteDataRecord(TConversionContext& context);
void ReadSegmentBase(TConversionContext& context);
void ReadLinearBase(TConversionContext& context);

// "PROG.HEX" gives "PROG.mot".
std::string MotFileName(const std::string& name);
