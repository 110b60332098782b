#pragma once
// Every instruction of the compiler goes through EmitInstruction: the
// pending label is attached, the on-emit rules may rewrite or absorb it, and
// what is left is buffered.

#include <string_view>

void EmitInstruction(std::string_view opcode, std::string_view operand1, std::string_view operand2);
