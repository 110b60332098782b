#pragma once
// CONST sections and typed constants.

void ParseConstSection();
