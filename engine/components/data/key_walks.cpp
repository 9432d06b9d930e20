#include "engine/components/data/key_walks.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/base/key_encoding.h"
#include "engine/base/text/strings.h"
#include "engine/components/table.h"
#include "engine/cursor/local_cursor.h"
#include "platform/core/ansi.h"

namespace dovudu {
namespace {

// A key begins with its first field's flag byte (0 for NULL) and the value in key form.
constexpr std::size_t kFirstValueOffset = 1;
constexpr qint64 kLowestNumber = std::numeric_limits<std::int32_t>::min();
constexpr qint64 kHighestNumber = std::numeric_limits<std::int32_t>::max();

struct FirstKeyField {
    TDOVUDULocalCursor& cursor;
    int indexPos = 0;
    const TDOVUDUFieldDefinition& field;
    bool caseInsensitive = false;
};

TDOVUDULocalCursor* LocalCursorOf(const TDOVUDUDataSet& rows) {
    return dynamic_cast<TDOVUDULocalCursor*>(rows.Handle());
}

std::optional<FirstKeyField> FirstKeyFieldOf(TDOVUDUTable& table, const QString& index, DataType type) {
    TDOVUDULocalCursor* cursor = LocalCursorOf(table);
    if (cursor == nullptr) {
        return std::nullopt;
    }
    const std::string name = index.toStdString();
    for (int pos = 0; pos <= cursor->IndexCount(); ++pos) {
        const TDOVUDUIndexDefinition& definition = cursor->GetIndexDefinition(pos);
        const auto fields = KeyFieldsOf(definition);
        if (!SameText(definition.indexName, name) || fields.empty()) {
            continue;
        }
        const TDOVUDUFieldDefinition& field = cursor->GetFieldDefinition(fields.front(), FieldScope::Physical);
        if (field.dataType != type || (type == DataType::Integer && GetIndexedSize(field) != 4)) {
            return std::nullopt;
        }
        return FirstKeyField{*cursor, pos, field, definition.keyCaseInsensitive};
    }
    return std::nullopt;
}

void VisitRecords(const FirstKeyField& first, const Bytes& low, const Bytes& high,
                  const std::function<void(int record)>& visit) {
    first.cursor.ForEachIndexKey(first.indexPos, {{low}, {high}}, [&](ConstByteSpan, std::int32_t record) {
        visit(record);
        return true;
    });
}

}  // namespace

bool ForEachShownRow(TDOVUDUDataSet& rows, const platform::Bookmark& after,
                     const std::function<bool(const platform::Bookmark& bookmark, int record)>& visit) {
    TDOVUDULocalCursor* cursor = LocalCursorOf(rows);
    if (cursor == nullptr || (!after.empty() && std::ssize(after) != cursor->BookmarkSize())) {
        return false;
    }
    platform::Bookmark bookmark;
    return cursor->ForEachVisibleKey(AsBytes(after), [&](ConstByteSpan key, std::int32_t record) {
        bookmark.assign(reinterpret_cast<const char*>(key.data()), key.size());
        return visit(bookmark, record);
    });
}

bool ForEachKeyText(TDOVUDUTable& table, const QString& index,
                    const std::function<void(std::string_view text, int record)>& visit) {
    const auto first = FirstKeyFieldOf(table, index, DataType::String);
    if (!first) {
        return false;
    }
    const auto size = static_cast<std::size_t>(GetIndexedSize(first->field));
    first->cursor.ForEachIndexKey(first->indexPos, {}, [&](ConstByteSpan key, std::int32_t record) {
        const std::string_view value = AsText(key.subspan(kFirstValueOffset, size));
        visit(key.front() == 0 ? std::string_view() : UpToTerminator(value), record);
        return true;
    });
    return true;
}

bool ForEachRecordOfNumbers(TDOVUDUTable& table, const QString& index, qint64 low, qint64 high,
                            const std::function<void(int record)>& visit) {
    const auto first = FirstKeyFieldOf(table, index, DataType::Integer);
    if (!first) {
        return false;
    }
    if (low > high || high < kLowestNumber || low > kHighestNumber) {
        return true;
    }
    const auto bound = [](qint64 number) {
        Bytes key(kFirstValueOffset + 4);
        key[0] = 1;
        FlipIntegerBits(static_cast<std::int32_t>(std::clamp(number, kLowestNumber, kHighestNumber)),
                        &key[kFirstValueOffset]);
        return key;
    };
    VisitRecords(*first, low <= kLowestNumber ? Bytes() : bound(low), bound(high), visit);
    return true;
}

bool ForEachRecordOfText(TDOVUDUTable& table, const QString& index, const QString& text,
                         const std::function<void(int record)>& visit) {
    const auto first = FirstKeyFieldOf(table, index, DataType::String);
    if (!first || !platform::IsAnsi(text)) {
        return false;
    }
    const std::string bytes = platform::ToAnsi(text);
    const auto size = static_cast<std::size_t>(GetIndexedSize(first->field));
    if (bytes.size() >= size || bytes.find('\0') != std::string::npos) {
        return true;  // no stored value is so long
    }
    Bytes value(size);
    std::ranges::copy(bytes, value.begin());
    Bytes key(kFirstValueOffset + size);
    key[0] = 1;
    PrepareDataForIndex(first->field, value.data(), &key[kFirstValueOffset], first->caseInsensitive);
    VisitRecords(*first, key, key, visit);
    return true;
}

}  // namespace dovudu
