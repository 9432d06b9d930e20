#pragma once

#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace platform {

enum class MessageKind { Information, Warning, Error, Question };
enum class Reply { Ok, Cancel, Yes, No };

struct MessageBox {
    MessageKind kind = MessageKind::Information;
    QString title;
    QString text;
    std::vector<Reply> replies{Reply::Ok};  // Enter gives the first, Esc the last
};

struct PathRequest {
    enum class Kind { OpenFile, SaveFile, Folder };

    Kind kind = Kind::OpenFile;
    QString title;
    QString start;
    QString filter;  // "Pictures (*.png *.jpg);;All files (*)"
};

// Every place where the program stops and waits for the user. Tests put their own in place of the desktop's.
class Prompts {
public:
    virtual ~Prompts() = default;

    virtual Reply Ask(const MessageBox& box) = 0;
    virtual std::optional<QString> ChoosePath(const PathRequest& request) = 0;
    // Serves the user until `dialog`, which is on the screen, is hidden or destroyed.
    virtual void RunModal(QWidget& dialog) = 0;
};

// Null brings back the desktop's.
void SetPrompts(Prompts* prompts);

Reply MsgBox(const MessageBox& box);
bool Question(const QString& text);
void Information(const QString& text);
void Warning(const QString& text);
void ErrorInfo(const QString& text);

std::optional<QString> ChooseFileToOpen(const QString& title, const QString& filter, const QString& start = {});
std::optional<QString> ChooseFileToSave(const QString& title, const QString& filter, const QString& start = {});
std::optional<QString> ChooseFolder(const QString& title, const QString& start = {});

void RunModal(QWidget& dialog);

// How often the program has waited for the user; tells a caller whether a handler did.
int PromptCount();
// How often the user has answered a question with No or Cancel.
int RefusalCount();

// Shows the hourglass while it lives, except while the program waits for the user.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace platform
