#pragma once

// One bit that the disk flipped in bytes whose CRC-32 (the journal's checksum) is known. A sum of 32 bits tells apart
// every single flipped bit within the first 2^32 - 1 bits, so the bit is found, and put right, by its sum alone.

#include <cstdint>
#include <optional>

#include "engine/base/bytes.h"

namespace dovudu {

// The place, in bits from the first byte's lowest, of the one bit whose flip gives `bytes` the CRC-32 `sum`; none
// where no single flip does.
std::optional<std::uint64_t> FlippedBit(ConstByteSpan bytes, std::uint32_t sum);

}  // namespace dovudu
