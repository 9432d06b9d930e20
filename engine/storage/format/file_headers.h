#pragma once

// The 512-byte headers of a table's three files. docs/file-formats.md gives their layouts.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/bytes.h"
#include "engine/base/md5.h"
#include "engine/storage/format/index_definition.h"

namespace dovudu {

inline constexpr int kFileHeaderSize = 512;
// In a data file's header: 1 from before a commit writes its journal until that journal is retired, so that a session
// whose lock file shows no mark of the commit still sees it (docs/locking.md). Encoded headers leave it 0.
inline constexpr std::size_t kCommitUnderWayOffset = 198;
inline constexpr int kCurrentVersion = 6;
// An index file of this version has its pages on bounds of 4 KB in the file, as new ones are made; one of
// kCurrentVersion has them straight after its definitions, and keeps them there. Data and BLOB files have only
// kCurrentVersion, which is the table's.
inline constexpr int kAlignedIndexVersion = 7;

inline constexpr int kMinIndexPageSize = 1024;
inline constexpr int kMaxIndexPageSize = 16384;
inline constexpr int kDefaultIndexPageSize = 4096;
inline constexpr int kMinBlobBlockSize = 64;
inline constexpr int kMaxBlobBlockSize = 65536;
inline constexpr int kDefaultBlobBlockSize = 512;

// Whether the engine knows a format version, and its display text: "4.00" for the current one, empty for an unknown.
constexpr bool ValidVersion(int versionNum) {
    return versionNum >= 0 && versionNum <= kCurrentVersion;
}
std::string VersionToStr(int versionNum);

// How all three headers begin. A block is a record, an index page or a BLOB block, numbered from 1.
struct FileHeader {
    std::uint32_t updateStamp = 0;  // rises with every write of the header
    int versionNum = kCurrentVersion;
    MD5Digest fileSignature{};
    std::int32_t nextFree = 0;    // head of the chain of free blocks; 0 when there is none
    std::int32_t nextEnding = 1;  // the number of the next block appended
};

struct TDOVUDUDataHeader : FileHeader {
    std::int32_t lastRecordId = 0;
    std::int32_t lastAutoIncId = 0;
    std::int32_t recordCount = 0;
    int recordLength = 0;
    int fieldCount = 0;
    int blobFieldCount = 0;
    std::int32_t blobBlockSize = 0;
    std::int32_t lastBlobSignature = 0;
    std::int32_t indexPageSize = 0;
    double lastUpdated = 0;  // a date-time; the file holds it less kDateTimeEpochDay
    std::string description;
    bool encrypted = false;
    MD5Digest digest{};  // the password's digest, enciphered with itself
    std::int32_t localeId = 0;
    int userMajorVersion = 0;
    int userMinorVersion = 0;
};

struct TDOVUDUIndexHeader : FileHeader {
    int indexCount = 0;  // secondary indexes
    std::array<std::int32_t, kIndexPositions> rootPages{};
    std::array<std::int32_t, kIndexPositions> dataRootPages{};
};

struct TDOVUDUBlobHeader : FileHeader {};

using HeaderBytes = std::array<Byte, kFileHeaderSize>;

HeaderBytes EncodeHeader(const TDOVUDUDataHeader& header);
HeaderBytes EncodeHeader(const TDOVUDUIndexHeader& header);
HeaderBytes EncodeHeader(const TDOVUDUBlobHeader& header);
void DecodeHeader(const HeaderBytes& bytes, TDOVUDUDataHeader& header);
void DecodeHeader(const HeaderBytes& bytes, TDOVUDUIndexHeader& header);
void DecodeHeader(const HeaderBytes& bytes, TDOVUDUBlobHeader& header);

// Where a data file's header holds the time of its last write.
inline constexpr std::size_t kDataHeaderTimeOffset = 63;
// What emptying a table writes over its data file's header `before`: the update stamp starts again from 1, and the
// blocks and the records' count and numbering from none. The time of the write is the one from before.
HeaderBytes EmptiedDataHeader(const HeaderBytes& before);
// The length that a data file whose header is `header` has once its emptying is finished: its header and field
// definitions, and no record. None where the header is not one that an emptying writes.
std::optional<std::int64_t> EmptiedDataFileLength(const HeaderBytes& header);

}  // namespace dovudu
