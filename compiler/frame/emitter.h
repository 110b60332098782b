#pragma once
// Every instruction of the compiler goes through EmitInstruction.

#include <string_view>

void EmitInstruction(std::string_view opcode, std::string_view operand1, std::string_view operand2);
