#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

namespace platform {

// A failed check. Its message is written for the user and is shown as it stands.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString Message() const { return QString::fromUtf8(what()); }
};

// Ends an operation without a message, because the user has been told already or has declined.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace platform
