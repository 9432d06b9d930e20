#pragma once

// The arguments, results and events of cursor operations.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/enums.h"
#include "engine/base/error_codes.h"
#include "engine/base/events.h"
#include "engine/storage/text_words.h"

namespace dovudu {

class TDOVUDUCursor;
struct TDOVUDUExprToken;

// The index position of a cursor that moves in the order of the data file.
inline constexpr int kPhysicalIndexPos = 255;

// How a read ended. Anything but Ok leaves the caller's record buffer zeroed.
enum class ReadResult { Ok = 0, Bof = DOVUDU_BOF, Eof = DOVUDU_EOF, NoRecord = DOVUDU_NOCURRREC };

// What an owner sets before it opens a cursor or runs table maintenance.
struct CursorMode {
    bool exclusive = false;
    bool readOnly = false;     // Opening turns it on for a table that cannot be written.
    bool temporary = false;    // The table's files go when it is closed.
    bool resultSet = false;    // An SQL result; a live one when `sourceTable` is set too.
    bool sourceTable = false;  // An SQL source table. It opens in physical order.
    bool systemOpen = false;   // Opened for the engine's own use.
    bool suppressTriggers = false;
    bool suppressRecordIDs = false;      // A written record keeps the record ID in its buffer.
    bool suppressFieldTrimming = false;  // Stored strings keep their trailing blanks.
};

// A value to search the active index for, or one end of a range.
struct SearchKey {
    ConstByteSpan buffer;   // A record buffer that holds the key fields. Empty leaves a range's end open.
    int fieldCount = 0;     // How many leading key fields count; 0 is all, unless a partial length is given.
    int partialLength = 0;  // How many characters of the next key field count as well.
    bool isKey = false;     // `buffer` is a key already (GetKeyValues).
};

struct LocateOptions {
    bool caseInsensitive = false;
    int lastPartialLength = 0;  // Above 0, only so many leading characters of the last field are compared.
};

struct AppendOptions {
    bool refreshFilter = true;  // Move to the nearest visible record when the new one is outside range or filters.
    bool setRecordHash = true;  // Otherwise the hash in the buffer is stored.
    bool skipKeyChecks = false;
    bool skipAutoInc = false;
    bool copyRecordNo = false;  // Store the buffer's record-number slot as it is.
};

struct ModifyOptions {
    bool unlock = true;
    bool refreshFilter = true;  // Otherwise the next step continues from where the record stood before.
    bool skipKeyChecks = false;
};

enum class BlobMode : Byte { Read = 1, Write = 2, Copy = 3 };

// Whether a field number is a position in the cursor's field list or among the table's own fields.
enum class FieldScope : bool { Cursor, Physical };

// A field's new value in AddRecordBlock and UpdateRecordBlock: the data bytes, or all of a BLOB's value.
struct BlockFieldValue {
    bool hasValue = false;
    ConstByteSpan data;
};

// A record with its bookmark. After a refresh or a write, the record's status tells how it went: Error or Deleted
// with an error code in the record-number slot for a failure.
struct BlockRow {
    Bytes record;
    Bytes bookmark;
};

// Rows in forward order. `result` names the end that was met before all the wanted rows were read.
struct RecordBlock {
    std::vector<BlockRow> rows;
    ReadResult result = ReadResult::Ok;
};

// Answers whether a record is visible.
using TDOVUDUFilterEvent = std::function<bool(TDOVUDUCursor& cursor, ByteSpan record, int recordNumber)>;

// Give one of `expression`, `tokens` and `handler`.
struct FilterDefinition {
    std::string expression;
    std::shared_ptr<TDOVUDUExprToken> tokens;  // A verified, executable tree.
    TDOVUDUFilterEvent handler;
    bool useExisting = false;  // Examine only the records that the filters before it pass.
    bool calculateCosts = false;
    bool caseInsensitive = false;
    bool noPartialMatch = false;
};

// As a filter handle.
inline constexpr int kAllFilters = 0;

enum class CacheOperation : Byte { Add, Modify, Delete };
enum class CacheResponse : Byte { Fail, Abort, Retry, Skip };

// A cached change that could not be written to its table.
struct CacheFailure {
    int recordNumber = 0;
    ByteSpan record;
    ByteSpan oldRecord;  // The record as the table holds it now.
    const std::exception& error;
    CacheOperation operation = CacheOperation::Add;
    bool retrying = false;
};

using TDOVUDUCacheErrorEvent = std::function<CacheResponse(const CacheFailure& failure)>;

// Closing the cursor clears them.
struct CursorEvents {
    TDOVUDUProgressEvent OnProgress;
    TDOVUDUSteppedProgressEvent OnSteppedProgress;
    TDOVUDULogEvent OnLog;
    TDOVUDUDataLostEvent OnDataLost;
    TDOVUDUCacheErrorEvent OnCacheError;
};

// New full-text parameters. What is not given stays as it is, or for a new table takes the engine's default.
struct TextIndexChanges {
    std::optional<std::vector<std::string>> stopWords;
    TDOVUDUCharSet spaceChars;
    TDOVUDUCharSet includeChars;

    static TextIndexChanges To(const TextIndexParams& params) {
        return {params.stopWords, params.spaceChars, params.includeChars};
    }
    TextIndexParams AppliedTo(const TextIndexParams& present) const {
        return {stopWords.value_or(present.stopWords), spaceChars.any() ? spaceChars : present.spaceChars,
                includeChars.any() ? includeChars : present.includeChars};
    }
};

struct CreateOptions {
    TextIndexChanges text;
    bool overwriteExisting = false;
    bool leaveOpen = false;
};

struct RepairOptions {
    bool verifyOnly = false;
    bool fixBlobSignatures = false;
    bool forceIndexRebuild = false;
    bool recoverDeletedRecords = false;
};

struct CopyOptions {
    bool copyIndexes = true;
    bool copyData = true;
};

// A delimited text file to import or export.
struct TextFileOptions {
    std::string fileName;
    char delimiter = ',';
    std::vector<int> fields;  // Positions in the field list, in column order; 0 skips a column of an import.
    bool headers = false;     // The first line names the fields.
    std::string dateFormat = "yyyy-mm-dd";
    std::string timeFormat = "hh:mm:ss.zzz ampm";
    char decimalSeparator = '.';
};

enum class StreamMode : Byte {
    Records,        // The visible records' values.
    CacheFill,      // The same with their record numbers, IDs and hashes.
    CachedChanges,  // What was added, changed and deleted through a cache cursor.
};

}  // namespace dovudu
