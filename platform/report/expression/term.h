#pragma once

#include <functional>
#include <vector>

#include "platform/dataset/field.h"

namespace platform::report {

inline const QString kMoneyFormat = "Money";

// A compiled expression.
struct Term {
    std::function<Value()> read;
    FieldType type = FieldType::Unknown;  // known for a field, and for a sum of one

    explicit operator bool() const { return static_cast<bool>(read); }
    // As a condition. One that was left empty holds.
    bool Holds() const;
};

// `format` is "Money" or a picture, and is used only on the kind of value that it suits. Null is empty.
QString Show(const Value& value, FieldType type, const QString& format);

// A compiled text with [expressions].
class Template {
public:
    struct Part {
        QString literal;  // stands before the term
        Term term;        // none after the last literal
        QString format;
    };

    Template() = default;
    explicit Template(std::vector<Part> parts) : parts_(std::move(parts)) {}

    // The term of a text that is one expression and nothing else; otherwise null.
    const Part* Sole() const;
    QString Text(bool escapeHtml = false) const;
    // The value of a sole expression; otherwise the text.
    Value Read() const;

private:
    std::vector<Part> parts_;
};

}  // namespace platform::report
