#pragma once

// The table formats 1.00 to 3.00, as far as needed to recognise and upgrade them. docs/file-formats.md has the rest.

#include <optional>
#include <string>

#include "engine/storage/format/field_definition.h"
#include "engine/storage/format/file_headers.h"

namespace dovudu {

class LocalDatabaseManager;
class TDOVUDUEngineFile;

enum LegacyVersion { kVersion108 = 3, kVersion200 = 4, kVersion300 = 5 };

inline constexpr int kVersionOffset = 8;  // in the headers of every format
inline constexpr int kLegacyHeaderSize = 127;

// An encrypted table of an old format is only scrambled: its password and description with one built-in pair of
// keys, all else with another. Scrambling twice restores the bytes.
struct ScrambleKeys {
    Byte first;
    Byte second;
};
inline constexpr ScrambleKeys kLegacyHeaderKeys{0x4B, 0xD2};
inline constexpr ScrambleKeys kLegacyDataKeys{0x9E, 0x37};
void V123DecryptBuffer(ByteSpan buffer, ScrambleKeys keys);

// The data header of a table of any format, in the current form, and the password that opens the table.
struct StoredHeader {
    TDOVUDUDataHeader header;
    std::string password;
};

// Reads it straight from the file. Raises DOVUDU_BADSIGNATURE for a file that is no table, and
// DOVUDU_NOTSUFFTABLERIGHTS when the session neither has nor gets the password.
StoredHeader ReadStoredHeader(LocalDatabaseManager& database, const std::string& tableName);
StoredHeader ReadStoredHeader(LocalDatabaseManager& database, TDOVUDUEngineFile& dataFile);

// A field of an old table: its definition in the current form but for offset and literals, and where its value lay.
struct LegacyField {
    TDOVUDUFieldDefinition definition;
    int offset = 0;
    int bcdDecimals = 0;
};

int LegacyFieldSize(int version);
LegacyField DecodeLegacyField(const Byte* source, int version);

struct LegacyIndexes {
    std::uint32_t updateStamp = 0;
    int indexCount = 0;
    IndexDefinitions definitions;
    std::int32_t firstDataPage = 0;  // of the full-text parameters
};

int LegacyIndexHeaderSize(int version);
// None when the header counts more indexes than a table can have.
std::optional<LegacyIndexes> DecodeLegacyIndexes(ConstByteSpan header, int version);

}  // namespace dovudu
