#pragma once
// A compilation opened by hand: the source is the main file, the compiler
// is set up as CompileFile does it up to the first token, and the tests
// then call the block, scope and statement routines directly.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "buffer.h"
#include "compile_helper.h"
#include "driver.h"
#include "errors.h"
#include "filenames.h"
#include "message.h"
#include "outputfile.h"
#include "predefined.h"
#include "scanner.h"
#include "sourcefiles.h"
#include "symbols.h"
#include "workdef.h"

// The parameters the tests declare without a routine, whose list would own
// them; freed with the session's compilation.
inline std::vector<std::unique_ptr<TSymbol>> loneTestParameters;

inline void ReleaseTestCompilation()
{
    ReleaseCompilation();
    loneTestParameters.clear();
}

class SourceSession {
public:
    // A session opened while another is still open ends the other's
    // compilation first: the two share the work variables.
    explicit SourceSession(std::string_view source, int scopeLevel = 1)
    {
        ReleaseTestCompilation();
        PrepareCompileEnvironment();
        OpenSourceFile(folder_.Write("t.pas", source));
        ResetCompiler();
        Work.InterfaceVarOffset = 0;
        InitKeywords();
        DeclarePredefined();
        ClearModuleNames();
        Work.ScopeLevel = scopeLevel;
        Work.SourceAsComments = false;
        NextToken();
    }
    // Ends the compilation as CompileFile does after an error: what it still
    // owns is freed, so that the next session starts from nothing.
    ~SourceSession()
    {
        ReleaseTestCompilation();
        CloseSourceFiles();
        DiscardOutputFile();
    }
    SourceSession(const SourceSession&) = delete;
    SourceSession& operator=(const SourceSession&) = delete;

    // Runs the step; the number of the compile error it raised, 0 for none.
    template <typename Step>
    int Run(Step step)
    {
        try {
            step();
            return 0;
        } catch (const tokeninvalid&) {
            return LastErrorNumber();
        }
    }

    int LastErrorNumber() const
    {
        for (auto it = recorder_.messages().rbegin(); it != recorder_.messages().rend(); ++it)
            if (it->text.find("Error:") != std::string::npos)
                return ErrorNumberIn(it->text);
        return 0;
    }

    const std::vector<RecordedMessage>& Messages() const { return recorder_.messages(); }

    // What the ".asm" file holds so far: while the compilation runs, its
    // temporary file.
    std::string Asm() const
    {
        if (Work.OutputFile == nullptr)
            return folder_.Read("t.asm");
        std::fflush(Work.OutputFile);
        return folder_.Read(WithoutFolder(Work.OutputTemporary));
    }

private:
    TempFolder folder_;
    MessageRecorder recorder_;
};

// The buffered lines as "label|opcode|operand1|operand2".
inline std::vector<std::string> BufferedLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < Work.LineCount; ++i) {
        const TAsmLine& line = ReadLine(i);
        lines.push_back(line.Label.str() + "|" + line.Opcode.str() + "|" + line.Operand1.str() + "|" +
                        line.Operand2.str());
    }
    return lines;
}

// A symbol made as the declarations make them, entered at the current level.
inline TSymbol* DeclareTestSymbol(std::string_view name, TSymbolKind kind, int declNumber)
{
    TSymbol* symbol = nullptr;
    NewSymbol(symbol);
    symbol->Name = name;
    symbol->Kind = kind;
    symbol->DeclNumber = declNumber;
    InsertSymbol(Work.SymbolTrees[Work.ScopeLevel], symbol);
    return symbol;
}

// A parameter entered at the current level with no routine to own it: the
// session frees it.
inline TSymbol* DeclareTestParameter(std::string_view name, int declNumber)
{
    TSymbol* symbol = DeclareTestSymbol(name, skParameter, declNumber);
    loneTestParameters.emplace_back(symbol);
    return symbol;
}
