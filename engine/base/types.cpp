/*
 * Maps native types to their default data sizes and to the names that SQL uses for them. A
 * string's data size counts its terminating zero but its SQL length does not, so the naming
 * function takes one off before StringTypeToSQL writes the length. Both public functions are
 * switches without shared state, and a type that they do not list gives 0 or an empty string.
 */
#include "engine/base/types.h"

#include <fmt/format.h>

namespace dovudu {
namespace {

// For a string this means 512 characters and the terminating zero.
constexpr int kDefaultVariableSize = 513;
constexpr int kDefaultWideSize = 256;

std::string StringTypeToSQL(SubType subType, int length) {
    switch (subType) {
        // A GUID has one fixed length, so the length passed in is ignored.
        case SubType::Guid: return "GUID";
        case SubType::FixedChar: return fmt::format("CHAR({})", length);
        case SubType::WideChar: return fmt::format("WIDECHAR({})", length);
        default: return fmt::format("VARCHAR({})", length);
    }
}

}  // namespace

int DefaultDataSize(DataType type, SubType subType) {
    using enum DataType;
    switch (type) {
        case String:
            if (subType == SubType::Guid) {
                return kGuidDataSize;
            }
            return subType == SubType::WideChar ? kDefaultWideSize : kDefaultVariableSize;
        case Blob:
        case Bytes:
        case VarBytes: return kDefaultVariableSize;
        case Boolean:
        case SmallInt:
        case Word: return 2;
        case Date:
        case Integer:
        case Time: return 4;
        case Float:
        case TimeStamp:
        case LargeInt: return 8;
        case Bcd: return kBcdSize;
        default: return 0;
    }
}

std::string NativeDataTypeToSQLString(DataType type, SubType subType, int dataSize, int decimals) {
    using enum DataType;
    switch (type) {
        // A data size of 21 becomes VARCHAR(20), because the last byte is the terminator's.
        case String: return StringTypeToSQL(subType, dataSize - 1);
        case Date: return "DATE";
        case Blob: return subType == SubType::Memo ? "MEMO" : subType == SubType::Graphic ? "GRAPHIC" : "BLOB";
        case Boolean: return "BOOLEAN";
        case SmallInt: return "SMALLINT";
        case Integer: return subType == SubType::AutoInc ? "AUTOINC" : "INTEGER";
        case Float: return subType == SubType::Money ? "MONEY" : "FLOAT";
        case Bcd: return fmt::format("DECIMAL(0,{})", decimals);
        case Bytes: return fmt::format("BYTES({})", dataSize);
        case Time: return "TIME";
        case TimeStamp: return "TIMESTAMP";
        case Word: return "WORD";
        case VarBytes: return fmt::format("VARBYTES({})", dataSize);
        case LargeInt: return "LARGEINT";
        default: return {};
    }
}

}  // namespace dovudu
