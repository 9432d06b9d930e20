#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/cursor/cursor.h"
#include "engine/cursor/maintenance/legacy_format.h"
#include "engine/storage/cipher.h"
#include "engine/storage/session/local_database_manager.h"

namespace dovudu {

// Writes the files of a table of an old format anew in the current one, and leaves the old ones as they are.
// The new table has no index keys and no record count yet: a repair gives it those.
class LegacyConverter {
public:
    // Reports through the cursor's events.
    LegacyConverter(TDOVUDUCursor& cursor, StoredHeader stored);

    void ConvertDataFile(TDOVUDUEngineFile& oldFile, const FileName& newName);
    void ConvertIndexFile(const FileName& oldName, const FileName& newName);
    void ConvertBlobFile(const FileName& oldName, const FileName& newName);

private:
    std::vector<LegacyField> ConvertFields(TDOVUDUEngineFile& oldFile);
    void ConvertRecord(const std::vector<LegacyField>& fields, ConstByteSpan oldRecord, std::int32_t number,
                       ByteSpan record) const;
    std::int32_t CopyDataPages(TDOVUDUEngineFile& oldFile, std::int32_t firstPage, TDOVUDUEngineFile& file);
    std::int32_t BlockNumberOf(std::int32_t position) const;

    Bytes ReadOld(TDOVUDUEngineFile& file, std::size_t size, std::size_t scrambledSize = SIZE_MAX) const;
    void WriteNew(TDOVUDUEngineFile& file, ByteSpan bytes);
    void LogUpgraded(const std::string& what) const;

    TDOVUDUCursor& cursor_;
    TDOVUDUDataHeader old_;
    int version_;
    std::optional<TDOVUDUPassword> password_;
};

// A default, minimum or maximum of a table before format 3.00, which wrote them the way of its locale.
std::string ConvertExpressionToAnsi(const std::string& literal, DataType type, int localeId);

// Once the block size has been rounded up, spreads each value over its chain again so that its blocks are full.
void RefillBlobChains(TDOVUDUTableManager& table);

}  // namespace dovudu
