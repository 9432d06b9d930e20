/*
 * Ties a client's cursor to one request and loosens it again afterwards. The constructor checks
 * the cursor's state and the right, marks the entry busy, moves the cursor to the place that the
 * client sent and binds the client's events; the destructor undoes the events and the mark. In
 * between, handlers use the checks here to refuse records, bookmarks and keys of a wrong size. The
 * functions at the end turn a cursor's place, indexes and structure into the values that replies
 * carry.
 */
#include "engine/server/handlers/served_cursor.h"

#include "engine/base/scope_exit.h"

namespace dovudu {
namespace {

constexpr int kMaxBlockBytes = 16 << 20;

}  // namespace

void RequireValid(bool valid) {
    if (!valid)
        RaiseError(DOVUDU_REMOTEINVREQUEST);
}

ServedCursor::ServedCursor(const Caller& caller, const CursorCall& call, Needs needs,
                           std::optional<DatabaseRight> right)
    : caller_(caller), entry_(caller.Session().CursorOf(call.cursor)), handle_(call.cursor) {
    TDOVUDUCursor& cursor = *entry_.cursor;
    if (needs == Needs::Closed)
        cursor.CheckNotOpen();
    RequireValid(needs != Needs::Open || cursor.IsOpen());
    if (right)
        caller.Session().CheckRight(cursor, *right);

    entry_.busy = true;
    // The destructor does not run for an object whose constructor throws. Without this, a failure
    // while moving or binding events would leave the cursor busy for good.
    const ScopeFailure release([this] { entry_.busy = false; });
    if (cursor.IsOpen())
        MoveTo(call.place);
    const StatementEvents events = caller.connection->EventsFor(call.events);
    cursor.Events() = {events.onProgress, events.onSteppedProgress, events.onLog, events.onDataLost};
}

ServedCursor::~ServedCursor() {
    entry_.cursor->Events() = {};
    entry_.busy = false;
}

void ServedCursor::MoveTo(const CursorPlace& place) {
    TDOVUDUCursor& cursor = *entry_.cursor;
    if (place == PlaceOf(cursor))
        return;
    // The start is tested first, so a place that is both bof and eof leads there, as does a
    // bookmark of the wrong size. If the bookmarked record is gone, comparing where the cursor
    // landed with the bookmark gives the side: greater means the record after it, so 1.
    if (place.bof || std::ssize(place.bookmark) != cursor.BookmarkSize())
        cursor.SetToBegin();
    else if (place.eof)
        cursor.SetToEnd();
    else if (!cursor.SetToBookmark(place.bookmark))
        displacement_ = cursor.CompareBookmarks(cursor.GetBookmark(), place.bookmark) > 0 ? 1 : -1;
}

void ServedCursor::Select(const TableRef& table) const {
    TDOVUDUCursor& cursor = *entry_.cursor;
    // A temporary table is deleted when it closes, which must not be a way around the right to drop.
    if (table.mode.temporary)
        caller_.Session().CheckRight(cursor, DatabaseRight::Drop);
    // Name and mode stay on the cursor when the request ends; the destructor resets only events
    // and the busy mark.
    cursor.SetTableName(table.name);
    cursor.Mode() = table.mode;
}

void ServedCursor::CheckRecord(ConstByteSpan record) const {
    RequireValid(std::ssize(record) == entry_.cursor->RecordSize());
}

void ServedCursor::CheckBookmark(ConstByteSpan bookmark) const {
    RequireValid(std::ssize(bookmark) == entry_.cursor->BookmarkSize());
}

SearchKey ServedCursor::KeyOf(const WireKey& key) const {
    const KeyLayout& layout = entry_.cursor->Keys();
    RequireValid(key.key.empty() || std::ssize(key.key) == layout.KeySize());
    // A partial length needs a field of its own after the whole ones. With 3 key fields, up to 3
    // may be compared whole, but only 2 beside a partial one.
    RequireValid(key.fieldCount >= 0 && key.fieldCount <= layout.FieldCount() - (key.partialLength > 0 ? 1 : 0));
    RequireValid(key.partialLength <= layout.KeySize());
    return {key.key, key.fieldCount, key.partialLength, true};
}

int ServedCursor::BlockSize(int wanted) const {
    // For records of 1000 bytes and bookmarks of 24, the limit is 16777216 / 1024 = 16384 records.
    // A wanted 0 or less becomes 1.
    return std::clamp(wanted, 1, kMaxBlockBytes / (entry_.cursor->RecordSize() + entry_.cursor->BookmarkSize()));
}

CursorPlace PlaceOf(TDOVUDUCursor& cursor) {
    return {cursor.GetBookmark(), cursor.Bof(), cursor.Eof()};
}

CursorState StateOf(TDOVUDUCursor& cursor) {
    // Each reply carries a state, also after requests that leave the cursor closed; those get the
    // default one.
    if (!cursor.IsOpen())
        return {};
    return {PlaceOf(cursor), static_cast<Byte>(cursor.IndexPos()), cursor.RangeInEffect(), cursor.FiltersInEffect()};
}

IndexList IndexesOf(const TDOVUDUCursor& cursor) {
    IndexList indexes;
    for (int position = kPrimaryIndexPos; position <= cursor.IndexCount(); ++position)
        indexes.push_back(cursor.GetIndexDefinition(position));
    // Added after the loop, so the last entry is the text index however many others there are.
    indexes.push_back(cursor.GetIndexDefinition(kTextIndexPos));
    return indexes;
}

TableInfo TableInfoOf(const TDOVUDUCursor& cursor) {
    const auto fields = cursor.PhysicalFields();
    return {cursor.Mode(),
            cursor.LocaleID(),
            cursor.PhysicalRecordSize(),
            {fields.begin(), fields.end()},
            IndexesOf(cursor)};
}

}  // namespace dovudu
