#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/base/bytes.h"

namespace dovudu {

// The Blowfish cipher, on single blocks or chained (CBC). All operations work in place.
// The chaining block changes with every chained block, so one object serves one thread at a time.
class Blowfish {
public:
    static constexpr std::size_t kBlockSize = 8;
    using Block = std::array<Byte, kBlockSize>;
    using BlockSpan = std::span<Byte, kBlockSize>;

    // The key has at least one byte; only its first 72 count.
    explicit Blowfish(ConstByteSpan key, const Block& initialVector = {});

    void EncryptECB(BlockSpan block) const;
    void DecryptECB(BlockSpan block) const;
    void Encrypt(BlockSpan block);
    void Decrypt(BlockSpan block);
    // Starts a new chain from the initial vector.
    void Reset() { chain_ = initialVector_; }

private:
    static constexpr std::size_t kRounds = 16;
    static constexpr std::size_t kArraySize = kRounds + 2;
    static constexpr std::size_t kBoxSize = 256;
    // The P-array, then the four S-boxes.
    using Subkeys = std::array<std::uint32_t, kArraySize + 4 * kBoxSize>;
    static const Subkeys kInitialSubkeys;

    std::uint32_t Scramble(std::uint32_t half) const;
    std::uint64_t RunRounds(std::uint64_t block, bool backwards) const;

    Subkeys subkeys_ = kInitialSubkeys;
    Block initialVector_;
    Block chain_;
};

}  // namespace dovudu
