#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/error_codes.h"

namespace dovudu {

// The names and positions that an error's message shows. Give only what applies:
//     RaiseError(DOVUDU_KEYVIOL, {.tableName = table, .indexName = index});
// Which of the engine's files an error names, where it names one: a table's three, or the journal or swap record of a
// change to a table's files that did not finish. So a program tells a damaged index file from a damaged data file.
enum class EngineFile { None, Data, Index, Blob, Journal, SwapRecord };

struct ErrorContext {
    std::string remoteName;
    std::string userName;
    std::string databaseName;
    std::string tableName;  // Also the name of a backup file or of another engine file.
    std::string fieldName;
    std::string indexName;
    std::string message;
    // What the failure beneath this one reported, where the error's own text has no place for it: it follows the text.
    std::string cause;
    std::string procedureName;
    std::string eventName;
    int line = 0;
    int column = 0;
    int sessionId = 0;
    int osErrorNumber = 0;
    int socketErrorNumber = 0;
    // The damage is of a kind that no repair of the table mends: its message gives no advice to run one.
    bool beyondRepair = false;
    EngineFile file = EngineFile::None;
};

// The cause of a DOVUDU_INDEXCORRUPT raised before a write: the table's index file ends before the pages that its
// header counts, since someone cut it while the table was open. Nothing was written.
inline constexpr std::string_view kIndexFileCutShort = "its index file was cut short while the table was open";

// Any failure of the engine. what() reads "DOVUDU Engine Error # <code> <message>".
class EDOVUDUEngineError : public std::runtime_error {
public:
    EDOVUDUEngineError(int code, ErrorContext context);

    int ErrorCode() const { return code_; }
    const ErrorContext& Context() const { return context_; }

private:
    int code_;
    ErrorContext context_;
};

// A text that is not the date, time, number or boolean that it should be.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Ends an operation without a message: a declined login, a cancelled query.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Throws EDOVUDUEngineError. The calling thread's pending numbers move into a context that has none.
[[noreturn]] void RaiseError(int code, ErrorContext context = {});

// Record the numbers that the calling thread's next RaiseError reports.
void SetOSErrorNumber(int number);
void SetSocketErrorNumber(int number);

// The message of a code, at most 254 characters.
std::string GetErrorString(int code, const ErrorContext& context);

// The constant name of a code, such as "DOVUDU_EOF"; empty when it has none.
std::string_view TranslateErrorConstant(int code);

// The code of an engine error; DOVUDU_OSUNKNOWN for any other exception.
int ConvertExceptionToCode(const std::exception& error);

}  // namespace dovudu
