/*
 * Folds a value byte by byte and cuts it into overlapping pieces, so that values differing only in
 * case give the same sorted list.
 */
#include "engine/cursor/text/text_pieces.h"

#include <algorithm>

namespace dovudu {

char FoldedForSearch(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z')
        return static_cast<char>(byte - ('a' - 'A'));
    if (byte == 0x9A || byte == 0x9C || byte == 0x9E)  // š œ ž
        return static_cast<char>(byte - 0x10);
    // For example à (0xE0) becomes À (0xC0); without the exception ÷ (0xF7) would become × (0xD7).
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)  // à to þ, but for the sign of division
        return static_cast<char>(byte - 0x20);
    // Taking off 0x20 would give 0xDF, which is ß, so ÿ has a case of its own.
    if (byte == 0xFF)  // ÿ
        return static_cast<char>(0x9F);
    return c;
}

std::string FoldedForSearch(std::string_view text) {
    std::string folded(text.size(), '\0');
    std::ranges::transform(text, folded.begin(), [](char c) { return FoldedForSearch(c); });
    return folded;
}

std::vector<std::string> PiecesOf(std::string_view value) {
    std::vector<std::string> pieces;
    // For an empty value the unsigned subtraction below would wrap around to a huge size.
    if (value.size() < kPieceLength)
        return pieces;
    const std::string folded = FoldedForSearch(value);
    pieces.reserve(folded.size() - kPieceLength + 1);
    for (std::size_t at = 0; at + kPieceLength <= folded.size(); ++at)
        pieces.push_back(folded.substr(at, kPieceLength));
    // "banana" gives BAN, ANA, NAN, ANA; sorting brings both ANA together, as unique drops only
    // neighbours.
    std::ranges::sort(pieces);
    pieces.erase(std::ranges::unique(pieces).begin(), pieces.end());
    return pieces;
}

}  // namespace dovudu
