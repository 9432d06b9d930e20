#pragma once

// The requests of a cursor. Each begins with a CursorCall and its reply with a CursorState. The call says where the
// client stands, so the client may read ahead, and a read may be sent twice.

#include "engine/remote/protocol/callbacks.h"
#include "engine/remote/protocol/table_forms.h"

namespace dovudu {

struct CursorPlace {
    Bytes bookmark;
    bool bof = true;
    bool eof = true;

    bool operator==(const CursorPlace&) const = default;
};

struct CursorCall {
    int cursor = 0;
    CursorPlace place;
    WantedEvents events;
};

struct CursorState {
    CursorPlace place;
    Byte indexPos = 0;
    bool rangeInEffect = false;
    bool filtersInEffect = false;
};

// By position, with the full-text index last.
using IndexList = std::vector<TDOVUDUIndexDefinition>;

// What a client keeps about an open table.
struct TableInfo {
    CursorMode mode;
    int localeId = 0;
    int physicalRecordSize = 0;
    std::vector<TDOVUDUFieldDefinition> fields;
    IndexList indexes;
};

// The table that an operation of a closed cursor is about.
struct TableRef {
    std::string name;
    CursorMode mode;
};

struct RecordRead {
    ReadResult result = ReadResult::Ok;
    CursorPlace place;  // after the read
    Bytes record;
};

// A record to write, with the BLOB values that have changed, by the number of their stored field.
struct RecordWrite {
    Bytes record;
    std::vector<std::tuple<int, Bytes>> blobs;
};

// A key in the form of the active index; without bytes, an open end.
struct WireKey {
    Bytes key;
    int fieldCount = 0;
    std::uint16_t partialLength = 0;
};

// What is too costly to send with every state.
enum class CursorFigure : Byte {
    TableSize,
    RecordCount,
    TotalRecordCount,
    RecordNumber,
    PhysicalRecordNumber,
    RecordIsLocked,
    TableIsLocked
};

using BlockRows = std::vector<BlockRow>;
using BlockValues = std::vector<std::optional<Bytes>>;

void Items(auto& wire, CursorPlace& place) {
    wire(place.bookmark, place.bof, place.eof);
}

void Items(auto& wire, CursorCall& call) {
    wire(call.cursor, call.place, call.events);
}

void Items(auto& wire, CursorState& state) {
    wire(state.place, state.indexPos, state.rangeInEffect, state.filtersInEffect);
}

void Items(auto& wire, TableInfo& table) {
    wire(table.mode, table.localeId, table.physicalRecordSize, table.fields, table.indexes);
}

void Items(auto& wire, TableRef& table) {
    wire(table.name, table.mode);
}

void Items(auto& wire, RecordRead& read) {
    wire(As<std::uint16_t>(read.result), read.place, read.record);
}

void Items(auto& wire, RecordWrite& write) {
    wire(write.record, write.blobs);
}

void Items(auto& wire, WireKey& key) {
    wire(key.key, key.fieldCount, key.partialLength);
}

template <typename Signature>
struct CursorRequest : RequestInfo {
    using RequestInfo::RequestInfo;
};

#define DOVUDU_CURSOR_REQUEST(name, code, traits, ...) \
    inline const CursorRequest<__VA_ARGS__> name {     \
        code, #name, traits                            \
    }

// clang-format off
DOVUDU_REQUEST(REQUEST_CREATECURSOR, 140, kReads,   int(int database));
DOVUDU_REQUEST(REQUEST_CLOSECURSOR,  160, kChanges, void(int cursor));
DOVUDU_REQUEST(REQUEST_FREECURSOR,   170, kChanges, void(int cursor));
// The one request that a cursor may make while the server waits for its filter's answer.
DOVUDU_REQUEST(REQUEST_OPENBLOB,     640, kReads,   Bytes(int cursor, int fieldOffset, Bytes record));

DOVUDU_CURSOR_REQUEST(REQUEST_OPENCURSOR,      150, kReads,   TableInfo(TableRef));
DOVUDU_CURSOR_REQUEST(REQUEST_GETDATAHEADER,   440, kReads,
                      std::tuple<TDOVUDUDataHeader, std::string>(TableRef, bool withPassword));
DOVUDU_CURSOR_REQUEST(REQUEST_TABLESIZE,       451, kReads,   std::int64_t(CursorFigure));
DOVUDU_CURSOR_REQUEST(REQUEST_TEXTINDEXPARAMS, 710, kReads,   TextIndexParams());

DOVUDU_CURSOR_REQUEST(REQUEST_SETINDEXNAME,    180, kReads,   void(Byte indexPos));
DOVUDU_CURSOR_REQUEST(REQUEST_SETTOBEGIN,      190, kReads,   void());
DOVUDU_CURSOR_REQUEST(REQUEST_SETTOEND,        200, kReads,   void());
DOVUDU_CURSOR_REQUEST(REQUEST_SETTORECNO,      210, kReads,   bool(int number));
DOVUDU_CURSOR_REQUEST(REQUEST_SETTOCURSOR,     220, kReads,   void(CursorCall source));
DOVUDU_CURSOR_REQUEST(REQUEST_GETCURRECORD,    230, kReads,   RecordRead(Bytes recordToLock));
DOVUDU_CURSOR_REQUEST(REQUEST_GETNEXTRECORD,   250, kReads,   std::vector<RecordRead>(int count));
DOVUDU_CURSOR_REQUEST(REQUEST_GETPRIORRECORD,  260, kReads,   std::vector<RecordRead>(int count));
DOVUDU_CURSOR_REQUEST(REQUEST_REFRESH,         330, kReads,   void(bool force));
DOVUDU_CURSOR_REQUEST(REQUEST_SETTOBOOKMARK,   340, kReads,   bool(Bytes bookmark, bool near));
DOVUDU_CURSOR_REQUEST(REQUEST_FIND,            350, kReads,   std::optional<Bytes>(WireKey, bool softSeek));
DOVUDU_CURSOR_REQUEST(REQUEST_LOCATE,          360, kReads,
                      std::optional<Bytes>(std::vector<int> fields, Bytes values, LocateOptions));
DOVUDU_CURSOR_REQUEST(REQUEST_SETRANGE,        370, kReads,   void(WireKey begin, WireKey end));
DOVUDU_CURSOR_REQUEST(REQUEST_RESETRANGE,      380, kReads,   void());

DOVUDU_CURSOR_REQUEST(REQUEST_ADDEXPRFILTER,          720, kReads,   int(FilterDefinition));
DOVUDU_CURSOR_REQUEST(REQUEST_ADDCALLBACKFILTER,      730, kReads,   int(FilterDefinition));
DOVUDU_CURSOR_REQUEST(REQUEST_DROPFILTER,             740, kChanges, void(int filter));
DOVUDU_CURSOR_REQUEST(REQUEST_ACTIVATEFILTER,         750, kReads,   double(int filter));
DOVUDU_CURSOR_REQUEST(REQUEST_DEACTIVATEFILTER,       760, kReads,   void(int filter));
DOVUDU_CURSOR_REQUEST(REQUEST_GETFILTEROPTIMIZELEVEL, 770, kReads,   TDOVUDUOptimizeLevel());

// The writes answer with the record as it was stored.
DOVUDU_CURSOR_REQUEST(REQUEST_APPENDRECORD,    270, kChanges, Bytes(RecordWrite, bool refreshFilter));
DOVUDU_CURSOR_REQUEST(REQUEST_MODIFYRECORD,    280, kChanges, Bytes(RecordWrite, bool unlock, bool refreshFilter));
DOVUDU_CURSOR_REQUEST(REQUEST_DELETERECORD,    290, kChanges, void(Bytes record, bool refreshFilter));
DOVUDU_CURSOR_REQUEST(REQUEST_CANCELRECORD,    300, kReads,   void());
DOVUDU_CURSOR_REQUEST(REQUEST_FLUSHBUFFERS,    310, kReads,   void());
DOVUDU_CURSOR_REQUEST(REQUEST_FLUSHOSBUFFERS,  320, kReads,   void());
DOVUDU_CURSOR_REQUEST(REQUEST_LOCKTABLE,       390, kChanges, void());
DOVUDU_CURSOR_REQUEST(REQUEST_UNLOCKTABLE,     400, kChanges, void());
DOVUDU_CURSOR_REQUEST(REQUEST_LOCKSEMAPHORE,   420, kChanges, bool(int number));
DOVUDU_CURSOR_REQUEST(REQUEST_UNLOCKSEMAPHORE, 430, kChanges, bool(int number));

DOVUDU_CURSOR_REQUEST(REQUEST_READNEXTRECORDBLOCK,     1270, kReads,   RecordBlock(int count));
DOVUDU_CURSOR_REQUEST(REQUEST_READPRIORRECORDBLOCK,    1280, kReads,   RecordBlock(int count));
DOVUDU_CURSOR_REQUEST(REQUEST_READFIRSTRECORDBLOCK,    1290, kReads,   RecordBlock(int count));
DOVUDU_CURSOR_REQUEST(REQUEST_READLASTRECORDBLOCK,     1300, kReads,   RecordBlock(int count));
DOVUDU_CURSOR_REQUEST(REQUEST_READABSOLUTERECORDBLOCK, 1310, kReads,   RecordBlock(int offset, int count));
DOVUDU_CURSOR_REQUEST(REQUEST_READBOOKMARKRECORDBLOCK, 1320, kReads,
                      RecordBlock(int offset, Bytes bookmark, bool resetPosition, int count));
DOVUDU_CURSOR_REQUEST(REQUEST_REFRESHRECORDBLOCK,      1330, kReads,   BlockRows(BlockRows));
DOVUDU_CURSOR_REQUEST(REQUEST_ADDRECORDBLOCK,          1340, kChanges, std::tuple<int, BlockRow>(BlockRow, BlockValues));
DOVUDU_CURSOR_REQUEST(REQUEST_UPDATERECORDBLOCK,       1350, kChanges, std::tuple<int, BlockRow>(BlockRow, BlockValues));
DOVUDU_CURSOR_REQUEST(REQUEST_DELETERECORDBLOCK,       1360, kChanges, std::tuple<int, BlockRows>(BlockRows));

DOVUDU_CURSOR_REQUEST(REQUEST_CREATETABLE,       470, kChanges,
                      void(TableRef, TableStructure, TextIndexChanges, bool overwriteExisting));
DOVUDU_CURSOR_REQUEST(REQUEST_ALTERTABLE,        480, kChanges,
                      void(TableRef, TableStructure, TextIndexChanges, bool suppressBackups));
DOVUDU_CURSOR_REQUEST(REQUEST_REPAIRTABLE,       490, kChanges, bool(TableRef, RepairOptions));
DOVUDU_CURSOR_REQUEST(REQUEST_UPGRADETABLE,      500, kChanges, void(TableRef));
DOVUDU_CURSOR_REQUEST(REQUEST_EMPTYTABLE,        510, kChanges, void());
DOVUDU_CURSOR_REQUEST(REQUEST_DELETETABLE,       520, kChanges, void(TableRef));
DOVUDU_CURSOR_REQUEST(REQUEST_RENAMETABLE,       530, kChanges, void(TableRef, std::string newTableName));
DOVUDU_CURSOR_REQUEST(REQUEST_OPTIMIZETABLE,     540, kChanges, int(TableRef, std::string indexName, bool suppressBackups));
DOVUDU_CURSOR_REQUEST(REQUEST_COPYTABLE,         550, kChanges, void(std::string database, std::string table, CopyOptions));
DOVUDU_CURSOR_REQUEST(REQUEST_IMPORTTABLE,       560, kChanges, int(TextFileOptions));
DOVUDU_CURSOR_REQUEST(REQUEST_EXPORTTABLE,       570, kChanges, int(TextFileOptions));
DOVUDU_CURSOR_REQUEST(REQUEST_LOADFROMSTREAM,    580, kChanges, void(Bytes stream, StreamMode));
DOVUDU_CURSOR_REQUEST(REQUEST_SAVETOSTREAM,      590, kReads,   Bytes(StreamMode));
DOVUDU_CURSOR_REQUEST(REQUEST_ADDPRIMARYINDEX,   600, kChanges, IndexList(TDOVUDUIndexDefinition, bool suppressKeyViolation));
DOVUDU_CURSOR_REQUEST(REQUEST_ADDSECONDARYINDEX, 610, kChanges, IndexList(TDOVUDUIndexDefinition, bool suppressKeyViolation));
DOVUDU_CURSOR_REQUEST(REQUEST_DELETEINDEX,       620, kChanges, IndexList(std::string name));
DOVUDU_CURSOR_REQUEST(REQUEST_DELETEALLINDEXES,  630, kChanges, IndexList());
// clang-format on

}  // namespace dovudu
