#include "directives.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "asciitext.h"
#include "buffer.h"
#include "emitter.h"
#include "errors.h"
#include "exprparser.h"
#include "exprtree.h"
#include "filenames.h"
#include "operands.h"
#include "scanner.h"
#include "sourcefiles.h"
#include "symbols.h"
#include "workdef.h"

namespace {


bool IsWordChar(char c)
{
    const char u = AsciiUpper(c);
    return (u >= 'A' && u <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsFileNameChar(char c)
{
    const char u = AsciiUpper(c);
    // There is no "_" or "/" here, so a directive's file name ends at the first other character, a
    // blank or the closing brace among them.
    return (u >= 'A' && u <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == ':' || c == '\\';
}

void SkipBlanks()
{
    while (Work.CurChar == ' ' || Work.CurChar == '\t')
        NextChar();
}

bool IsSwitchName(std::string_view name)
{
    return !name.empty() && (name.front() == '+' || name.front() == '-');
}

// An include name without its extension.
std::string_view WithoutExtension(std::string_view name)
{
    return name.substr(0, ExtensionStart(name, '\\'));
}

// A name that names no file: nothing after its last "\" but an extension.
bool IsEmptyFileName(std::string_view name)
{
    std::string_view base = WithoutExtension(name);
    // For "SUB\" only the part after the last "\" is tested, and it is empty, so the directive is
    // refused; "SUB\A" passes.
    const size_t slash = base.find_last_of('\\');
    if (slash != std::string_view::npos)
        base.remove_prefix(slash + 1);
    return base.empty();
}

bool PathExists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The entry of the folder that the part names: exactly, or else ignoring case.
std::string MatchPathPart(const std::string& folder, const std::string& part)
{
    // The folder text goes straight before the part, so it must be empty or end in "/";
    // ResolveIncludeName keeps to that.
    const std::string exact = folder + part;
    if (PathExists(exact))
        return exact;
    // When the part is not found as written, the folder's entries are scanned and the first whose
    // name equals the part ignoring case wins; closedir runs however the scan ends. An empty
    // folder means the working folder.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
    if (dir == nullptr)
        return exact;
    while (const dirent* entry = readdir(dir.get()))
        if (SameAsciiText(entry->d_name, part))
            return folder + entry->d_name;
    // With no readable folder or no matching entry, the path as written comes back.
    return exact;
}

// ------------------------------------------------------------ the letters

void DirectiveCpu()
{
    // Called at the "P" of "{$CPU"; after blanks, the name is read up to the first character that
    // is not a letter or digit, "_" included.
    NextChar();
    if (AsciiUpper(Work.CurChar) != 'U')
        return;
    NextChar();
    SkipBlanks();
    std::string word(1, Work.CurChar);
    NextChar();
    while (IsWordChar(Work.CurChar) && Work.CurChar != '_') {
        word += AsciiUpper(Work.CurChar);
        NextChar();
    }
    // The three flags are set together, so a later {$CPU} clears the others; any name other than
    // 300H, 300L or 2000 leaves all three false and is an error.
    Work.CpuIs300H = word == "300H";
    Work.CpuIs300L = word == "300L";
    Work.CpuIs2000 = word == "2000";
    if (!Work.CpuIs300H && !Work.CpuIs300L && !Work.CpuIs2000)
        CompileError(ecUnsupportedCpu);
}

// "+" or "-" after the letter sets the switch; true when there was one.
bool ReadSwitch(bool& flag)
{
    // The sign must follow the letter directly: {$I +} is not a switch.
    if (Work.CurChar != '+' && Work.CurChar != '-')
        return false;
    flag = Work.CurChar == '+';
    NextChar();
    return true;
}

void DirectiveC()
{
    NextChar();
    // {$C+} and {$C-} set SourceAsComments; otherwise a "P" goes on to the CPU name, and anything
    // else is ignored.
    if (!ReadSwitch(Work.SourceAsComments) && AsciiUpper(Work.CurChar) == 'P')
        DirectiveCpu();
}

void DirectiveDefine()
{
    // Called with CurChar past the "D", so {$DEFINE X} reads the word "EFINE"; a keyword is
    // accepted as a name too.
    if (ReadDirectiveWord() != "EFINE")
        return;
    NextToken();
    const bool isName = Work.Token == tkIdentifier ||
                        (Work.Token >= FirstKeywordToken && Work.Token <= LastKeywordToken);
    if (!isName)
        return;
    TSymbol* symbol = nullptr;
    NewSymbol(symbol);
    // Defined names are stored in the level-0 tree with a "0" before them, the same form under
    // which DirectiveIfdef looks a name up.
    symbol->Name = "0" + Work.TokenName;
    symbol->Kind = skVariable;
    InsertNewSymbol(Work.SymbolTrees[0], symbol);
}

void DirectiveD()
{
    NextChar();
    // A sign after "D" is a switch with no effect here: it is skipped.
    if (Work.CurChar == '+' || Work.CurChar == '-')
        NextChar();
    else
        DirectiveDefine();
}

void DirectiveElseEndif()
{
    const std::string word = ReadDirectiveWord();
    if (word != "ENDIF" && word != "ELSE")
        return;
    // Every open conditional holds two entries above the base entry.
    if (Work.CondCount < 3)
        CompileError(ecInvalidDirective);
    // ENDIF drops the two entries of the innermost conditional, which leaves the state outside it
    // on top.
    if (word == "ENDIF") {
        PopCond();
        PopCond();
        return;
    }
    // ELSE rebuilds the pair with the condition turned. After {$IFDEF X} with X undefined outside
    // any conditional, the stack is [true, false, false]; ELSE makes it [true, true, true]. Inside
    // a switched-off region outer is false, so the ELSE stays off.
    PopCond();
    const bool cond = PopCond();
    const bool outer = PopCond();
    PushCond(outer);
    PushCond(!cond);
    PushCond(outer && !cond);
}

void DirectiveIfdef()
{
    const std::string word = ReadDirectiveWord();
    // Called past the "I": the word must be "FDEF" or "FNDEF", and any other "IF..." is an invalid
    // directive.
    if (word != "FDEF" && word != "FNDEF")
        CompileError(ecInvalidDirective);
    std::string name = ReadDirectiveWord();
    // The name is cut to SignificantLength and looked up with the "0" prefix that DirectiveDefine
    // gives the names it stores.
    if (name.size() > SignificantLength)
        name.resize(SignificantLength);
    Work.TokenName = "0" + name;
    const bool defined = LookupIdentifier(KindsCondSymbol) != nullptr;
    PushCondition(word == "FDEF" ? defined : !defined);
}

void DirectiveI()
{
    NextChar();
    if (ReadSwitch(Work.SwitchI))
        return;
    if (AsciiUpper(Work.CurChar) == 'F')
        return DirectiveIfdef();
    // Anything that is neither a switch nor "IF..." is an include name; it is opened only at the
    // comment's end, by OpenPendingInclude.
    Work.IncludePending = true;
    ReadDirectiveFileName();
}

void DirectiveL()
{
    NextChar();
    // Only the name is read here; OpenPendingInclude emits the "include" line.
    Work.AsmIncludePending = true;
    ReadDirectiveFileName();
}

// The heap start, the initial stack and the code start are addresses of
// the 16 MiB address space, and even: words and longs lie on them.
void CheckMemoryAddress(std::int32_t value)
{
    // Value 0 passes this check, and in DirectiveMemory it leaves the text as it was.
    constexpr std::int32_t HighestAddress = 0xFFFFFF;
    if (value < 0 || value > HighestAddress)
        CompileError(ecConstantOutOfRange);
    if (value % 2 != 0)
        CompileError(ecOddAddress);
}

void DirectiveMemory()
{
    // Called at the "M": "{$M" and "{$MEM" are accepted, and any other word that starts with "M"
    // is ignored.
    std::string word;
    // The word also ends at the comment's end, which it must not swallow.
    while (Work.CurChar != ' ' && Work.CurChar != '\t' && Work.CurChar != '}' && Work.CurChar != '*') {
        word += AsciiUpper(Work.CurChar);
        NextChar();
    }
    if (word != "M" && word != "MEM")
        return;
    String28* const texts[] = {&Work.HeapText, &Work.StackText, &Work.PcText};
    // Up to three numbers, in the order heap, stack, code start, separated by commas; reading
    // stops at the first token after a number that is not a comma. For {$M 4096,65280}, HeapText
    // and StackText get the text HexLong makes, and PcText keeps its value.
    for (String28* text : texts) {
        const std::int32_t value = ReadDirectiveNumber();
        CheckMemoryAddress(value);
        // Once the start-up lines are written, the code and the variables
        // already declared rely on the layout they used: it stays.
        if (value != 0 && !Work.MemoryLayoutWritten) {
            TOperandText hex;
            HexLong(value, hex);
            *text = hex;
        }
        if (Work.Token != tkComma)
            return;
    }
}

void DirectiveU()
{
    NextChar();
    ReadSwitch(Work.ListUnused);
}

void DirectiveV()
{
    NextChar();
    ReadSwitch(Work.SwitchV);
}

void Dispatch()
{
    // ELSE, ENDIF and IF... are read even in a switched-off region, so the stack keeps one pair of
    // entries for each conditional.
    const bool on = TopCond();
    switch (AsciiUpper(Work.CurChar)) {
    case 'E': return DirectiveElseEndif();
    case 'I':
        if (on)
            return DirectiveI();
        NextChar();
        if (AsciiUpper(Work.CurChar) == 'F')
            DirectiveIfdef();
        return;
    default: break;
    }
    if (!on)
        return;
    switch (AsciiUpper(Work.CurChar)) {
    case 'C': return DirectiveC();
    case 'D': return DirectiveD();
    case 'L': return DirectiveL();
    case 'M': return DirectiveMemory();
    case 'U': return DirectiveU();
    case 'V': return DirectiveV();
    default: return;
    }
}

// --------------------------------------------------------- include files

void EmitAsmInclude()
{
    FlushLines();
    PutBackCurChar();
    // The name was upper-cased when read, so {$L util.obj} becomes "include UTIL.asm".
    Work.DirectiveFileName = std::string(WithoutExtension(Work.DirectiveFileName.view())) + ".asm";
    EmitInstruction("include", Work.DirectiveFileName.view(), "");
}

void OpenIncludeFile()
{
    PutBackCurChar();
    // The name as written, case kept, is resolved against the folder of the file that holds the
    // directive, so a nested include is found relative to the file that includes it.
    PushSourceFile(ResolveIncludeName(Work.DirectiveNameAsWritten, CurrentSource().Folder.view()));
}

}  // namespace

// ------------------------------------------------------------ flag stack

void InitCondStack()
{
    // Entry 0, the base, is true: code outside every conditional is compiled.
    Work.CondStack.fill(false);
    Work.CondStack[0] = true;
    Work.CondCount = 1;
}

void PushCond(bool flag)
{
    if (Work.CondCount >= CondStackSize)
        CompileError(ecNestingTooDeep);
    Work.CondStack[Work.CondCount++] = flag;
}

bool PopCond()
{
    if (Work.CondCount <= 0)
        CompileError(ecInvalidDirective);
    return Work.CondStack[--Work.CondCount];
}

bool TopCond()
{
    // An empty stack counts as switched off.
    return Work.CondCount > 0 && Work.CondStack[Work.CondCount - 1];
}

void PushCondition(bool cond)
{
    // Net two entries are added: [outer, cond, cond && outer], so the top is on only when both
    // are.
    const bool outer = PopCond();
    PushCond(outer);
    PushCond(cond);
    PushCond(cond && outer);
}

// --------------------------------------------------------------- readers

std::string ReadDirectiveWord()
{
    SkipBlanks();
    std::string word;
    while (IsWordChar(Work.CurChar)) {
        word += AsciiUpper(Work.CurChar);
        NextChar();
    }
    return word;
}

void ReadDirectiveFileName()
{
    SkipBlanks();
    std::string name;
    // A sign after a blank ({$I +}) is kept as the name: it includes nothing.
    if (Work.CurChar == '+' || Work.CurChar == '-') {
        name += Work.CurChar;
        NextChar();
    }
    // The name stops at the first character that cannot be in a file name, or at String255's
    // capacity; the rest of a longer name is not read here.
    while (IsFileNameChar(Work.CurChar) && name.size() < String255::Capacity) {
        name += Work.CurChar;
        NextChar();
    }
    // The name as written keeps its case for the file lookup; the upper-cased copy is the one
    // tested and kept in DirectiveFileName.
    Work.DirectiveNameAsWritten = name;
    name = AsciiUpper(name);
    if (!IsSwitchName(name) && IsEmptyFileName(name))
        CompileError(ecInvalidDirective);
    Work.DirectiveFileName = name;
}

std::int32_t ReadDirectiveNumber()
{
    NextToken();
    // Only an expression that starts with an integer is parsed, and only a constant one gives its
    // value; otherwise the result is 0, which DirectiveMemory takes as no change. Work.Token is
    // left at the token after what was read.
    if (Work.Token != tkInteger)
        return 0;
    TExprNode* tree = nullptr;
    ParseExpression(tree);
    const std::int32_t value = IsIntegerConst(tree) ? tree->Value.IntValue : 0;
    DisposeExpression(tree);
    return value;
}

std::string ResolveIncludeName(std::string_view name, std::string_view folder)
{
    // With name "lib\Util" and folder "src/", the text is "lib\Util.pas". The parts "lib" and
    // "Util.pas" are matched in turn, giving "src/lib/Util.pas", or "src/LIB/util.pas" when only
    // those entries exist on disk.
    std::string text = std::string(WithoutExtension(name)) + ".pas";
    std::string path;
    // A leading "\" starts the path from the root, "/".
    if (!text.empty() && text.front() == '\\') {
        path = "/";
        text.erase(0, 1);
    } else {
        path = folder;
    }
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\\', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        // Empty parts, such as those from "\\", are skipped; "/" goes only between parts.
        if (!part.empty()) {
            path = MatchPathPart(path, part);
            if (end < text.size())
                path += "/";
        }
        start = end + 1;
    }
    return path;
}

bool ParseDirective(bool parenStar)
{
    // Each directive starts with nothing pending. A single blank as the file name is no switch
    // name, and with no flag set OpenPendingInclude does nothing.
    Work.IncludePending = false;
    Work.AsmIncludePending = false;
    Work.DirectiveFileName = " ";
    // Only a token read inside this directive can be its comment's end.
    Work.Token = tkComment;
    if (Work.CurChar != '$')
        return false;
    NextChar();
    Dispatch();
    // A directive that reads tokens, such as {$M 4096}, may already have read the closing "}" or
    // "*)"; this result tells the caller so.
    return Work.Token == (parenStar ? tkStarRParen : tkRBrace);
}

void OpenPendingInclude()
{
    // A switch name, such as "+" from {$I +}, includes nothing, not even a pending {$L} file.
    if (IsSwitchName(Work.DirectiveFileName.view()))
        return;
    if (Work.AsmIncludePending) {
        Work.AsmIncludePending = false;
        EmitAsmInclude();
    }
    if (!Work.IncludePending)
        return;
    Work.IncludePending = false;
    OpenIncludeFile();
}
