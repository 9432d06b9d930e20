#pragma once

#include <QString>
#include <deque>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/dataset/field_def.h"
#include "platform/dataset/value.h"

namespace dovudu {

// A named value for a statement, a custom function or a server procedure.
class TDOVUDUParam {
public:
    explicit TDOVUDUParam(QString name, platform::FieldType type = platform::FieldType::Unknown)
        : name_(std::move(name)), type_(type) {}

    const QString& Name() const { return name_; }
    // The declared type, or else the one that suits the value.
    platform::FieldType DataType() const;
    platform::FieldType DeclaredType() const { return type_; }
    void SetDataType(platform::FieldType type);  // clears the value

    const platform::Value& AsValue() const { return value_; }
    bool IsNull() const { return value_.IsNull(); }
    // Converted to the declared type, if there is one. Blank text reaches the engine as null.
    void SetValue(const platform::Value& value);
    void Clear() { value_ = {}; }
    // A value has been set, so it does not follow a master's field.
    bool Bound() const { return bound_; }

    // The bytes of a BLOB. Both throw UserError when the file fails.
    void LoadFromFile(const QString& path);
    void SaveToFile(const QString& path) const;

    bool operator==(const TDOVUDUParam&) const = default;

private:
    QString name_;
    platform::FieldType type_;
    platform::Value value_;
    bool bound_ = false;
};

// An entry for each place of a parameter. Entries of the same name, compared without regard to case, share the one
// type and value of the first of them; iterating goes over each name once. Adding leaves the others where they are.
class TDOVUDUParams {
public:
    TDOVUDUParams() = default;
    TDOVUDUParams(std::initializer_list<std::pair<QString, platform::Value>> values);

    // The entry of that name, which is added when there is none.
    TDOVUDUParam& CreateParam(const QString& name, platform::FieldType type = platform::FieldType::Unknown);
    // A further entry, which shares the value of any before it of that name.
    TDOVUDUParam& AddParam(const QString& name, platform::FieldType type = platform::FieldType::Unknown);
    TDOVUDUParam* FindParam(const QString& name);
    TDOVUDUParam& ParamByName(const QString& name);  // throws when there is none
    // Each entry takes the value of the bound one of its name in `source`.
    void AssignValues(const TDOVUDUParams& source);
    void Clear() {
        items_.clear();
        entries_.clear();
    }

    int Count() const { return static_cast<int>(entries_.size()); }
    TDOVUDUParam& operator[](int position) { return items_.at(entries_.at(position)); }
    const TDOVUDUParam& operator[](int position) const { return items_.at(entries_.at(position)); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    bool operator==(const TDOVUDUParams&) const = default;

private:
    std::deque<TDOVUDUParam> items_;    // one for each name
    std::vector<std::size_t> entries_;  // the item of each entry
};

}  // namespace dovudu
