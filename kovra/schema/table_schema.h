#pragma once

#include <QString>
#include <array>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "platform/dataset/column.h"

namespace kovra {

using namespace platform;

class TableSchema;

// How a column is stored, beyond its name and type.
struct ColumnLayout {
    const AnyColumn* column = nullptr;
    int size = 0;  // of a text
    bool upperCase = false;
    const char* defaultValue = "";
    const char* description = "";
    const ColumnLayout* previous = nullptr;
};

// A column of a stored table. It passes for its Column<T>, and knows its table.
template <typename T>
class TableColumn : public Column<T> {
public:
    constexpr const TableSchema& Table() const { return *table_; }
    constexpr int Size() const { return layout_.size; }

protected:
    constexpr TableColumn(TableSchema* table, std::string_view name, FieldType type, ColumnLayout layout);

private:
    const TableSchema* table_;
    ColumnLayout layout_;
};

enum IndexOption : unsigned {
    kTrailing = 1,  // key compression: trailing bytes only
    kFull = 2,      // key compression: all
    kUnique = 4,
    kAnyCase = 8,
    kDescending = 16,
};

// An index of a stored table. The one without a name is the primary index, which is always unique.
class TableIndex {
public:
    // Lets a list of columns be written in braces.
    struct Segment {
        constexpr Segment(const AnyColumn& column) : column(&column) {}
        const AnyColumn* column;
    };

    constexpr TableIndex(TableSchema* table, const char* name, std::initializer_list<Segment> key,
                         unsigned options = 0);
    TableIndex(const TableIndex&) = delete;

    constexpr const TableSchema& Table() const { return *table_; }
    QString Name() const { return QString::fromLatin1(name_); }
    std::span<const AnyColumn* const> Key() const { return {key_.data(), keySize_}; }
    bool IsPrimary() const { return *name_ == 0; }
    bool Has(IndexOption option) const { return (options_ & option) != 0; }

private:
    friend class TableSchema;

    const TableSchema* table_;
    const char* name_;
    std::array<const AnyColumn*, 6> key_{};
    std::size_t keySize_ = 0;
    unsigned options_;
    const TableIndex* previous_;
};

struct TableProperties {
    const char* name = "";
    const char* description = "";
    int version = 1;
    int blobBlockSize = 512;
    int locale = 0;
    bool encrypted = false;  // with the installation's table password
    int lastAutoInc = 0;
    // The texts, separated by ";", whose pieces of three characters the table's full-text index keeps, so that a
    // search finds the rows whose text holds a word without looking at every text.
    const char* pieceFields = "";
};

inline constexpr int kAustralianEnglish = 3081;

// The one declaration of a table, from which it is created, upgraded and read. A table derives from this and lists its
// columns in record order and then its indexes, the primary one first; each member enters itself as it is constructed.
//
//     shades.Get(Shades.OnHold)                  a column, typed
//     company.Find(Stock.iBarCode, {barCode})    an index
//     company.Find(Stock, {stockId})             a table stands for its primary index
class TableSchema {
public:
    TableSchema(const TableSchema&) = delete;

    QString TableName() const { return QString::fromLatin1(properties_.name); }
    constexpr const TableProperties& Properties() const { return properties_; }
    std::vector<const ColumnLayout*> Columns() const;
    std::vector<const TableIndex*> Indexes() const;
    constexpr operator const TableIndex&() const { return *primary_; }

protected:
    constexpr explicit TableSchema(TableProperties properties) : properties_(properties) {}

    // {this, name, default value, description}
    template <typename T, FieldType kType>
    struct Plain : TableColumn<T> {
        constexpr Plain(TableSchema* table, std::string_view name, const char* initial = "", const char* about = "")
            : TableColumn<T>(table, name, kType, {.defaultValue = initial, .description = about}) {}
    };

    // {this, name, size, default value, description}
    template <bool kUpperCase>
    struct Sized : TableColumn<QString> {
        constexpr Sized(TableSchema* table, std::string_view name, int size, const char* initial = "",
                        const char* about = "")
            : TableColumn(table, name, FieldType::String,
                          {.size = size, .upperCase = kUpperCase, .defaultValue = initial, .description = about}) {}
    };

    using AutoInc = Plain<int, FieldType::AutoInc>;
    using Integer = Plain<int, FieldType::Integer>;
    using SmallInt = Plain<int, FieldType::SmallInt>;
    using Boolean = Plain<bool, FieldType::Boolean>;
    using Float = Plain<double, FieldType::Float>;
    using Currency = Plain<double, FieldType::Currency>;
    using DateOnly = Plain<Date, FieldType::Date>;
    using TimeOnly = Plain<Time, FieldType::Time>;
    using Timestamp = Plain<DateTime, FieldType::DateTime>;
    using Text = Sized<false>;
    using UpperText = Sized<true>;
    using Memo = Plain<QString, FieldType::Memo>;
    using Blob = Plain<QByteArray, FieldType::Blob>;
    using Graphic = Plain<QByteArray, FieldType::Graphic>;
    using Index = TableIndex;

private:
    template <typename T>
    friend class TableColumn;
    friend class TableIndex;

    TableProperties properties_;
    const ColumnLayout* lastColumn_ = nullptr;
    const TableIndex* lastIndex_ = nullptr;
    const TableIndex* primary_ = nullptr;
};

template <typename T>
constexpr TableColumn<T>::TableColumn(TableSchema* table, std::string_view name, FieldType type, ColumnLayout layout)
    : Column<T>(name, type), table_(table), layout_(layout) {
    layout_.column = this;
    layout_.previous = table->lastColumn_;
    table->lastColumn_ = &layout_;
}

constexpr TableIndex::TableIndex(TableSchema* table, const char* name, std::initializer_list<Segment> key,
                                 unsigned options)
    : table_(table), name_(name), options_(options), previous_(table->lastIndex_) {
    for (const Segment& segment : key)
        key_[keySize_++] = segment.column;
    if (*name == 0)
        table->primary_ = this;
    table->lastIndex_ = this;
}

}  // namespace kovra
