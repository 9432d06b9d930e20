/*
 * Turns an engine error code and its context into a readable message, and into the name of the
 * code's constant. Both public functions look the code up in one table, whose texts have named
 * places for the context's values. GetErrorString fills these in and then appends, in this order,
 * which of the table's files is concerned, the advice to repair the table and the underlying
 * cause, before it cuts the whole to a fixed length. Nothing is kept between calls: the table is
 * constant and the context is only read.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/base/errors.h"

namespace dovudu {
namespace {

// Counts the bytes of the finished message, additions included. The cut falls at the end, so a
// long cause loses its tail before the error's own text is touched.
constexpr std::size_t kMaxMessageLength = 254;

// One row of the table below. `constant` is empty for the codes named kError..., and `message` is
// a format string, in which a literal brace would have to be doubled.
struct ErrorText {
    ErrorCode code;
    std::string_view constant;
    std::string_view message;  // The names in braces are filled from the error's context.
};

// The first row has to stay first, because GetErrorString falls back on it for a code without a
// row. The order of the others is free, as the lookup goes by code, but a second row for the same
// code would not be reached. A name in braces must be one that GetErrorString passes: the texts
// are parsed when they are used, so a misspelt name compiles and then throws fmt::format_error in
// place of giving a message.
constexpr ErrorText kErrorTexts[] = {
    {DOVUDU_NONE, "DOVUDU_NONE", "An unknown error occurred"},
    {DOVUDU_BOF, "DOVUDU_BOF", "Beginning of table '{table}' unexpectedly encountered"},
    {DOVUDU_EOF, "DOVUDU_EOF", "End of table '{table}' unexpectedly encountered"},
    {DOVUDU_KEYORRECDELETED, "DOVUDU_KEYORRECDELETED",
     "Record has been changed or deleted by another user, session, or table cursor in the table '{table}'"},
    {DOVUDU_NOCURRREC, "DOVUDU_NOCURRREC", "No current record in the table '{table}'"},
    {DOVUDU_RECNOTFOUND, "DOVUDU_RECNOTFOUND", "Record not found in the table '{table}'"},
    {DOVUDU_ENDOFBLOB, "DOVUDU_ENDOFBLOB", "End of BLOB field in the table '{table}' reached prematurely"},
    {DOVUDU_HEADERCORRUPT, "DOVUDU_HEADERCORRUPT", "Header information corrupt in the table '{table}'"},
    {DOVUDU_FILECORRUPT, "DOVUDU_FILECORRUPT", "Data record buffers corrupt in the table '{table}'"},
    {DOVUDU_MEMOCORRUPT, "DOVUDU_MEMOCORRUPT", "BLOB block buffers corrupt in the table '{table}'"},
    {DOVUDU_INDEXCORRUPT, "DOVUDU_INDEXCORRUPT", "Index page buffers corrupt in the table '{table}'"},
    {DOVUDU_READERR, "DOVUDU_READERR", "Error reading from the table or backup file '{table}'"},
    {DOVUDU_WRITEERR, "DOVUDU_WRITEERR", "Error writing to the table or backup file '{table}'"},
    {DOVUDU_RECTOOBIG, "DOVUDU_RECTOOBIG", "Maximum record size exceeded in the table '{table}'"},
    {DOVUDU_TABLEFULL, "DOVUDU_TABLEFULL", "The table '{table}' is full and cannot contain any more data"},
    {DOVUDU_DATABASEFULL, "DOVUDU_DATABASEFULL",
     "The database '{database}' is full and cannot contain any more tables"},
    {DOVUDU_INTERNALLIMIT, "DOVUDU_INTERNALLIMIT", "Too many filters defined for the table '{table}'"},
    {DOVUDU_INDEXLIMIT, "DOVUDU_INDEXLIMIT",
     "Maximum or minimum limits on the index page size, the number of indexes, or the number of fields in an index "
     "exceeded in the table '{table}'"},
    {DOVUDU_FLDLIMIT, "DOVUDU_FLDLIMIT",
     "Maximum or minimum limits on number of fields exceeded in the table '{table}'"},
    {DOVUDU_OPENBLOBLIMIT, "DOVUDU_OPENBLOBLIMIT", "Too many BLOBs opened in the table '{table}'"},
    {DOVUDU_BLOBLIMIT, "DOVUDU_BLOBLIMIT",
     "Too many BLOB fields or invalid BLOB block size specified for the table '{table}'"},
    {DOVUDU_KEYVIOL, "DOVUDU_KEYVIOL", "Duplicate key found in the index '{index}' of the table '{table}'"},
    {DOVUDU_MINVALERR, "DOVUDU_MINVALERR",
     "The value for the field '{field}' in the table '{table}' is below the minimum allowable value"},
    {DOVUDU_MAXVALERR, "DOVUDU_MAXVALERR",
     "The value for the field '{field}' in the table '{table}' is above the maximum allowable value"},
    {DOVUDU_REQDERR, "DOVUDU_REQDERR", "A value must be provided for the field '{field}' in the table '{table}'"},
    {DOVUDU_OUTOFRANGE, "DOVUDU_OUTOFRANGE",
     "Invalid field number or name '{field}' specified for the table '{table}'"},
    {DOVUDU_PRIMARYKEYREDEFINE, "DOVUDU_PRIMARYKEYREDEFINE",
     "A primary index is already defined for the table '{table}' and cannot be added again"},
    {DOVUDU_INVALIDBLOBOFFSET, "DOVUDU_INVALIDBLOBOFFSET", "Invalid BLOB offset into the table '{table}' specified"},
    {DOVUDU_INVALIDFLDTYPE, "DOVUDU_INVALIDFLDTYPE",
     "Invalid field definition specified for the field '{field}' in the table '{table}'"},
    {DOVUDU_INVALIDVCHKSTRUCT, "DOVUDU_INVALIDVCHKSTRUCT",
     "Invalid default expression or min/max constraint specified for the field '{field}' in the table '{table}'"},
    {DOVUDU_INDEXNAMEREQUIRED, "DOVUDU_INDEXNAMEREQUIRED",
     "The secondary index name is missing or not specified for the table '{table}'"},
    {DOVUDU_INVALIDPASSWORD, "DOVUDU_INVALIDPASSWORD", "Password provided for the table '{table}' is invalid"},
    {DOVUDU_INVALIDINDEXNAME, "DOVUDU_INVALIDINDEXNAME",
     "Invalid secondary index name '{index}' specified for the table '{table}'"},
    {DOVUDU_INVALIDIDXDESC, "DOVUDU_INVALIDIDXDESC",
     "Invalid field number '{field}' specified in the index '{index}' for the table '{table}'"},
    {DOVUDU_INVALIDKEY, "DOVUDU_INVALIDKEY",
     "Invalid key size specified in the index '{index}' for the table '{table}'"},
    {DOVUDU_INDEXEXISTS, "DOVUDU_INDEXEXISTS", "The secondary index '{index}' already exists for the table '{table}'"},
    {DOVUDU_INVALIDBLOBLEN, "DOVUDU_INVALIDBLOBLEN", "Invalid BLOB length in the table '{table}'"},
    {DOVUDU_INVALIDBLOBHANDLE, "DOVUDU_INVALIDBLOBHANDLE", "Invalid BLOB handle for the table '{table}' specified"},
    {DOVUDU_TABLEOPEN, "DOVUDU_TABLEOPEN", "The table '{table}' is already in use"},
    {DOVUDU_INVALIDFIELDNAME, "DOVUDU_INVALIDFIELDNAME",
     "Invalid or duplicate field name '{field}' specified for the table '{table}'"},
    {DOVUDU_NOSUCHFILTER, "DOVUDU_NOSUCHFILTER", "Invalid filter handle specified for the table '{table}'"},
    {DOVUDU_INVALIDFILTER, "DOVUDU_INVALIDFILTER",
     "Filter error for the table '{table}' - {message} at line {line}, column {column}"},
    {DOVUDU_LOCKREADLOCK, "DOVUDU_LOCKREADLOCK", "Cannot read lock the lock file for the database '{database}'"},
    {DOVUDU_LOCKREADUNLOCK, "DOVUDU_LOCKREADUNLOCK", "Cannot read unlock the lock file for the database '{database}'"},
    {DOVUDU_LOCKWRITELOCK, "DOVUDU_LOCKWRITELOCK", "Cannot write lock the lock file for the database '{database}'"},
    {DOVUDU_LOCKWRITEUNLOCK, "DOVUDU_LOCKWRITEUNLOCK",
     "Cannot write unlock the lock file for the database '{database}'"},
    {DOVUDU_READLOCK, "DOVUDU_READLOCK", "Cannot read lock the table '{table}'"},
    {DOVUDU_READUNLOCK, "DOVUDU_READUNLOCK", "Cannot read unlock the table '{table}'"},
    {DOVUDU_WRITELOCK, "DOVUDU_WRITELOCK", "Cannot write lock the table '{table}'"},
    {DOVUDU_WRITEUNLOCK, "DOVUDU_WRITEUNLOCK", "Cannot write unlock the table '{table}'"},
    {DOVUDU_TRANSLOCK, "DOVUDU_TRANSLOCK", "Transaction cannot lock the database '{database}'"},
    {DOVUDU_TRANSUNLOCK, "DOVUDU_TRANSUNLOCK", "Transaction cannot unlock the database '{database}'"},
    {DOVUDU_LOCKED, "DOVUDU_LOCKED", "Cannot lock the table '{table}'"},
    {DOVUDU_UNLOCKFAILED, "DOVUDU_UNLOCKFAILED", "Cannot unlock the table or record in the table '{table}'"},
    {kErrorSessionLock, "", "Cannot lock the session (ID: {session})"},
    {kErrorLockFileChanged, "",
     "The lock file '{table}' was removed, replaced or cut while in use. Nothing more is written in this session: "
     "open the database again"},
    {kErrorTableFileChanged, "",
     "The file '{table}' was removed, replaced or cut by another program while the table was open, such as a copy, "
     "sync or restore tool working in the folder. What was being written is not saved, and nothing more of the table "
     "is read or written in this session: close the table and open it again"},
    {DOVUDU_NEEDEXCLACCESS, "DOVUDU_NEEDEXCLACCESS", "The table '{table}' must be opened exclusively"},
    {DOVUDU_RECLOCKFAILED, "DOVUDU_RECLOCKFAILED", "Cannot lock record in the table '{table}'"},
    {DOVUDU_NOTSUFFTABLERIGHTS, "DOVUDU_NOTSUFFTABLERIGHTS",
     "Insufficient rights to the table '{table}', a password is required"},
    {DOVUDU_NOTABLOB, "DOVUDU_NOTABLOB", "Invalid BLOB field '{field}' specified for the table '{table}'"},
    {DOVUDU_OSENOENT, "DOVUDU_OSENOENT", "Table or backup file '{table}' does not exist"},
    {DOVUDU_OSEMFILE, "DOVUDU_OSEMFILE",
     "Too many operating system files open while attempting to open the table '{table}'"},
    {DOVUDU_OSEACCES, "DOVUDU_OSEACCES", "Access denied to table or backup file '{table}'"},
    {DOVUDU_OSEBADF, "DOVUDU_OSEBADF", "Invalid operating system file handle for the table '{table}'"},
    {DOVUDU_OSENOMEM, "DOVUDU_OSENOMEM",
     "There is insufficient operating system memory available for the current operation"},
    {DOVUDU_OSENODEV, "DOVUDU_OSENODEV", "Access denied to logical operating system device for the table '{table}'"},
    {DOVUDU_OSENOTSAM, "DOVUDU_OSENOTSAM", "The table or backup file '{table}' has been moved"},
    {DOVUDU_OSUNKNOWN, "DOVUDU_OSUNKNOWN",
     "An unknown operating system error {os} occurred with the table or backup file '{table}'"},
    {DOVUDU_REMOTECOMMLOST, "DOVUDU_REMOTECOMMLOST",
     "The connection to the database server at '{server}' has been lost"},
    {DOVUDU_REMOTEENCRYPTREQ, "DOVUDU_REMOTEENCRYPTREQ",
     "The database server at '{server}' requires an encrypted connection"},
    {DOVUDU_REMOTEUNKNOWN, "DOVUDU_REMOTEUNKNOWN",
     "An unknown error ('{message}') occurred with the connection to the database server at '{server}', please check "
     "the server log"},
    {DOVUDU_REMOTECONNECT, "DOVUDU_REMOTECONNECT",
     "A connection to the database server at '{server}' cannot be established"},
    {DOVUDU_REMOTENOLOGIN, "DOVUDU_REMOTENOLOGIN",
     "A connection to the database server at '{server}' cannot be established, the server is not accepting new logins"},
    {DOVUDU_REMOTEMAXCONNECT, "DOVUDU_REMOTEMAXCONNECT",
     "A connection to the database server at '{server}' cannot be established, the maximum number of server or user "
     "connections has been reached"},
    {DOVUDU_REMOTEADDRESSBLOCK, "DOVUDU_REMOTEADDRESSBLOCK",
     "A connection to the database server at '{server}' cannot be established, the client address is blocked"},
    {DOVUDU_REMOTECALLBACK, "DOVUDU_REMOTECALLBACK", "An unknown error occurred"},
    {DOVUDU_REMOTECALLBACKERR, "DOVUDU_REMOTECALLBACKERR",
     "A server callback error occurred for the database server at '{server}'"},
    {DOVUDU_REMOTEVERSION, "DOVUDU_REMOTEVERSION",
     "A call to the database server at '{server}' failed, the client engine version does not match the server"},
    {DOVUDU_REMOTEINVLOGIN, "DOVUDU_REMOTEINVLOGIN",
     "A connection to the database server at '{server}' cannot be established, the login information provided is "
     "invalid"},
    {DOVUDU_REMOTENOTAUTH, "DOVUDU_REMOTENOTAUTH",
     "The user '{user}' is not authorized to perform this operation with the database '{database}' on the database "
     "server at '{server}'"},
    {DOVUDU_REMOTENOTADMIN, "DOVUDU_REMOTENOTADMIN",
     "The user '{user}' is not authorized to perform administration functions on the database server at '{server}'"},
    {DOVUDU_REMOTEINVUSER, "DOVUDU_REMOTEINVUSER", "The user name is either invalid or blank"},
    {DOVUDU_REMOTENOUSER, "DOVUDU_REMOTENOUSER",
     "The user '{user}' does not exist on the database server at '{server}'"},
    {DOVUDU_REMOTEDUPUSER, "DOVUDU_REMOTEDUPUSER",
     "The user '{user}' already exists on the database server at '{server}'"},
    {DOVUDU_REMOTEINVDB, "DOVUDU_REMOTEINVDB", "The database name or directory is either invalid or blank"},
    {DOVUDU_REMOTENODB, "DOVUDU_REMOTENODB",
     "The database '{database}' does not exist on the database server at '{server}'"},
    {DOVUDU_REMOTEDUPDB, "DOVUDU_REMOTEDUPDB",
     "The database '{database}' already exists on the database server at '{server}'"},
    {DOVUDU_REMOTEINVDBUSER, "DOVUDU_REMOTEINVDBUSER", "The database user name is either invalid or blank"},
    {DOVUDU_REMOTENODBUSER, "DOVUDU_REMOTENODBUSER",
     "The database user '{user}' does not exist for the database '{database}' on the database server at '{server}'"},
    {DOVUDU_REMOTEDUPDBUSER, "DOVUDU_REMOTEDUPDBUSER",
     "The database user '{user}' already exists for the database '{database}' on the database server at '{server}'"},
    {kErrorInvalidProcedure, "", "The procedure name is either invalid or blank"},
    {kErrorNoProcedure, "", "The procedure '{procedure}' does not exist on the database server at '{server}'"},
    {kErrorDuplicateProcedure, "", "The procedure '{procedure}' already exists on the database server at '{server}'"},
    {kErrorInvalidProcedureUser, "", "The procedure user name is either invalid or blank"},
    {kErrorNoProcedureUser, "",
     "The procedure user '{user}' does not exist for the procedure '{procedure}' on the database server at '{server}'"},
    {kErrorDuplicateProcedureUser, "",
     "The procedure user '{user}' already exists for the procedure '{procedure}' on the database server at '{server}'"},
    {kErrorInvalidEvent, "", "The event name is either invalid or blank"},
    {kErrorNoEvent, "", "The event '{event}' does not exist on the database server at '{server}'"},
    {kErrorDuplicateEvent, "", "The event '{event}' already exists on the database server at '{server}'"},
    {kErrorSessionEnded, "", "The database server at '{server}' {message}; the next request logs in again"},
    {kErrorTransactionLost, "",
     "The connection to the database server at '{server}' was lost in a transaction, which the server rolled back: "
     "nothing of it was saved"},
    {DOVUDU_REMOTEINVREQUEST, "DOVUDU_REMOTEINVREQUEST",
     "An invalid or unknown request was made to the database server at '{server}'"},
    {DOVUDU_IMPORTERROR, "DOVUDU_IMPORTERROR",
     "An error occurred during the import into the table '{table}' - {message}"},
    {DOVUDU_EXPORTERROR, "DOVUDU_EXPORTERROR",
     "An error occurred during the export from the table '{table}' - {message}"},
    {DOVUDU_LOADSTREAMERROR, "DOVUDU_LOADSTREAMERROR",
     "An error occurred during the loading of a stream into the table '{table}' - {message}"},
    {DOVUDU_SAVESTREAMERROR, "DOVUDU_SAVESTREAMERROR",
     "An error occurred during the saving of the table '{table}' to a stream - {message}"},
    {DOVUDU_TRIGGERERROR, "DOVUDU_TRIGGERERROR",
     "An error occurred during a trigger on the table '{table}' - {message}"},
    {kErrorTransactionTrigger, "",
     "An error occurred during a transaction trigger on the database '{database}' - {message}"},
    {DOVUDU_SQLPARSE, "DOVUDU_SQLPARSE", "SQL parsing error - {message} at line {line}, column {column}"},
    {DOVUDU_SQLEXEC, "DOVUDU_SQLEXEC", "SQL execution error - {message}"},
    {DOVUDU_OLDVERSION, "DOVUDU_OLDVERSION", "The table '{table}' is not the correct version"},
    {DOVUDU_BADSIGNATURE, "DOVUDU_BADSIGNATURE", "The table or backup file '{table}' is not valid"},
    {DOVUDU_SEARCHCOLREQD, "DOVUDU_SEARCHCOLREQD",
     "Invalid field '{field}' specified for the index '{index}' in the table '{table}'"},
    {DOVUDU_TABLEEXISTS, "DOVUDU_TABLEEXISTS", "The table '{table}' already exists"},
    {DOVUDU_COMPRESS, "DOVUDU_COMPRESS", "Error compressing data"},
    {DOVUDU_UNCOMPRESS, "DOVUDU_UNCOMPRESS", "Error uncompressing data{in_table}"},
    {DOVUDU_CANNOTLOADLDDRV, "DOVUDU_CANNOTLOADLDDRV",
     "The locale support for the table '{table}' is not available or installed"},
};

// Damage that a table's files show, which REPAIR TABLE mends: the advice goes with it. A damaged journal or swap record
// is named by its path, and no repair of a table mends it.
bool RepairMends(int code, const ErrorContext& context) {
    // Only these five codes can carry the advice. DOVUDU_READERR or DOVUDU_BADSIGNATURE, for
    // instance, gets none, whatever the context holds.
    const bool damage = code == DOVUDU_HEADERCORRUPT || code == DOVUDU_FILECORRUPT || code == DOVUDU_MEMOCORRUPT ||
                        code == DOVUDU_INDEXCORRUPT || code == DOVUDU_ENDOFBLOB;
    // Three things in the context can still withhold the advice: beyondRepair, a missing name,
    // which would leave REPAIR TABLE without its table, and a slash or backslash in the name,
    // which marks a path. DOVUDU_FILECORRUPT for `orders` gets the advice, for `data/orders` it
    // does not.
    return damage && !context.beyondRepair && !context.tableName.empty() &&
           context.tableName.find_first_of("/\\") == std::string::npos;
}

// The table's name as a statement takes it: in quotes unless it is a plain name.
std::string NameInStatement(std::string_view name) {
    // The cast matters for bytes above 127: where char is signed they are negative, and isalnum is
    // undefined for negative values other than EOF. What counts as a letter or digit follows the C
    // locale of the process.
    const auto plain = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    // The first character must be a letter and the rest letters, digits or underscores: `orders2`
    // stays as it is, while `2orders`, `_orders` and `order lines` go on to be quoted. The test
    // for an empty name comes first because front() on an empty string is undefined.
    if (!name.empty() && std::isalpha(static_cast<unsigned char>(name.front())) != 0 &&
        std::ranges::all_of(name, plain)) {
        return std::string(name);
    }
    std::string quoted = "\"";
    for (const char c : name) {
        // A double quote inside the name is written twice, so that it does not end the quoted name
        // early: `5" pipe` becomes `"5"" pipe"`.
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + '"';
}

// Which of a table's files the error is about, after the text that names the table.
std::string_view FileWords(EngineFile file) {
    // The leading space belongs to each text, since GetErrorString appends it directly. A value
    // without a case of its own adds nothing to the message, so a new kind of file stays unnamed
    // until it gets a case here.
    switch (file) {
        case EngineFile::Data: return " (its data file)";
        case EngineFile::Index: return " (its index file)";
        case EngineFile::Blob: return " (its BLOB file)";
        default: return "";
    }
}

// Answers null for a code without a row and leaves the fallback to the callers, which differ:
// GetErrorString needs some text to show, TranslateErrorConstant answers an empty name. The
// pointer leads into the constant table, so it stays valid and nobody has to free it.
const ErrorText* FindErrorText(int code) {
    // A linear search that takes the first match. The codes are compared as int because callers
    // pass a plain number, which need not be one of the known codes.
    const auto* found = std::ranges::find(kErrorTexts, code, [](const ErrorText& text) { return int{text.code}; });
    return found == std::end(kErrorTexts) ? nullptr : found;
}

}  // namespace

// Builds the message from left to right. For DOVUDU_HEADERCORRUPT with the table `orders`, its
// data file and the cause `bad length`, the result is: Header information corrupt in the table
// 'orders' (its data file) - REPAIR TABLE orders mends it: bad length.
std::string GetErrorString(int code, const ErrorContext& context) {
    // Null for an unknown code. The message then starts from the fallback row, but the file and
    // the cause are still added below, so that what the context knows about them is not lost.
    const ErrorText* text = FindErrorText(code);
    // The values are handed over by name for whichever text was picked, and fmt ignores those that
    // the text does not use. fmt::runtime is needed because the format string is chosen at run
    // time. Values are inserted as they are, so braces in a table's name are not taken for places
    // to fill. `in_table` is a whole phrase, so that DOVUDU_UNCOMPRESS reads `Error uncompressing
    // data` without a table and `Error uncompressing data in the table 'orders'` with one.
    std::string message = fmt::format(
        fmt::runtime((text ? *text : kErrorTexts[0]).message), fmt::arg("server", context.remoteName),
        fmt::arg("user", context.userName), fmt::arg("database", context.databaseName),
        fmt::arg("table", context.tableName),
        fmt::arg("in_table", context.tableName.empty() ? "" : " in the table '" + context.tableName + "'"),
        fmt::arg("field", context.fieldName), fmt::arg("index", context.indexName),
        fmt::arg("message", context.message), fmt::arg("procedure", context.procedureName),
        fmt::arg("event", context.eventName), fmt::arg("line", context.line), fmt::arg("column", context.column),
        fmt::arg("session", context.sessionId), fmt::arg("os", context.osErrorNumber));
    // Does not depend on the code: any error whose context names one of the three files gets the
    // words.
    message += FileWords(context.file);
    // The advice goes before the cause, so that the cut at the end takes from the cause before it
    // takes from the advice.
    if (RepairMends(code, context)) {
        // NameInStatement puts the name into the form that a statement needs, which can differ
        // from the single quotes of the text before it: `order lines` gives REPAIR TABLE "order
        // lines".
        message += fmt::format(" - REPAIR TABLE {} mends it", NameInStatement(context.tableName));
    }
    // Without this test a message that has no cause would end in a bare colon. With the texts of
    // ended_session.h, a restart that lost a transaction reads: The database server at 'main' was
    // restarted; the next request logs in again: the transaction that was open was lost, and
    // nothing of it was saved.
    if (!context.cause.empty()) {
        message += ": " + context.cause;
    }
    // The smaller length is taken because resize also lengthens a string: a message of 60 bytes
    // would otherwise be filled up to 254 with zero bytes. One of 300 bytes loses its last 46.
    message.resize(std::min(message.size(), kMaxMessageLength));
    return message;
}

// An empty answer has two meanings: the code has no row, or its row has no constant, as with
// kErrorNoEvent. Unlike GetErrorString, this does not fall back on the first row, so an unknown
// code does not pass for DOVUDU_NONE. The view refers to a string literal and stays valid after
// the call.
std::string_view TranslateErrorConstant(int code) {
    const ErrorText* text = FindErrorText(code);
    return text ? text->constant : "";
}

}  // namespace dovudu
