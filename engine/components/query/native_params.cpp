/*
 * Turns parameters into the typed, encoded form that statements take, and back again. Going in,
 * the type is settled first, then the value is converted to it and encoded; coming out, the bytes
 * are decoded by the type that travels with them.
 */
#include "engine/components/query/native_params.h"

#include "engine/base/values/numbers.h"
#include "engine/components/data/native_values.h"
#include "platform/core/ansi.h"
#include "platform/dataset/dataset_error.h"

namespace dovudu {
namespace {

constexpr std::size_t kLongestString = 512;

}  // namespace

StatementParameter ToNative(const TDOVUDUParam& param, platform::FieldType placeType) {
    // DataType is unknown only for a null without a declared type, so placeType never overrides a
    // value's own type.
    const platform::FieldType type = param.DataType() == platform::FieldType::Unknown ? placeType : param.DataType();
    if (type == platform::FieldType::Unknown)
        throw platform::DatasetError(QString("No parameter type for parameter '%1'").arg(param.Name()));

    ValueType native = ToNativeType(type);
    const int decimals = native.dataType == DataType::Bcd ? Currency::kDecimals : 0;
    const platform::Value value = platform::ConvertTo(type, param.AsValue());
    std::string bytes = value.IsNull() ? "" : EncodeValue(native, decimals, value);
    // 512 bytes still go as a string, 513 as a memo. Shorter text loses its trailing blanks unless
    // it is FixedChar: "ab  " becomes "ab", and all blanks become nothing, since npos + 1 is 0.
    if (native.dataType == DataType::String && bytes.size() > kLongestString)
        native = {DataType::Blob, SubType::Memo};
    else if (native.dataType == DataType::String && native.subType != SubType::FixedChar)
        bytes.erase(bytes.find_last_not_of(' ') + 1);
    // Empty bytes count as null, so empty text and an empty BLOB arrive as null too.
    return {platform::ToAnsi(param.Name()),   native.dataType, native.subType, decimals, bytes.empty(),
            Bytes(bytes.begin(), bytes.end())};
}

// No place type is given here, so an untyped null throws.
std::vector<StatementParameter> ToNative(const TDOVUDUParams& params) {
    std::vector<StatementParameter> parameters;
    for (const TDOVUDUParam& param : params)
        parameters.push_back(ToNative(param));
    return parameters;
}

TDOVUDUParams FromNative(std::span<const StatementParameter> parameters) {
    TDOVUDUParams params;
    for (const StatementParameter& parameter : parameters) {
        const ValueType type{parameter.dataType, parameter.subType};
        // Of several parameters with one name, the last value stays.
        TDOVUDUParam& param = params.CreateParam(platform::FromAnsi(parameter.name), ToFieldType(type));
        param.SetValue(parameter.isNull ? platform::Value() : DecodeValue(type, parameter.value));
    }
    return params;
}

}  // namespace dovudu
