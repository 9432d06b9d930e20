/*
 * Puts message boxes, path choosers and modal loops before the user, through the object given to
 * SetPrompts or else the desktop's own. The free functions that wait make a temporary Prompting
 * and call through its arrow operator; it lives to the end of the statement, so the hourglass is
 * away for just that call. Prompting and WaitCursor share one plain counter, and widgets belong to
 * the GUI thread, so all this must run there.
 */
#include "platform/forms/window/prompts.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>

namespace platform {
namespace {

// The reply's number is the index, so the table must keep the order of Reply: Yes is 2 and gives
// QMessageBox::Yes.
QMessageBox::StandardButton ButtonFor(Reply reply) {
    constexpr QMessageBox::StandardButton kButtons[] = {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes,
                                                        QMessageBox::No};
    return kButtons[static_cast<int>(reply)];
}

QMessageBox::Icon IconFor(MessageKind kind) {
    constexpr QMessageBox::Icon kIcons[] = {QMessageBox::Information, QMessageBox::Warning, QMessageBox::Critical,
                                            QMessageBox::Question};
    return kIcons[static_cast<int>(kind)];
}

// The dialog must still be up when exec starts, since a quit that comes earlier is forgotten and
// the loop would then wait on.
class LoopUntilHidden : public QEventLoop {
public:
    explicit LoopUntilHidden(QWidget& dialog) {
        dialog.installEventFilter(this);
        connect(&dialog, &QObject::destroyed, this, &QEventLoop::quit);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        // Sent on an explicit hide only; minimising the dialog does not end the loop.
        if (event->type() == QEvent::HideToParent)
            quit();
        return false;
    }
};

class DesktopPrompts : public Prompts {
public:
    Reply Ask(const MessageBox& box) override {
        QMessageBox dialog(IconFor(box.kind), box.title, box.text, QMessageBox::NoButton, QApplication::activeWindow());
        // Otherwise text that looks like HTML would be shown as markup.
        dialog.setTextFormat(Qt::PlainText);
        for (const Reply reply : box.replies)
            dialog.addButton(ButtonFor(reply));
        // Here and below, replies must hold at least one entry.
        dialog.setDefaultButton(ButtonFor(box.replies.front()));
        dialog.setEscapeButton(ButtonFor(box.replies.back()));
        const int pressed = dialog.exec();
        // Compares the pressed button with each reply's button: for {Yes, No}, a press of No finds
        // the second entry. Without a match the last reply, the one for Esc, stands.
        const auto found = std::ranges::find(box.replies, pressed, ButtonFor);
        return found == box.replies.end() ? box.replies.back() : *found;
    }

    std::optional<QString> ChoosePath(const PathRequest& request) override {
        QWidget* parent = QApplication::activeWindow();
        QString path;
        if (request.kind == PathRequest::Kind::OpenFile)
            path = QFileDialog::getOpenFileName(parent, request.title, request.start, request.filter);
        else if (request.kind == PathRequest::Kind::SaveFile)
            path = QFileDialog::getSaveFileName(parent, request.title, request.start, request.filter);
        else
            path = QFileDialog::getExistingDirectory(parent, request.title, request.start);
        // Qt returns an empty path when the user cancels.
        return path.isEmpty() ? std::nullopt : std::optional(path);
    }

    void RunModal(QWidget& dialog) override { LoopUntilHidden(dialog).exec(QEventLoop::DialogExec); }
};

Prompts* replacement = nullptr;
int promptCount = 0;
int refusalCount = 0;
int waitCursors = 0;

// One wait for the user, during which the hourglass is put away.
class Prompting {
public:
    // With two WaitCursors alive the count goes from 2 to 0 and the single override cursor is
    // lifted. A WaitCursor made by a handler during the wait thus counts from 0 and shows its own
    // hourglass; the destructor puts the 2 back.
    Prompting() : suspended_(std::exchange(waitCursors, 0)) {
        ++promptCount;
        if (suspended_ > 0)
            QApplication::restoreOverrideCursor();
    }

    ~Prompting() {
        waitCursors = suspended_;
        if (suspended_ > 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }

    Prompts* operator->() const {
        static DesktopPrompts desktop;
        return replacement ? replacement : &desktop;
    }

private:
    int suspended_;
};

}  // namespace

// The pointer is not owned, so the object must outlive its use here.
void SetPrompts(Prompts* prompts) {
    replacement = prompts;
}

Reply MsgBox(const MessageBox& box) {
    const Reply reply = Prompting()->Ask(box);
    if (box.kind == MessageKind::Question && (reply == Reply::No || reply == Reply::Cancel))
        ++refusalCount;
    return reply;
}

bool Question(const QString& text) {
    // Esc gives No, the last reply, and so false.
    return MsgBox({MessageKind::Question, "Confirm", text, {Reply::Yes, Reply::No}}) == Reply::Yes;
}

void Information(const QString& text) {
    MsgBox({MessageKind::Information, "Information", text});
}

void Warning(const QString& text) {
    MsgBox({MessageKind::Warning, "Warning", text});
}

void ErrorInfo(const QString& text) {
    MsgBox({MessageKind::Error, "Error", text});
}

std::optional<QString> ChooseFileToOpen(const QString& title, const QString& filter, const QString& start) {
    return Prompting()->ChoosePath({PathRequest::Kind::OpenFile, title, start, filter});
}

std::optional<QString> ChooseFileToSave(const QString& title, const QString& filter, const QString& start) {
    return Prompting()->ChoosePath({PathRequest::Kind::SaveFile, title, start, filter});
}

std::optional<QString> ChooseFolder(const QString& title, const QString& start) {
    return Prompting()->ChoosePath({PathRequest::Kind::Folder, title, start});
}

void RunModal(QWidget& dialog) {
    Prompting()->RunModal(dialog);
}

int PromptCount() {
    return promptCount;
}

int RefusalCount() {
    return refusalCount;
}

WaitCursor::WaitCursor() {
    // Only the outermost sets the cursor, and the last to go restores it.
    if (waitCursors++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    if (--waitCursors == 0)
        QApplication::restoreOverrideCursor();
}

}  // namespace platform
