#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <optional>

namespace kovra {

// Sees to it that one program runs for each configuration folder.
class SingleInstance {
public:
    SingleInstance();

    // The first one holds the place for as long as it lives, and comes forward when asked to.
    bool IsFirst() const { return first_; }

private:
    void Answer();

    QLockFile lock_;
    QLocalServer server_;
    bool first_;
};

// Brings the running program forward, and gives the title of its front window; nothing when it does not answer.
std::optional<QString> ActivatePrevInstance();

}  // namespace kovra
