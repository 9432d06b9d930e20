// The chain holds the number of stop words, then each word and the two character sets as a length and its bytes.
// Neither a number nor a run of bytes is split over two pages.

#include "engine/cursor/index/text_params.h"

#include <algorithm>
#include <array>

namespace dovudu {
namespace {

constexpr int kCharSetSize = 32;

// Reads or writes the pages as one run. Page breaks are not marked in the data: a reader meets
// them where the writer did only because both go through Advance with the same sizes in the same
// order.
class DataChain {
public:
    enum class Use { Reading, Writing };

    DataChain(TDOVUDUIndexFile& file, Use use) : file_(file), use_(use) {
        MoveTo(file.Header().dataRootPages[kTextIndexPos]);
    }

    std::int32_t PageNumber() const { return page_->Number(); }

    std::int32_t ReadNumber() { return ReadLE<std::int32_t>(Read(4).data()); }
    // The bytes lie in the page that is pinned now, so use or copy them before the next call,
    // which may move on.
    ConstByteSpan ReadItem() { return Read(ReadNumber()); }

    void WriteNumber(std::size_t number) {
        // Comes before page_ is used, because Advance may change it.
        const int offset = Advance(4);
        WriteLE<std::int32_t>(&page_->EditData()[offset], static_cast<std::int32_t>(number));
    }
    void WriteItem(ConstByteSpan item) {
        // Cut before the length is written, so that the two agree; Advance refuses an item larger
        // than a page's body.
        item = item.first(std::min<std::size_t>(item.size(), page_->BodySize()));
        WriteNumber(item.size());
        const int offset = Advance(static_cast<int>(item.size()));
        std::ranges::copy(item, page_->EditData().begin() + offset);
    }

private:
    ConstByteSpan Read(int size) {
        const int offset = Advance(size);
        return page_->Data().subspan(offset, size);
    }

    // Answers where the next `size` bytes lie, on a further page when this one lacks the room.
    int Advance(int size) {
        if (size < 0 || size > page_->BodySize()) {
            file_.CorruptError();
        }
        // If a body had 1000 bytes, with 990 used, 20 more would go to offset 0 of the next page;
        // with 980 used they would just fit.
        if (used_ + size > page_->BodySize()) {
            // Stays pinned over the move, since its link can be set only when the next page's
            // number is known.
            const Pinned<TDOVUDUPage> previous = page_;
            MoveTo(previous->RightNumber());
            if (use_ == Use::Writing) {
                previous->SetRightNumber(page_->Number());
            }
        }
        return std::exchange(used_, used_ + size);
    }

    void MoveTo(std::int32_t number) {
        // A writer goes over the pages of an existing chain first and takes free ones where it
        // ends.
        page_ = number == 0 && use_ == Use::Writing ? file_.GetNextFreePage(kTextIndexPos, PageType::Data)
                                                    : file_.GetPage(kTextIndexPos, number);
        // No chain has more pages than the file has blocks, so the count stops one that runs in a
        // circle.
        if (page_->Type() != PageType::Data || ++pagesMet_ > file_.BlocksUsed()) {
            file_.CorruptError();
        }
        used_ = 0;
    }

    TDOVUDUIndexFile& file_;
    Use use_;
    Pinned<TDOVUDUPage> page_;
    int used_ = 0;
    int pagesMet_ = 0;
};

TDOVUDUCharSet DecodeCharSet(ConstByteSpan bytes) {
    TDOVUDUCharSet set;
    for (std::size_t c = 0; c < std::min(set.size(), bytes.size() * 8); ++c) {
        // The lowest bit comes first: character 65 is bit 1 of byte 8.
        set[c] = (bytes[c / 8] >> c % 8 & 1) != 0;
    }
    return set;
}

std::array<Byte, kCharSetSize> EncodeCharSet(const TDOVUDUCharSet& set) {
    std::array<Byte, kCharSetSize> bytes{};
    for (std::size_t c = 0; c < set.size(); ++c) {
        bytes[c / 8] |= set[c] ? 1 << c % 8 : 0;
    }
    return bytes;
}

}  // namespace

TextIndexParams ReadTextIndexParams(TDOVUDUIndexFile& file) {
    if (file.Header().dataRootPages[kTextIndexPos] == 0) {
        return GetDefaultTextIndexParams();
    }
    DataChain chain(file, DataChain::Use::Reading);
    const std::int32_t wordCount = chain.ReadNumber();
    if (wordCount < 0) {
        file.CorruptError();
    }
    TextIndexParams params;
    for (int i = 0; i < wordCount; ++i) {
        params.stopWords.emplace_back(AsText(chain.ReadItem()));
    }
    params.spaceChars = DecodeCharSet(chain.ReadItem());
    params.includeChars = DecodeCharSet(chain.ReadItem());
    return params;
}

void WriteTextIndexParams(TDOVUDUIndexFile& file, const TextIndexParams& params) {
    DataChain chain(file, DataChain::Use::Writing);
    // Taken before the first write, since PageNumber answers the page in use, and later writes may
    // move on from the first.
    file.EditHeader().dataRootPages[kTextIndexPos] = chain.PageNumber();
    chain.WriteNumber(params.stopWords.size());
    for (const std::string& word : params.stopWords) {
        chain.WriteItem(AsBytes(word));
    }
    chain.WriteItem(EncodeCharSet(params.spaceChars));
    chain.WriteItem(EncodeCharSet(params.includeChars));
}

}  // namespace dovudu
