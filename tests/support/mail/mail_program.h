#pragma once

#include <QStringList>

#include "tests/support/files/temp_folder.h"

namespace testing_support {

// While it lives, the search path holds nothing but an xdg-email that notes its arguments and ends with `exitCode`.
class FakeMailProgram {
public:
    explicit FakeMailProgram(int exitCode = 0);
    ~FakeMailProgram();

    // Of the last call.
    QStringList Arguments() const;
    void Uninstall();

private:
    TempFolder folder_;
    QByteArray path_ = qgetenv("PATH");
};

}  // namespace testing_support
