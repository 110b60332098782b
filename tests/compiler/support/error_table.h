#pragma once
// Tables of programs that a compilation must stop on: each row's
// declarations and main body, and the number of the error it reports.

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

struct ProgramErrorCase {
    std::string declarations;
    std::string body;
    int error;  // 0: the program compiles
    friend void PrintTo(const ProgramErrorCase& c, std::ostream* os)
    {
        *os << c.declarations << " / " << c.body;
    }
};

// "PROGRAM P;" with the declarations, and the body between BEGIN and END.
std::string ProgramWithBody(const std::string& declarations, const std::string& body);

// Compiles the case's program: it finishes exactly when the case expects
// no error, and otherwise the message and the report written into the
// ".asm" file give the case's error number.
void ExpectProgramError(const ProgramErrorCase& c);
// The same for every row of a table.
void ExpectProgramErrors(std::initializer_list<ProgramErrorCase> cases);
