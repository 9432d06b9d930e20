/*
 * Builds the data, index and blob files of a small old table in memory, in the layout of the
 * version asked for. Pieces are filled by offset, scrambled where there is a password, and joined
 * in file order. Builder makes the records first, because their notes add to blocks_ and
 * blockCount_, from which the blob file is then made. A Builder thus serves for one Build.
 */
#include "tests/support/engine/legacy_table.h"

#include "engine/base/values/numbers.h"
#include "engine/cursor/maintenance/legacy_format.h"

namespace testing_support {

using namespace dovudu;

namespace {

constexpr int kBlockSize = 500;
// The 18 bytes are the block's header: two links, the part's length, the signature and the value's
// whole length (4 + 4 + 2 + 4 + 4).
constexpr int kBlockData = kBlockSize - 18;
constexpr int kRecords = 3;

// A stretch of a file, filled in by offset.
class Piece {
public:
    explicit Piece(std::size_t size) : bytes_(size) {}

    // type_identity_t stops T from being deduced, so each call must name the width it writes. at()
    // throws when the first byte lies outside the piece, but does not check the rest.
    template <typename T>
    Piece& Put(std::size_t offset, std::type_identity_t<T> value) {
        WriteLE<T>(&bytes_.at(offset), value);
        return *this;
    }
    Piece& Raw(std::size_t offset, std::string_view text) {
        std::ranges::copy(text, bytes_.begin() + offset);
        return *this;
    }
    Piece& Text(std::size_t offset, std::string_view text) {
        return Put<Byte>(offset, text.size()).Raw(offset + 1, text);
    }
    ByteSpan Part(std::size_t offset, std::size_t size) { return ByteSpan(bytes_).subspan(offset, size); }

    // Scrambles in place, so take a scrambled piece only once. The routine named for decrypting is
    // what turns the plain bytes into the stored ones.
    std::string Take(bool scrambled) {
        if (scrambled) {
            V123DecryptBuffer(bytes_, kLegacyDataKeys);
        }
        return std::string(AsText(bytes_));
    }

private:
    Bytes bytes_;
};

class Builder {
public:
    Builder(int version, std::string password) : version_(version), password_(std::move(password)) {}

    LegacyFiles Build(const std::string& textPage) {
        std::string records;
        for (int number = 1; number <= kRecords; ++number) {
            records += Record(number);
        }
        Piece blobHeader(512);
        blobHeader.Put<Byte>(8, version_).Put<std::int32_t>(13, BlockName(blockCount_ + 1));
        return {Header() + Fields() + records, Indexes(textPage), blobHeader.Take(Scrambled()) + blocks_};
    }

private:
    static constexpr int kIdOffset = 9;
    static constexpr int kNameOffset = 13;
    static constexpr int kPriceOffset = 25;
    static constexpr int kDayOffset = 60;
    static constexpr int kNoteOffset = 65;
    static constexpr int kRecordLength = 80;

    bool Scrambled() const { return !password_.empty(); }
    // Older formats name a block by its byte offset behind the 512-byte blob header, so blocks 1
    // and 2 are 512 and 1012; from kVersion300 on the number itself is the name.
    int BlockName(int number) const { return version_ < kVersion300 ? 512 + (number - 1) * kBlockSize : number; }

    std::string Header() const {
        Piece header(kLegacyHeaderSize);
        header.Put<std::int32_t>(4, kBlockSize).Put<Byte>(8, version_).Put<std::int32_t>(9, kRecords);
        header.Put<std::int32_t>(13, kRecords + 1).Put<std::int32_t>(17, kRecords);
        header.Put<std::uint16_t>(21, kRecordLength).Put<std::uint16_t>(23, 5).Put<std::uint16_t>(25, 1);
        header.Text(35, "Old stock").Put<Byte>(86, Scrambled()).Text(87, password_).Put<std::uint16_t>(107, 7);
        if (Scrambled()) {
            // Only the stretches of the description and the password are scrambled, each by
            // itself; the flag at 86 between them stays plain. A password of up to 15 characters
            // fits with its length byte into the 16.
            V123DecryptBuffer(header.Part(35, 51), kLegacyHeaderKeys);
            V123DecryptBuffer(header.Part(87, 16), kLegacyHeaderKeys);
        }
        return header.Take(false);
    }

    std::string Fields() const {
        const struct {
            std::string_view name;
            DataType type;
            int offset;
            SubType subType;
            int length;
            int decimals;
            std::string_view minimum;
            std::string_view defaultValue;
        } fields[] = {
            {"Id", DataType::Integer, kIdOffset, SubType::AutoInc},
            {"recordid", DataType::String, kNameOffset, {}, 10},
            {"Price", DataType::Bcd, kPriceOffset, {}, 0, 2, "1.5"},
            {"Day", DataType::Date, kDayOffset, {}, 0, 0, "", version_ < kVersion300 ? "date" : "CURRENT_DATE"},
            {"Note", DataType::Blob, kNoteOffset, SubType::Memo}};
        const int size = version_ < kVersion108 ? 265 : 768;
        const int shift = version_ < kVersion108 ? 0 : 2;
        Piece area(std::size(fields) * size);
        for (int number = 0; const auto& field : fields) {
            // The increment makes the number stored below start at 1 while the first field lies at
            // 0; with 768 bytes a field, the third has number 3 and lies at 1536.
            const int at = size * number++;
            area.Put<std::int16_t>(at, number).Text(at + 2, field.name).Put<DataType>(at + 84, field.type);
            area.Put<SubType>(at + 85, field.subType).Put<Byte>(at + 86, field.length);
            area.Put<Byte>(at + 87, field.decimals).Put<Byte>(at + 87 + shift, field.decimals);
            area.Put<std::uint16_t>(at + 88 + shift, field.offset);
            area.Text(at + 92 + shift, field.minimum).Text(at + 194 + shift, field.defaultValue);
        }
        return area.Take(Scrambled());
    }

