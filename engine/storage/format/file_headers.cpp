/*
 * Turns the headers of the data, index and BLOB files into 512-byte blocks and back. The Describe
 * functions state each layout once; EncodeHeader runs them with a writer and DecodeHeader with a
 * reader, so both directions share the offsets. Decoding checks no value. The two functions for
 * emptying a table build on these: one makes the emptied header, the other recognises it and
 * derives the file's length.
 */
#include "engine/storage/format/file_headers.h"

#include "engine/base/values/date_time.h"
#include "engine/storage/format/field_definition.h"
#include "engine/storage/format/layout_codec.h"

namespace dovudu {
namespace {

// Each header has a byte that is 1 when a change caused its write, which is always. Readers ignore it.
constexpr std::size_t kDataDirtyOffset = 197;
// The first byte behind dataRootPages: 162 + 32 * 4.
constexpr std::size_t kIndexDirtyOffset = 290;
constexpr std::size_t kBlobDirtyOffset = 33;

// Fills bytes 0 to 32, so what belongs to one kind of file starts at 33.
void DescribeCommon(const auto& codec, auto& header) {
    At<std::uint32_t>(codec, 0, header.updateStamp);
    At<Byte>(codec, 8, header.versionNum);
    At<MD5Digest>(codec, 9, header.fileSignature);
    At<std::int32_t>(codec, 25, header.nextFree);
    At<std::int32_t>(codec, 29, header.nextEnding);
}

// Leaves out bytes 63 to 70, the time of the last write: it is shifted by kDateTimeEpochDay, so
// the callers convert it themselves.
void DescribeData(const auto& codec, auto& header) {
    DescribeCommon(codec, header);
    At<std::int32_t>(codec, 33, header.lastRecordId);
    At<std::int32_t>(codec, 37, header.lastAutoIncId);
    At<std::int32_t>(codec, 41, header.recordCount);
    At<std::uint16_t>(codec, 45, header.recordLength);
    At<std::uint16_t>(codec, 47, header.fieldCount);
    At<std::uint16_t>(codec, 49, header.blobFieldCount);
    At<std::int32_t>(codec, 51, header.blobBlockSize);
    At<std::int32_t>(codec, 55, header.lastBlobSignature);
    At<std::int32_t>(codec, 59, header.indexPageSize);
    codec.Text(71, kMaxDescriptionLength, header.description);
    At<Byte>(codec, 172, header.encrypted);
    At<MD5Digest>(codec, 173, header.digest);
    At<std::int32_t>(codec, 189, header.localeId);
    At<std::uint16_t>(codec, 193, header.userMajorVersion);
    At<std::uint16_t>(codec, 195, header.userMinorVersion);
}

void DescribeIndex(const auto& codec, auto& header) {
    using PageNumbers = std::array<std::int32_t, kIndexPositions>;
    DescribeCommon(codec, header);
    At<Byte>(codec, 33, header.indexCount);
    At<PageNumbers>(codec, 34, header.rootPages);
    At<PageNumbers>(codec, 162, header.dataRootPages);
}

}  // namespace

std::string VersionToStr(int versionNum) {
    constexpr const char* kTexts[] = {"1.00", "1.02", "1.04", "1.08", "2.00", "3.00", "4.00"};
    // The check keeps the subscript within the array, which needs an entry for each number up to
    // kCurrentVersion; kAlignedIndexVersion gives the empty text.
    return ValidVersion(versionNum) ? kTexts[versionNum] : "";
}

HeaderBytes EncodeHeader(const TDOVUDUDataHeader& header) {
    // Zeroed because the layout has gaps, such as bytes 4 to 7, and the byte at
    // kCommitUnderWayOffset must come out as 0.
    HeaderBytes bytes{};
    DescribeData(LayoutWriter{bytes.data()}, header);
    WriteLE<double>(&bytes[kDataHeaderTimeOffset], header.lastUpdated - kDateTimeEpochDay);
    bytes[kDataDirtyOffset] = 1;
    return bytes;
}

HeaderBytes EncodeHeader(const TDOVUDUIndexHeader& header) {
    HeaderBytes bytes{};
    DescribeIndex(LayoutWriter{bytes.data()}, header);
    bytes[kIndexDirtyOffset] = 1;
    return bytes;
}

HeaderBytes EncodeHeader(const TDOVUDUBlobHeader& header) {
    HeaderBytes bytes{};
    DescribeCommon(LayoutWriter{bytes.data()}, header);
    bytes[kBlobDirtyOffset] = 1;
    return bytes;
}

void DecodeHeader(const HeaderBytes& bytes, TDOVUDUDataHeader& header) {
    DescribeData(LayoutReader{bytes.data()}, header);
    header.lastUpdated = ReadLE<double>(&bytes[kDataHeaderTimeOffset]) + kDateTimeEpochDay;
}

void DecodeHeader(const HeaderBytes& bytes, TDOVUDUIndexHeader& header) {
    DescribeIndex(LayoutReader{bytes.data()}, header);
}

void DecodeHeader(const HeaderBytes& bytes, TDOVUDUBlobHeader& header) {
    DescribeCommon(LayoutReader{bytes.data()}, header);
}

HeaderBytes EmptiedDataHeader(const HeaderBytes& before) {
    TDOVUDUDataHeader header;
    DecodeHeader(before, header);
    // Replaces the common part alone, so the field count, description and password digest stay.
    // Members not named here take their defaults: kCurrentVersion, no free block, and 1 as the
    // next block.
    static_cast<FileHeader&>(header) = {.updateStamp = 1, .fileSignature = header.fileSignature};
    header.lastRecordId = header.lastAutoIncId = header.recordCount = 0;
    return EncodeHeader(header);
}

std::optional<std::int64_t> EmptiedDataFileLength(const HeaderBytes& header) {
    TDOVUDUDataHeader decoded;
    DecodeHeader(header, decoded);
    if (decoded.updateStamp != 1 || decoded.nextEnding != 1 || decoded.nextFree != 0 || decoded.recordCount != 0 ||
        decoded.fieldCount < 0) {
        return std::nullopt;
    }
    // With 3 fields: 512 + 768 * 3 = 2816 bytes.
    return kFileHeaderSize + std::int64_t{kFieldDefinitionSize} * decoded.fieldCount;
}

}  // namespace dovudu
