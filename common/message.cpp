/*
 * Keeps one process-wide message function behind a mutex. ShowMessageBox copies it under the lock
 * and calls the copy after the lock is released, so the function may itself show messages or
 * install another function. MessageRecorder swaps in a function that appends to its own list, and
 * restores the previous function when it is destroyed.
 */
#include "message.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace {

std::mutex messageMutex;
MessageFunction currentFunction = ConsoleMessage;

}  // namespace

void ConsoleMessage(const std::string& text, const std::string& caption, MessageIcon icon)
{
    std::ostream& out = icon == MessageIcon::Information ? std::cout : std::cerr;
    out << caption << ": " << text << std::endl;
}

void ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon)
{
    MessageFunction function;
    {
        std::lock_guard<std::mutex> lock(messageMutex);
        function = currentFunction;
    }
    // An empty function, as installed by passing an empty MessageFunction, drops the message.
    if (function)
        function(text, caption, icon);
}

MessageFunction SetMessageFunction(MessageFunction function)
{
    std::lock_guard<std::mutex> lock(messageMutex);
    return std::exchange(currentFunction, std::move(function));
}

MessageRecorder::MessageRecorder()
{
    previous_ = SetMessageFunction([this](const std::string& text, const std::string& caption, MessageIcon icon) {
        messages_.push_back({text, caption, icon});
    });
}

MessageRecorder::~MessageRecorder()
{
    SetMessageFunction(std::move(previous_));
}
