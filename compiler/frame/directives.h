#pragma once
// Directives inside comments, conditional compilation and include files.

#include <cstdint>
#include <string>
#include <string_view>

// Called with CurChar at the first character after "{$" or "(*$"; true when
// the directive consumed the comment's closing "}" or "*)".
bool ParseDirective(bool parenStar);
// Called at the end of every "{" and "(*" comment: carries out a pending
// {$I name} or {$L name}.
void OpenPendingInclude();

void InitCondStack();
void PushCond(bool flag);
bool PopCond();
bool TopCond();
// Pushes the state outside, the condition and both together.
void PushCondition(bool cond);

std::string ReadDirectiveWord();
void ReadDirectiveFileName();
std::int32_t ReadDirectiveNumber();

// The file an include name stands for: "\" separates folders, a leading "\"
// makes it absolute, otherwise it lies in the given folder; each part is
// matched exactly first, then ignoring ASCII case.  The extension becomes
// ".pas".
std::string ResolveIncludeName(std::string_view name, std::string_view folder);
