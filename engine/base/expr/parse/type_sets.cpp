/*
 * Turns a set of accepted types into the English list that error messages print, by walking a
 * fixed table of labels in the table's own order.
 */
#include "engine/base/expr/parse/type_sets.h"

#include <optional>
#include <string_view>

namespace dovudu {
namespace {

struct TypeLabel {
    std::string_view name;
    DataType dataType;
    // Set where one data type goes by several names told apart by subtype; without it the data
    // type alone decides.
    std::optional<SubType> subType;
};

// A name must hold no space, because Describe finds the last name of its list by the last space.
constexpr TypeLabel kTypeLabels[] = {
    {"FixedChar", DataType::String, SubType::FixedChar},
    {"GUID", DataType::String, SubType::Guid},
    {"String", DataType::String, SubType::None},
    {"Bytes", DataType::Bytes},
    {"VarBytes", DataType::VarBytes},
    {"Boolean", DataType::Boolean},
    {"SmallInt", DataType::SmallInt},
    {"Word", DataType::Word},
    {"AutoInc", DataType::Integer, SubType::AutoInc},
    {"Integer", DataType::Integer, SubType::None},
    {"LargeInt", DataType::LargeInt},
    {"Currency", DataType::Float, SubType::Money},
    {"Float", DataType::Float, SubType::None},
    {"BCD", DataType::Bcd},
    {"Date", DataType::Date},
    {"Time", DataType::Time},
    {"Timestamp", DataType::TimeStamp},
    {"Memo", DataType::Blob, SubType::Memo},
    {"Graphic", DataType::Blob, SubType::Graphic},
    {"BLOB", DataType::Blob, SubType::None},
};

}  // namespace

std::string TypeSet::Describe() const {
    std::string list = "NULL";
    int count = 0;
    for (const auto& [name, dataType, subType] : kTypeLabels) {
        if (subType ? Contains(ValueType{dataType, *subType}) : Contains(dataType)) {
            list.append(", ").append(name);
            ++count;
        }
    }
    // With Date and Time, "NULL, Date, Time" becomes "NULL, Date, or Time"; an empty set gives
    // just "NULL expression".
    if (count > 1) {
        list.insert(list.rfind(' '), " or");
    }
    return list + " expression";
}

}  // namespace dovudu
