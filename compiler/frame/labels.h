#pragma once
// Local labels, their reference counts and placeholders.

#include <string_view>

void ResetLabels();
int NewLabelNumber();
void DefineLabel(bool flush, std::string_view label);
