/*
 * Carries the part of a cursor that is the same wherever the table lives: names, active index,
 * bookmarks, structure, precondition checks and event calls. Movement and reading are virtual and
 * left to the subclass. InternalSetIndexPos changes the index position and the key layout
 * together, and index names, bookmark sizes and bookmark comparisons follow from that pair. Failed
 * checks go through Raise, which adds the database and table names. ReleaseTableFields drops what
 * belongs to one opening, while the names, the mode and the hold on the database outlast it.
 */
#include "engine/cursor/cursor.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/text/strings.h"
#include "engine/cursor/local_cursor.h"
#include "engine/cursor/structure/structure_rules.h"
#include "engine/storage/session/local_database_manager.h"

namespace dovudu {

std::unique_ptr<TDOVUDUCursor> TDOVUDUCursor::Create(TDOVUDUDatabaseManager& database) {
    return std::make_unique<TDOVUDULocalCursor>(dynamic_cast<LocalDatabaseManager&>(database));
}

// The database must already be owned by a shared_ptr, because shared_from_this joins that
// ownership; the cursor's share then keeps it alive.
TDOVUDUCursor::TDOVUDUCursor(TDOVUDUDatabaseManager& database)
    : database_(database.shared_from_this()), blobBuffers_(kMaxOpenBlobs) {}

TDOVUDUCursor::~TDOVUDUCursor() = default;

void TDOVUDUCursor::SetTableName(std::string_view name) {
    CheckNotOpen();
    tableName_ = BareTableName(name);
}

void TDOVUDUCursor::SetErrorTableName(std::string_view name) {
    errorTableName_ = BareTableName(name);
}

void TDOVUDUCursor::ReleaseTableFields() {
    FreeCachedUpdates();
    FreeAllBlobs(true);
    callbackRecordObject_.reset();
    cacheCallbackRecordObject_.reset();
    // Physical order asks for no index definition, so keys_ becomes an empty layout with nothing
    // left from the table's indexes.
    InternalSetIndexPos(kPhysicalIndexPos);
    fields_.clear();
    localeID_ = recordSize_ = physicalRecordSize_ = 0;
    hasDefaultValues_ = hasFieldMapping_ = hasExpressionFields_ = isOpen_ = false;
    // The default record points at the field list it was made for, so it must go along with those
    // fields.
    ForgetDefaultRecord();
    events_ = {};
}

TableStructure TDOVUDUCursor::Structure() {
    const TDOVUDUDataHeader header = GetDataHeader();
    TableStructure structure{.settings = {.localeId = header.localeId,
                                          .userMajorVersion = header.userMajorVersion,
                                          .userMinorVersion = header.userMinorVersion,
                                          .encrypted = header.encrypted,
                                          .password = Password(),
                                          .description = header.description,
                                          .indexPageSize = header.indexPageSize,
                                          .blobBlockSize = header.blobBlockSize,
                                          .lastAutoIncId = header.lastAutoIncId},
                             .fields = {PhysicalFields().begin(), PhysicalFields().end()},
                             .primaryIndex = GetIndexDefinition(kPrimaryIndexPos),
                             .textIndex = GetIndexDefinition(kTextIndexPos)};
    // The primary and text indexes have members of their own, so the loop starts at 1: with two
    // secondary indexes, positions 1 and 2 become elements 0 and 1.
    for (int pos = 1; pos <= IndexCount(); ++pos) {
        structure.secondaryIndexes.push_back(GetIndexDefinition(pos));
    }
    return structure;
}

bool TDOVUDUCursor::AutoPrimaryIndex() const {
    return GetIndexDefinition(kPrimaryIndexPos).keyFields[0] == kRecordIdField;
}

std::optional<int> TDOVUDUCursor::FindIndex(std::string_view name) const {
    for (int pos = kPrimaryIndexPos; pos <= IndexCount(); ++pos) {
        if (SameText(Trim(GetIndexDefinition(pos).indexName), Trim(name))) {
            return pos;
        }
    }
    return std::nullopt;
}

std::optional<int> TDOVUDUCursor::IndexAvailableForFields(std::span<const int> fields, bool caseInsensitive,
                                                          bool ascendingOnly) const {
    // Must come before the copy, which has no bound of its own and writes one entry for each field
    // given.
    if (std::ssize(fields) > kMaxKeyFields) {
        return std::nullopt;
    }
    TDOVUDUIndexDefinition wanted{.keyCaseInsensitive = caseInsensitive};
    std::ranges::copy(fields, wanted.keyFields.begin());
    for (int pos = kPrimaryIndexPos; pos <= IndexCount(); ++pos) {
        if (CompareIndexDefinitions(wanted, GetIndexDefinition(pos), PhysicalFields(), true, ascendingOnly)) {
            return pos;
        }
    }
    return std::nullopt;
}

// An empty result can also come from an index whose name is empty, so IsPhysicalNavigation is the
// way to recognise physical order.
std::string TDOVUDUCursor::IndexName() const {
    return IsPhysicalNavigation() ? std::string() : GetIndexDefinition(indexPos_).indexName;
}

void TDOVUDUCursor::SetIndexName(std::string_view name) {
    const std::optional<int> pos = FindIndex(name);
    if (!pos) {
        Raise(DOVUDU_INVALIDINDEXNAME, {.indexName = std::string(name)});
    }
    SetIndexPos(*pos);
}

// indexPos_ is set first because IsPhysicalNavigation reads it. The layout is built with localeID_
// and the physical fields, so both must be in place before an index is chosen.
void TDOVUDUCursor::InternalSetIndexPos(int indexPos) {
    indexPos_ = indexPos;
    keys_ = IsPhysicalNavigation() ? KeyLayout() : KeyLayout(GetIndexDefinition(indexPos), PhysicalFields(), localeID_);
}

Bytes TDOVUDUCursor::GetBookmark() {
    Bytes bookmark(BookmarkSize());
    GetBookmark(bookmark);
    return bookmark;
}

// Both bookmarks must come from the order that is active now. Record numbers are compared as
// integers, not as bytes: 1 is stored as 01 00 00 00 and 256 as 00 01 00 00, so a byte comparison
// would put 256 first.
int TDOVUDUCursor::CompareBookmarks(ConstByteSpan first, ConstByteSpan second) const {
    const std::strong_ordering order = IsPhysicalNavigation()
                                           ? ReadLE<std::int32_t>(first.data()) <=> ReadLE<std::int32_t>(second.data())
                                           : keys_.Compare(first.data(), second.first(keys_.KeySize())) <=> 0;
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

ErrorContext TDOVUDUCursor::Names() const {
    return {.databaseName = database_->GetProperDatabaseName(), .tableName = ProperTableName()};
}

void TDOVUDUCursor::DeferIndex(std::string_view) {
    throw std::logic_error("Only a table that this process opens itself defers an index");
}

void TDOVUDUCursor::DeferTextIndex() {
    throw std::logic_error("Only a table that this process opens itself defers an index");
}

int TDOVUDUCursor::BuildDeferredIndexes(std::int64_t) {
    throw std::logic_error("Only a table that this process opens itself defers an index");
}

void TDOVUDUCursor::SetRecordCache(std::int64_t) {
    throw std::logic_error("Only a table that this process opens itself sizes its cache");
}

void TDOVUDUCursor::SetIndexCache(std::int64_t) {
    throw std::logic_error("Only a table that this process opens itself sizes its cache");
}

// Overwrites the database and table names in the context; its other members, such as the index
// name from SetIndexName, are kept.
void TDOVUDUCursor::Raise(int code, ErrorContext context) const {
    context.databaseName = database_->GetProperDatabaseName();
    context.tableName = ProperTableName();
    RaiseError(code, std::move(context));
}

void TDOVUDUCursor::CheckNotOpen() const {
    if (isOpen_) {
        Raise(DOVUDU_TABLEOPEN);
    }
}

void TDOVUDUCursor::CheckExclusive() const {
    if (!mode_.exclusive) {
        Raise(DOVUDU_NEEDEXCLACCESS);
    }
}

void TDOVUDUCursor::CheckNotReadOnly() const {
    if (mode_.readOnly) {
        Raise(DOVUDU_OSEACCES);
    }
}

// Skipped only when resultSet is set and sourceTable is not; every other combination reaches the
// database.
void TDOVUDUCursor::CheckTransaction() {
    if (!mode_.resultSet || mode_.sourceTable) {
        database_->CheckTransaction();
    }
}

void TDOVUDUCursor::DoProgress(int percentDone) const {
    if (events_.OnProgress) {
        events_.OnProgress(percentDone);
    }
}

void TDOVUDUCursor::DoSteppedProgress(const std::string& step, int percentDone) const {
    if (events_.OnSteppedProgress) {
        events_.OnSteppedProgress(step, percentDone);
    }
}

void TDOVUDUCursor::DoLog(const std::string& message) const {
    if (events_.OnLog) {
        events_.OnLog(message);
    }
}

// Without a handler both flags keep the values they came with, so the caller must set them to its
// default answer first.
void TDOVUDUCursor::DoDataLost(DataLostCause cause, const std::string& contextInfo, bool& proceed,
                               bool& stopAsking) const {
    if (events_.OnDataLost) {
        events_.OnDataLost(cause, contextInfo, proceed, stopAsking);
    }
}

}  // namespace dovudu
