#pragma once

#include <QString>
#include <functional>

#include "platform/core/event.h"
#include "platform/dataset/column.h"
#include "platform/dataset/value.h"

namespace platform {

class Dataset;

enum class FieldKind { Data, Calculated, Lookup };

// One column of a dataset, reading and writing the current row. It belongs to the dataset and keeps its address,
// settings and handlers while the dataset is closed and opened, so controls can be bound before the first open.
class Field {
public:
    Field(Dataset& owner, QString name, FieldType type);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    // Gets the new value before it is stored, and refuses it by throwing.
    Event<const Value&> OnValidate;
    // After a value has been stored, whether by a control or by code.
    Event<> OnChange;
    // May replace the text that controls and reports show.
    Event<QString&> OnGetText;

    Dataset& Owner() const { return owner_; }
    const QString& Name() const { return def_.name; }
    FieldType Type() const { return def_.type; }
    int Size() const { return def_.size; }
    int Number() const { return def_.number; }
    FieldKind Kind() const { return kind_; }
    // False for a data field while the dataset is closed, or when the open dataset has no such column.
    bool Bound() const { return bound_ || kind_ != FieldKind::Data; }
    bool CanModify() const;

    bool Required() const { return required_ || def_.required; }
    bool ReadOnly() const { return readOnly_; }
    const QString& DisplayLabel() const { return label_.isEmpty() ? Name() : label_; }
    const QString& DisplayFormat() const { return format_; }
    const QString& Origin() const { return origin_; }
    Field& SetRequired(bool required = true);
    Field& SetReadOnly(bool readOnly = true);
    Field& SetDisplayLabel(QString label);
    // A number or date picture (see platform/core/format.h), or "yes text;no text" for a Boolean.
    Field& SetDisplayFormat(QString picture);
    Field& SetOrigin(QString origin);

    // Null when the dataset is closed or empty.
    Value AsValue() const;
    // The value before the running edit; null in an insert.
    Value OldValue() const;
    bool IsNull() const { return AsValue().IsNull(); }
    bool AsBoolean() const { return AsValue().AsBoolean(); }
    // These four take a stored value straight from the row where its dataset can, and give what AsValue() would.
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    QString AsString() const;
    Date AsDate() const { return AsValue().AsDate(); }
    Time AsTime() const { return AsValue().AsTime(); }
    DateTime AsDateTime() const { return AsValue().AsDateTime(); }
    QByteArray AsBytes() const { return AsValue().AsBytes(); }
    // The value through the display format and OnGetText.
    QString DisplayText() const;

    // Converts (text is parsed; text too long is cut to the size), validates, stores, and tells OnChange and the
    // controls. The dataset must be in edit or insert.
    void SetValue(const Value& value);
    void Clear() { SetValue({}); }
    // These store what SetValue would, taking the value straight into the row where its dataset can.
    void SetInteger(qint64 number);
    void SetFloat(double number);
    void SetString(const QString& text);

    // The bytes of a BLOB field. Both throw UserError when the file fails.
    void LoadFromFile(const QString& path);
    void SaveToFile(const QString& path) const;

    // Moves the keyboard focus to the first control that shows this field.
    void FocusControl();

private:
    friend class Dataset;

    Dataset& owner_;
    FieldDef def_;
    FieldKind kind_ = FieldKind::Data;
    bool bound_ = false;
    bool required_ = false;
    bool readOnly_ = false;
    QString label_;
    QString format_;
    QString origin_;
    std::size_t slot_ = 0;            // of a derived field, in Row::derived
    std::function<Value()> compute_;  // of a derived field, unless OnCalcFields fills it
    mutable QString lastText_;        // the text that AsString read last, to be filled again in place
};

// `value` as shown for a field of `type` with the display format `picture` (empty: the type's own).
QString FormatValue(const Value& value, FieldType type, const QString& picture = {});

// A field with the type of its column: what dataset[column] gives. Cheap to copy; passes for a Field&.
template <typename T>
class TypedField {
public:
    explicit TypedField(Field& field) : field_(&field) {}

    T Get() const {
        if constexpr (std::same_as<T, int>)
            return field_->AsInteger();
        else if constexpr (std::same_as<T, qint64>)
            return field_->AsLargeInt();
        else if constexpr (std::same_as<T, double>)
            return field_->AsFloat();
        else if constexpr (std::same_as<T, QString>)
            return field_->AsString();
        else
            return field_->AsValue().template As<T>();
    }
    T Old() const { return field_->OldValue().template As<T>(); }
    template <StorableAs<T> From>
    void Set(From&& value) const {
        if constexpr (std::same_as<T, int> || std::same_as<T, qint64>)
            field_->SetInteger(T(value));
        else if constexpr (std::same_as<T, double>)
            field_->SetFloat(T(value));
        else if constexpr (std::same_as<T, QString>)
            field_->SetString(T(std::forward<From>(value)));
        else
            field_->SetValue(T(std::forward<From>(value)));
    }

    Field* operator->() const { return field_; }
    Field& operator*() const { return *field_; }
    operator Field&() const { return *field_; }

private:
    Field* field_;
};

}  // namespace platform
