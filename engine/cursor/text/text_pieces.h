#pragma once

// The pieces of text that a full-text index keeps in place of words, when it is told to: every run of three
// characters of a value, folded. A value holds a text, whatever their case, only if it has every piece of the text,
// so the records that have all of them are the only ones that need to be read to find it.

#include <string>
#include <string_view>
#include <vector>

namespace dovudu {

inline constexpr std::size_t kPieceLength = 3;

// A Windows-1252 byte as a search without case sees it: the lowest byte whose character folds to the same one.
char FoldedForSearch(char c);
std::string FoldedForSearch(std::string_view text);

// The distinct pieces of the folded value, in byte order; none for a value shorter than a piece.
std::vector<std::string> PiecesOf(std::string_view value);

}  // namespace dovudu
