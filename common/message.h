#pragma once
// Every message box of the three programs goes through ShowMessageBox.  The
// window installs a function that shows a QMessageBox; the console face one
// that prints; tests a recorder, so that nothing modal blocks a test.
// Texts and captions are UTF-8 (decode CP932 texts before showing them).

#include <functional>
#include <string>
#include <vector>

enum class MessageIcon { Information, Warning, Error };

using MessageFunction =
    std::function<void(const std::string& text, const std::string& caption, MessageIcon icon)>;

void ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon);

// Installs a new message function and returns the one it replaces.
MessageFunction SetMessageFunction(MessageFunction function);

// Prints the caption and text of a message: errors and warnings to standard
// error, information to standard output.
void ConsoleMessage(const std::string& text, const std::string& caption, MessageIcon icon);

struct RecordedMessage {
    std::string text;
    std::string caption;
    MessageIcon icon;
};

// Records every message while it lives; the previous function comes back at
// its end.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const std::vector<RecordedMessage>& messages() const { return messages_; }
    void clear() { messages_.clear(); }

private:
    std::vector<RecordedMessage> messages_;
    MessageFunction previous_;
};
