#pragma once
// A fixture for the tests of the buffer, the emitter, labels, operand texts,
// the register pool and the optimizer hooks: a clean buffer, fresh label
// counts and an output file of its own; compile errors are caught and their
// numbers read back from the message they show.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "buffer.h"
#include "compile_helper.h"
#include "errors.h"
#include "labels.h"
#include "message.h"
#include "regpool.h"
#include "workdef.h"

class EmitFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/tarvel-emit-XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_NE(fd, -1);
        path_ = name;
        Work.OutputFile = fdopen(fd, "wb");
        ASSERT_NE(Work.OutputFile, nullptr);
        ClearState();
    }

    void TearDown() override
    {
        ClearState();
        if (Work.OutputFile != nullptr)
            std::fclose(Work.OutputFile);
        Work.OutputFile = nullptr;
        std::remove(path_.c_str());
    }

    // What the output file holds so far.
    std::string Output() const
    {
        if (Work.OutputFile != nullptr)
            std::fflush(Work.OutputFile);
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // The lines the buffer would write now, without touching the buffer.
    std::string Buffered() const
    {
        std::string text;
        for (int i = 0; i < Work.LineCount; ++i) {
            const TAsmLine& line = ReadLine(i);
            text += line.Label.str() + "|" + line.Opcode.str() + "|" + line.Operand1.str() + "|" +
                    line.Operand2.str() + "\n";
        }
        return text;
    }

    static void Store(std::string_view label, std::string_view opcode, std::string_view operand1 = "",
                      std::string_view operand2 = "")
    {
        BufferInstruction(label, opcode, operand1, operand2);
    }

    static TAsmLine& Line(int i) { return ::Line(i); }

    // The number of the compile error that the action raised; 0 when it
    // raised one without a readable number, -1 when it raised none.
    int ErrorOf(const std::function<void()>& action)
    {
        MessageRecorder recorder;
        try {
            action();
        } catch (const tokeninvalid&) {
            return ReportedErrorNumber(recorder.messages(), 0);
        }
        return -1;
    }

private:
    // The product's reset, as before every compilation; the trees a test
    // left in the address cache are freed first (the test frees its own).
    static void ClearState()
    {
        FlushAddressCache();
        Work.FileDepth = -1;
        ResetCompiler();
    }

    std::string path_;
};
