// Opening cursors, reading, searching and filtering.

#include "engine/server/handlers/served_cursor.h"

namespace dovudu {
namespace {

using Reading = ReadResult (TDOVUDUCursor::*)(ByteSpan);

// The place is taken after the read, so the client learns where the cursor stands now, even when
// there is no record. The buffer is sent only on success, as otherwise its content means nothing.
RecordRead Finished(Served cursor, ReadResult result, Bytes record) {
    return {result, PlaceOf(*cursor), result == ReadResult::Ok ? std::move(record) : Bytes()};
}

// Up to `count` steps towards `side`, the last of which may be the one that meets the end.
std::vector<RecordRead> Steps(Served cursor, Reading step, int side, int count) {
    // At least one read is made, whatever the count. If 5 are asked for and the block size allows
    // them, but only 2 records are left, the client gets 3 reads: two with records and a last one
    // that tells of the end.
    std::vector<RecordRead> reads;
    do {
        Bytes record(cursor->RecordSize());
        // A cursor displaced towards `side` already stands on the record that the first step is to
        // deliver, so stepping would skip it. With side 1, a displacement of 1 reads in place,
        // while 0 or -1 moves. From the second read on the cursor has been placed by this loop, so
        // it steps as usual.
        const bool alreadyThere = reads.empty() && cursor.Displacement() == side;
        const ReadResult result = alreadyThere ? cursor->GetCurrentRecord(record) : ((*cursor).*step)(record);
        reads.push_back(Finished(cursor, result, std::move(record)));
    } while (reads.back().result == ReadResult::Ok && std::ssize(reads) < cursor.BlockSize(count));
    return reads;
}

RecordRead Current(Served cursor, Bytes& record) {
    // The parameter says two things: an empty record asks for a plain read, and one with content
    // asks for a lock as well. The content is checked before use, and since a lock prepares a
    // change, it needs the right to update and not just to read.
    const bool lock = !record.empty();
    if (lock) {
        cursor.CheckRecord(record);
        cursor.Client().Session().CheckRight(*cursor, DatabaseRight::Update);
    }
    // A displaced cursor stands beside the place the client knows, so the record under it is not
    // the client's current one and must not be returned as such.
    if (cursor.Displacement() != 0)
        return Finished(cursor, ReadResult::NoRecord, {});
    // An empty buffer has to grow to the full size before the cursor writes into it.
    record.resize(cursor->RecordSize());
    const ReadResult result = cursor->GetCurrentRecord(record, lock);
    return Finished(cursor, result, record);
}

std::int64_t FigureOf(Served cursor, CursorFigure figure) {
    switch (figure) {
        case CursorFigure::TableSize: return cursor->GetTableSize();
        case CursorFigure::RecordCount: return cursor->RecordCount();
        case CursorFigure::TotalRecordCount: return cursor->TotalRecordCount();
        case CursorFigure::RecordNumber: return cursor->RecordNumber();
        case CursorFigure::PhysicalRecordNumber: return cursor->PhysicalRecordNumber();
        // This answer and the next one are truth values, sent as 0 or 1 so that one request can
        // carry all the figures.
        case CursorFigure::RecordIsLocked: return cursor->RecordIsLocked();
        case CursorFigure::TableIsLocked: return cursor->TableIsLocked();
    }
    // Reached when the number sent by the client matches none of the cases above.
    RaiseError(DOVUDU_REMOTEINVREQUEST);
}

Bytes BlobOf(const Caller& caller, int handle, int fieldOffset, const Bytes& record) {
    TDOVUDUCursor& cursor = *caller.Session().CursorOf(handle, true).cursor;
    // The BLOB is found through the record that the client sends back, so the record must be long
    // enough for the fields' offsets to lie within it.
    RequireValid(cursor.IsOpen() && std::ssize(record) >= cursor.PhysicalRecordSize());
    caller.Session().CheckRight(cursor, DatabaseRight::Read);
    const auto fields = cursor.PhysicalFields();
    // The offset has to be exactly where a field begins, and that field must be a BLOB. Anything
    // else is refused before the record's bytes are interpreted.
    const auto field = std::ranges::find(fields, fieldOffset, &TDOVUDUFieldDefinition::offset);
    RequireValid(field != fields.end() && field->IsBlob());
    return cursor.GetBlobValue(*field, record);
}

// The filter outlives the connection that added it, so it asks whichever the session has then.
int AddCallbackFilter(Served cursor, FilterDefinition& filter) {
    // The client decides through the callback alone, so an expression sent along is dropped.
    filter.expression.clear();
    // Captures the session and the handle rather than the connection or `cursor`, which serve only
    // the present request. The session must therefore live as long as the filter.
    filter.handler = [&session = cursor.Client().Session(), handle = cursor.Handle()](TDOVUDUCursor&, ByteSpan record,
                                                                                      int number) {
        // While the session has no connection there is nobody to ask, and the record counts as not
        // matching. The record is copied, as the message needs bytes of its own.
        return session.connection &&
               session.connection->Ask(kFilterCallback, {record.begin(), record.end()}, number, handle);
    };
    return cursor->AddFilter(filter);
}

void AddLifeHandlers(Dispatcher& table) {
    table.On(REQUEST_CREATECURSOR,
             [](const Caller& caller, int database) { return caller.Session().CreateCursor(database); });
    table.On(REQUEST_FREECURSOR, [](const Caller& caller, int handle) { caller.Session().FreeCursor(handle); });
    table.On(REQUEST_CLOSECURSOR, [](const Caller& caller, int handle) {
        // Only a cursor of the session's own kind is closed here. For another the request succeeds
        // without doing anything.
        if (const auto& own = caller.Session().CursorOf(handle).own)
            own->CloseCursor();
    });
    table.On(REQUEST_OPENBLOB, BlobOf);

    // These two requests must accept a closed cursor, since opening is what the first is for and
    // the second may come before it.
    const CursorRoutes either(table, Needs::Either, DatabaseRight::Read);
    either.On(REQUEST_OPENCURSOR, [](Served cursor, const TableRef& name) {
        // The table can be chosen only while the cursor is closed. For an open one the name in the
        // request is ignored, and the information returned is about the table it already has.
        if (!cursor->IsOpen())
            cursor.Select(name);
        cursor->OpenCursor();
        return TableInfoOf(*cursor);
    });
    either.On(REQUEST_GETDATAHEADER, [](Served cursor, const TableRef& name, bool withPassword) {
        if (!cursor->IsOpen())
            cursor.Select(name);
        // It is one that the client has given to the session itself.
        return std::tuple(cursor->GetDataHeader(), withPassword ? cursor->Password() : "");
    });
}

void AddMovingHandlers(const CursorRoutes& reading) {
    reading.On(REQUEST_TABLESIZE, FigureOf);
    reading.On(REQUEST_TEXTINDEXPARAMS, [](Served cursor) { return cursor->GetTextIndexParams(); });
    reading.On(REQUEST_SETINDEXNAME, [](Served cursor, int position) {
        // With 3 indexes, position 3 is accepted and 4 is refused. The position for physical order
        // is let through by itself, as it need not lie within the count.
        RequireValid(position <= cursor->IndexCount() || position == kPhysicalIndexPos);
        cursor->SetIndexPos(position);
    });
    reading.On(REQUEST_SETTOBEGIN, [](Served cursor) { cursor->SetToBegin(); });
    reading.On(REQUEST_SETTOEND, [](Served cursor) { cursor->SetToEnd(); });
    reading.On(REQUEST_SETTORECNO, [](Served cursor, int number) { return cursor->SetToRecordNumber(number); });
    reading.On(REQUEST_SETTOCURSOR, [](Served cursor, const CursorCall& source) {
        // Moving a cursor to itself would change nothing. Another source is looked up for the same
        // client and has to meet the same conditions as the target: open, and with the right to
        // read.
        if (source.cursor != cursor.Handle())
            cursor->SetToCursor(*ServedCursor(cursor.Client(), source, Needs::Open, DatabaseRight::Read));
    });
    reading.On(REQUEST_SETTOBOOKMARK, [](Served cursor, const Bytes& bookmark, bool near) {
        // A bookmark is raw bytes from the client, so it is checked before the cursor interprets
        // it.
        cursor.CheckBookmark(bookmark);
        return cursor->SetToBookmark(bookmark, near);
    });
    reading.On(REQUEST_GETCURRECORD, Current);
    // The direction must agree with the method: 1 goes with the next record and -1 with the prior
    // one, or Steps would misjudge a displaced cursor.
    reading.On(REQUEST_GETNEXTRECORD,
               [](Served cursor, int count) { return Steps(cursor, &TDOVUDUCursor::GetNextRecord, 1, count); });
    reading.On(REQUEST_GETPRIORRECORD,
               [](Served cursor, int count) { return Steps(cursor, &TDOVUDUCursor::GetPriorRecord, -1, count); });
    reading.On(REQUEST_REFRESH, [](Served cursor, bool force) { force ? cursor->ForceRefresh() : cursor->Refresh(); });
}

void AddSearchHandlers(const CursorRoutes& reading) {
    reading.On(REQUEST_FIND, [](Served cursor, const WireKey& key, bool softSeek) {
        RequireValid(!key.key.empty());
        Bytes found(cursor->RecordSize());
        // Not finding a record is an answer and not an error: the client gets an empty optional,
        // and the buffer is thrown away.
        return cursor->Find(cursor.KeyOf(key), softSeek, found) ? std::optional(found) : std::nullopt;
    });
    reading.On(REQUEST_LOCATE,
               [](Served cursor, const std::vector<int>& fields, const Bytes& values, LocateOptions options) {
                   cursor.CheckRecord(values);
                   // This must precede the next check, which takes the last field and so needs at
                   // least one.
                   RequireValid(!fields.empty() && fields.size() <= kMaxKeyFields);
                   // The partial length applies to the last field only and may not exceed its
                   // data: for a field of 20 bytes, 20 is accepted and 21 refused.
                   RequireValid(options.lastPartialLength <=
                                cursor->GetFieldDefinition(fields.back(), FieldScope::Physical).dataSize);
                   Bytes found(cursor->RecordSize());
                   return cursor->Locate(fields, values, options, found) ? std::optional(found) : std::nullopt;
               });
    reading.On(REQUEST_SETRANGE, [](Served cursor, const WireKey& begin, const WireKey& end) {
        cursor->SetRange(cursor.KeyOf(begin), cursor.KeyOf(end));
    });
    reading.On(REQUEST_RESETRANGE, [](Served cursor) { cursor->ResetRange(); });

    reading.On(REQUEST_ADDEXPRFILTER,
               [](Served cursor, const FilterDefinition& filter) { return cursor->AddFilter(filter); });
    reading.On(REQUEST_ADDCALLBACKFILTER, AddCallbackFilter);
    reading.On(REQUEST_DROPFILTER, [](Served cursor, int filter) { cursor->DropFilter(filter); });
    reading.On(REQUEST_ACTIVATEFILTER, [](Served cursor, int filter) {
        cursor->ActivateFilter(filter);
        // The time is sent with the reply to the activation, which spares the client a second
        // request.
        return cursor->FilterExecutionTime();
    });
    reading.On(REQUEST_DEACTIVATEFILTER, [](Served cursor, int filter) { cursor->DeactivateFilter(filter); });
    reading.On(REQUEST_GETFILTEROPTIMIZELEVEL, [](Served cursor) { return cursor->FilterOptimizeLevel(); });
}

void AddBlockHandlers(const CursorRoutes& reading) {
    // The four requests have the same shape, so one handler serves them and differs only in the
    // method it calls. That pointer is copied into the handler, which lives on in the table after
    // the loop has ended.
    for (const auto& [request, read] : {std::pair(&REQUEST_READFIRSTRECORDBLOCK, &TDOVUDUCursor::ReadFirstRecordBlock),
                                        std::pair(&REQUEST_READNEXTRECORDBLOCK, &TDOVUDUCursor::ReadNextRecordBlock),
                                        std::pair(&REQUEST_READPRIORRECORDBLOCK, &TDOVUDUCursor::ReadPriorRecordBlock),
                                        std::pair(&REQUEST_READLASTRECORDBLOCK, &TDOVUDUCursor::ReadLastRecordBlock)}) {
        reading.On(*request,
                   [read = read](Served cursor, int count) { return ((*cursor).*read)(cursor.BlockSize(count)); });
    }
    reading.On(REQUEST_READABSOLUTERECORDBLOCK, [](Served cursor, int offset, int count) {
        // Here as in the other block requests, the client's count passes through BlockSize, so the
        // server has the last word on how much one reply holds.
        return cursor->ReadAbsoluteRecordBlock(offset, cursor.BlockSize(count));
    });
    reading.On(REQUEST_READBOOKMARKRECORDBLOCK,
               [](Served cursor, int offset, const Bytes& bookmark, bool reset, int count) {
                   cursor.CheckBookmark(bookmark);
                   return cursor->ReadBookmarkRecordBlock(offset, bookmark, cursor.BlockSize(count), reset);
               });
}

}  // namespace

void AddCursorHandlers(Dispatcher& table) {
    // What is added through these routes needs an open cursor and the right to read, so the
    // handlers do not test for either. The requests of a cursor's life get the table itself,
    // because they must also work on one that is closed or does not exist yet.
    const CursorRoutes reading(table, Needs::Open, DatabaseRight::Read);
    AddLifeHandlers(table);
    AddMovingHandlers(reading);
    AddSearchHandlers(reading);
    AddBlockHandlers(reading);
}

}  // namespace dovudu
