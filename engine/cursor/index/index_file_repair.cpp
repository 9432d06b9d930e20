// Checking and repairing the index file's header and definitions.

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/base/text/strings.h"
#include "engine/cursor/index/index_file.h"
#include "engine/cursor/index/key_layout.h"
#include "engine/cursor/structure/structure_rules.h"
#include "engine/storage/table/repair_log.h"
#include "engine/storage/table/table_manager.h"

namespace dovudu {
namespace {

constexpr std::string_view kFieldRemoved = ", error fixed and field removed from index";

// The entries of the key field list up to the last that is not 0.
int ListedFieldCount(const TDOVUDUIndexDefinition& index) {
    // Searches from the back, so a 0 between two fields is counted: 4, 0, 7 and then zeros gives
    // 3, where KeyFieldsOf would stop after the 4. The repair thus sees fields that lie behind a
    // damaged entry.
    const auto& fields = index.keyFields;
    return static_cast<int>(fields.rend() - std::find_if(fields.rbegin(), fields.rend(), std::identity{}));
}

// Both lists shift together, or the later fields would take each other's sort direction. Removing
// place 1 from 3, 9, 5, 0 gives 3, 5, 0, 0; the last entry is cleared by hand because the shift
// does not do it.
void RemoveKeyField(TDOVUDUIndexDefinition& index, int place) {
    std::shift_left(index.keyFields.begin() + place, index.keyFields.end(), 1);
    std::shift_left(index.keyDescendingFields.begin() + place, index.keyDescendingFields.end(), 1);
    index.keyFields.back() = 0;
    index.keyDescendingFields.back() = false;
}

}  // namespace

void TDOVUDUIndexFile::CheckHeader() {
    if (!RepairHeader({}, true)) {
        Table().Raise(DOVUDU_HEADERCORRUPT);
    }
}

// Bad page numbers are only reported: a repair that finds any fault here goes on to rebuild every index.
bool TDOVUDUIndexFile::RepairHeader(const TDOVUDULogEvent& logEvent, bool verifyOnly) {
    RepairLog log(logEvent, verifyOnly);
    if (!CheckBlockNumber(Header().nextFree)) {
        log.Fault("Invalid free index page pointer");
    }
    // Only a count that claims more than the file holds is a fault; a longer file passes.
    if (GetFileSize() > File().GetSize()) {
        log.Fault("Physical index page count not correct");
    }
    std::vector<int> toRemove;
    // The marks tell of the latest look only, so those of an earlier one go first.
    inDoubt_.fill(false);
    for (int pos = kPrimaryIndexPos; pos <= IndexCount(); ++pos) {
        pos == kPrimaryIndexPos ? RepairPrimaryIndex(log) : RepairName(pos, log);
        if (!RepairKeySize(pos, RepairKeyFields(pos, log), log)) {
            // Put in front, so that the highest position is deleted first. Deleting 2 before 4
            // would move index 4 to 3, and the second deletion would hit the wrong index. Waiting
            // until the loop is over also keeps its positions steady.
            toRemove.insert(toRemove.begin(), pos);
        }
        RepairCountAndRoots(pos, log);
    }
    RepairTextIndex(log);
    for (const int pos : toRemove) {
        DeleteIndex(pos);
    }
    // A repair has the header written even when it found no fault.
    if (!verifyOnly) {
        MarkHeaderDirty();
    }
    return log.Clean();
}

void TDOVUDUIndexFile::RepairName(int indexPos, RepairLog& log) {
    const std::string& name = GetIndexDefinition(indexPos).indexName;
    // Reports the fault and, in a repair, stores the new name cut to the limit. That cut is why
    // the too long case below can pass the name unchanged.
    const auto mend = [&](std::string_view fault, const std::string& newName) {
        if (log.Fault(fmt::format("{} for index {}", fault, name))) {
            EditIndexDefinition(indexPos).indexName = newName.substr(0, kMaxNameLength);
        }
    };
    if (Trim(name).empty()) {
        // The position makes the name: a blank one at position 3 becomes Repaired_Index3.
        mend("Invalid index name (blank)", fmt::format("Repaired_Index{}", indexPos));
    } else if (!IsAlpha(name.front())) {
        mend("Invalid index name", "_" + name);
    }
    if (GetIndexDefinition(indexPos).nameTooLong || name.size() > kMaxNameLength) {
        mend("Invalid index name (too long)", name);
        if (!log.VerifyOnly()) {
            EditIndexDefinition(indexPos).nameTooLong = false;  // written again, it claims no more than it has
        }
    }
    // In a repair, of two indexes with the same name only the first is renamed: once it has its
    // underscore, the second no longer finds a duplicate. A check reports both.
    if (NameIsTaken(name, indexPos)) {
        mend("Duplicate index name", "_" + name);
    }
}

void TDOVUDUIndexFile::RepairPrimaryIndex(RepairLog& log) {
    const TDOVUDUIndexDefinition& index = GetIndexDefinition(kPrimaryIndexPos);
    const bool sound = index.indexName.empty() && index.keyUnique && index.keyFields[0] != 0;
    if (sound || !log.Fault("Invalid primary index definition")) {
        return;
    }
    EditIndexDefinition(kPrimaryIndexPos).indexName.clear();
    EditIndexDefinition(kPrimaryIndexPos).keyUnique = true;
    // Without a first field there is nothing to keep, so the automatic primary index takes the
    // place. With only the name or the flag wrong, the fields stay as they are.
    if (index.keyFields[0] == 0) {
        DeleteIndex(kPrimaryIndexPos);
    }
}

void TDOVUDUIndexFile::RepairTextIndex(RepairLog& log) {
    const TDOVUDUIndexDefinition& index = GetIndexDefinition(kTextIndexPos);
    TDOVUDUIndexDefinition sound = EmptyTextIndexDefinition();
    if ((!SameText(index.indexName, sound.indexName) || index.keySize != sound.keySize ||
         index.keyCompressionType != sound.keyCompressionType || !index.noKeyStatistics) &&
        log.Fault("Invalid index definition for index " + index.indexName)) {
        // What the table's owner chose, the indexed fields and their pieces, is carried over; the
        // other settings come from the empty definition.
        sound.keyFields = index.keyFields;
        sound.keyFieldCount = index.keyFieldCount;
        sound.keyPieces = index.keyPieces;
        EditIndexDefinition(kTextIndexPos) = sound;
    }
    RepairKeyFields(kTextIndexPos, log);
    RepairCountAndRoots(kTextIndexPos, log);
}

// Unsound fields are left out of the size even in a check, so the answer is the size that the key
// has once they are gone.
int TDOVUDUIndexFile::RepairKeyFields(int indexPos, RepairLog& log) {
    const TDOVUDUIndexDefinition& index = GetIndexDefinition(indexPos);
    int size = 0;
    for (int place = 0, count = ListedFieldCount(index); place < count; ++place) {
        const int fieldNum = index.keyFields[place];
        const TDOVUDUFieldDefinition* field = FindKeyField(Table().Data().Fields(), fieldNum);
        std::string fault;
        if (field == nullptr) {
            fault = fmt::format("Invalid field number {}", fieldNum);
        } else if (indexPos == kTextIndexPos ? !CanBeTextIndexed(*field) : field->IsBlob()) {
            fault = "Invalid field type " +
                    NativeDataTypeToSQLString(field->dataType, field->subType, field->dataSize, field->dataDecimals);
        } else {
            // Each part of a key takes one flag byte before its value: indexed sizes 4 and 20 make
            // 5 + 21 = 26.
            size += 1 + GetIndexedSize(*field);
        }
        if (!fault.empty()) {
            inDoubt_.at(static_cast<std::size_t>(indexPos)) = true;
        }
        if (!fault.empty() && log.Fault(fault + " in index " + index.indexName, kFieldRemoved)) {
            // The next field has moved into this place, so the place is looked at again and the
            // count drops with it.
            RemoveKeyField(EditIndexDefinition(indexPos), place--);
            --count;
        }
    }
    return size;
}

bool TDOVUDUIndexFile::RepairKeySize(int indexPos, int fieldsSize, RepairLog& log) {
    const TDOVUDUIndexDefinition& index = GetIndexDefinition(indexPos);
    const auto fault = [&](int size) {
        return fmt::format("Invalid key size of {} for index {}", size, index.indexName);
    };
    // A size of 0, when no field was sound, fails here too. In a repair the answer is then false
    // and RepairHeader deletes the index; for the primary index that means going back to the
    // automatic one. A check answers true, so nothing is deleted.
    if (!ValidKeyFieldsSize(fieldsSize, BlockSize())) {
        return !log.Fault(fault(fieldsSize), ", error fixed and index removed");
    }
    const int keySize = fieldsSize + (index.keyUnique ? 0 : kKeySuffixSize);
    if (index.keySize == keySize) {
        return true;
    }
    // The size of the other kind of key: the one byte of the unique flag is what is damaged, and the rows rebuild the
    // index as it was. A primary index is unique whatever its flag says.
    const int otherSize = fieldsSize + (index.keyUnique ? kKeySuffixSize : 0);
    // For example, fields of 26 bytes with the unique flag set, but a stored size of 26 plus the
    // suffix: the flag is cleared and the size kept. The definition is not marked as in doubt.
    if (indexPos != kPrimaryIndexPos && index.keySize == otherSize) {
        if (log.Fault("Invalid unique flag for index " + index.indexName)) {
            EditIndexDefinition(indexPos).keyUnique = !index.keyUnique;
        }
        return true;
    }
    inDoubt_.at(static_cast<std::size_t>(indexPos)) = true;
    if (log.Fault(fault(index.keySize))) {
        EditIndexDefinition(indexPos).keySize = keySize;
    }
    return true;
}

void TDOVUDUIndexFile::RepairCountAndRoots(int indexPos, RepairLog& log) {
    const TDOVUDUIndexDefinition& index = GetIndexDefinition(indexPos);
    const int count = ListedFieldCount(index);
    // RepairKeyFields removes fields without lowering the stored count, so after a removal the
    // difference is found and mended here. It must therefore run first.
    if (index.keyFieldCount != count &&
        log.Fault(fmt::format("Invalid key field count of {} for index {}", index.keyFieldCount, index.indexName))) {
        EditIndexDefinition(indexPos).keyFieldCount = count;
    }
    if (!CheckBlockNumber(Header().rootPages[indexPos])) {
        log.Fault("Invalid root page pointer for index " + index.indexName);
    }
    if (!CheckBlockNumber(Header().dataRootPages[indexPos])) {
        log.Fault("Invalid data root page pointer for index " + index.indexName);
    }
}

}  // namespace dovudu
