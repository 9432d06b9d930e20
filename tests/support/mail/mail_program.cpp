/*
 * Puts a shell script named xdg-email into a temporary folder and makes that folder the whole
 * PATH, until the destructor puts the old value back. The script writes its arguments to a file
 * beside itself, which Arguments reads.
 */
#include "tests/support/mail/mail_program.h"

#include <filesystem>

namespace testing_support {

FakeMailProgram::FakeMailProgram(int exitCode) {
    const std::string program = folder_.File("xdg-email");
    // A NUL ends each argument, so blanks and line breaks within one survive.
    WriteFile(program, "#!/bin/sh\nprintf '%s\\0' \"$@\" >\"$0.arguments\"\nexit " + std::to_string(exitCode));
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    qputenv("PATH", folder_.Path().c_str());
}

FakeMailProgram::~FakeMailProgram() {
    qputenv("PATH", path_);
}

QStringList FakeMailProgram::Arguments() const {
    return QString::fromStdString(ReadFile(folder_.File("xdg-email.arguments"))).split(QChar(0), Qt::SkipEmptyParts);
}

void FakeMailProgram::Uninstall() {
    std::filesystem::remove(folder_.File("xdg-email"));
}

}  // namespace testing_support