    std::string Record(int number) {
        Piece record(kRecordLength);
        record.Put<std::int32_t>(5, number).Put<std::int32_t>(kIdOffset, number);
        // Has to come before the row lookup: LegacyRows has two rows, and none for this third
        // record. It adds no blob either.
        if (number == kRecords) {
            return record.Put<RecordStatus>(0, RecordStatus::Deleted).Take(Scrambled());
        }
        const Row row = LegacyRows()[number - 1];
        record.Put<Byte>(kNameOffset, 1).Raw(kNameOffset + 1, row[1]).Put<Byte>(kPriceOffset, 1);
        // Currency counts ten-thousandths, so 22500 is 2.25 and 45000 is 4.50, as LegacyRows gives
        // them.
        const Currency price{number * 22500};
        if (version_ < kVersion300) {
            record.Put<std::int64_t>(kPriceOffset + 1, number * 22500);
        } else {
            CurrToTBCD(price, 2, record.Part(kPriceOffset + 1, 34).data());
        }
        // Names the chain's first block before AddChain moves blockCount_ on.
        record.Put<Byte>(kNoteOffset, 1).Put<std::int32_t>(kNoteOffset + 1, BlockName(blockCount_ + 1));
        const int signature = version_ < kVersion200 ? 0 : 40 + number;
        AddChain(row[4], signature);
        return record.Put<std::int32_t>(kNoteOffset + 5, signature).Take(Scrambled());
    }

    void AddChain(std::string_view value, int signature) {
        // The first note, 1095 bytes, becomes parts of 482, 482 and 131 bytes, the last filled up
        // with zeros. An empty value adds no block.
        for (std::size_t done = 0; done < value.size(); done += kBlockData) {
            const std::string_view part = value.substr(done, kBlockData);
            ++blockCount_;
            Piece header(kBlockSize - kBlockData);
            // A link of 0 ends the chain on either side; the middle one of three blocks links to
            // the first and the third.
            header.Put<std::int32_t>(0, done == 0 ? 0 : BlockName(blockCount_ - 1));
            header.Put<std::int32_t>(4, done + part.size() == value.size() ? 0 : BlockName(blockCount_ + 1));
            header.Put<std::uint16_t>(8, part.size());
            if (done == 0) {
                header.Put<std::int32_t>(10, signature).Put<std::int32_t>(14, value.size());
            }
            blocks_ += header.Take(Scrambled()) + Piece(kBlockData).Raw(0, part).Take(Scrambled());
        }
    }

    std::string Indexes(const std::string& textPage) const {
        const bool wide = version_ >= kVersion108;
        Piece header(wide ? 4096 : 2560);
        header.Put<Byte>(8, version_).Put<Byte>(13, 1);
        for (const int pos : {0, 1}) {
            const int at = 14 + pos * (wide ? 120 : 76);
            header.Text(at, pos == 0 ? "" : "ByName").Put<Byte>(at + 31, pos == 0 ? 5 : 17);
            header.Put<Byte>(at + (wide ? 35 : 34), pos == 0).Put<Byte>(at + (wide ? 37 : 35), 1);
            header.Put<std::int16_t>(at + (wide ? 54 : 36), pos + 1);
        }
        if (version_ < kVersion300) {
            return header.Take(Scrambled());
        }
        header.Put<Byte>(3891, 1).Put<std::int16_t>(3908, 5).Put<std::int32_t>(3950, textPage.empty() ? 0 : 2);
        // Behind the header page come an empty page, left plain, and the page the header's 2
        // refers to. It holds textPage, which must fit in 4096 bytes because Raw does not check.
        // Without a textPage the header has 0, but the page is still there.
        return header.Take(Scrambled()) + Piece(4096).Take(false) + Piece(4096).Raw(0, textPage).Take(Scrambled());
    }

    int version_;
    std::string password_;
    std::string blocks_;
    int blockCount_ = 0;
};

}  // namespace

LegacyFiles MakeLegacyTable(int version, const std::string& password, const std::string& textPage) {
    return Builder(version, password).Build(textPage);
}

std::vector<Row> LegacyRows() {
    std::string longNote;
    for (int i = 0; i < 300; ++i) {
        longNote += std::to_string(i) + ',';
    }
    return {{"1", "Slate", "2.25", "", longNote + "riven"}, {"2", "Agate", "4.50", "", "banded"}};
}

}  // namespace testing_support
