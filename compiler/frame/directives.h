#pragma once
// Directives inside comments, conditional compilation and include files.

// Called with CurChar at the first character after "{$" or "(*$"; true when
// the directive consumed the comment's closing "}" or "*)".
bool ParseDirective(bool parenStar);
// Called at the end of every "{" and "(*" comment.
void OpenPendingInclude();

void InitCondStack();
void PushCond(bool flag);
bool PopCond();
bool TopCond();
