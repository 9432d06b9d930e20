/*
 * Encrypts and decrypts 8-byte blocks in place with Blowfish. The constructor mixes the key into
 * the subkeys and then replaces them with the output of the cipher itself; after that they stay
 * fixed. RunRounds does the work in both directions. The chained calls also mix in the previous
 * cipher block, kept in chain_, so decryption must see the blocks in the order in which they were
 * encrypted, from the same initial vector.
 */
#include "engine/base/blowfish.h"

#include <cassert>
#include <utility>

namespace dovudu {
namespace {

// The cipher takes a block as a big-endian number.
std::uint64_t Load(Blowfish::BlockSpan block) {
    return __builtin_bswap64(ReadLE<std::uint64_t>(block.data()));
}

void Store(Blowfish::BlockSpan block, std::uint64_t value) {
    WriteLE<std::uint64_t>(block.data(), __builtin_bswap64(value));
}

}  // namespace

Blowfish::Blowfish(ConstByteSpan key, const Block& initialVector)
    : initialVector_(initialVector), chain_(initialVector) {
    assert(!key.empty());
    for (std::size_t i = 0; i < 4 * kArraySize; ++i) {
        // The key repeats cyclically and fills each subkey from its high byte down: with a key of
        // 3 bytes, subkey 0 takes bytes 0, 1, 2 and 0.
        subkeys_[i / 4] ^= std::uint32_t{key[i % key.size()]} << (24 - 8 * (i % 4));
    }
    std::uint64_t block = 0;
    for (std::size_t i = 0; i < subkeys_.size(); i += 2) {
        // Each run uses the subkeys that the runs before it replaced, so the order matters.
        block = RunRounds(block, false);
        subkeys_[i] = static_cast<std::uint32_t>(block >> 32);
        subkeys_[i + 1] = static_cast<std::uint32_t>(block);
    }
}

std::uint32_t Blowfish::Scramble(std::uint32_t half) const {
    const auto box = [&](std::size_t n) { return subkeys_[kArraySize + n * kBoxSize + (half >> (24 - 8 * n) & 0xFF)]; };
    return ((box(0) + box(1)) ^ box(2)) + box(3);
}

std::uint64_t Blowfish::RunRounds(std::uint64_t block, bool backwards) const {
    const auto subkey = [&](std::size_t round) { return subkeys_[backwards ? kArraySize - 1 - round : round]; };
    auto left = static_cast<std::uint32_t>(block >> 32);
    auto right = static_cast<std::uint32_t>(block);
    for (std::size_t round = 0; round < kRounds; ++round) {
        left ^= subkey(round);
        right ^= Scramble(left);
        std::swap(left, right);
    }
    // The right half goes on top, which undoes the swap of the last round.
    return std::uint64_t{right ^ subkey(kRounds + 1)} << 32 | (left ^ subkey(kRounds));
}

void Blowfish::EncryptECB(BlockSpan block) const {
    Store(block, RunRounds(Load(block), false));
}

void Blowfish::DecryptECB(BlockSpan block) const {
    Store(block, RunRounds(Load(block), true));
}

void Blowfish::Encrypt(BlockSpan block) {
    const std::uint64_t cipherText = RunRounds(Load(block) ^ Load(chain_), false);
    Store(block, cipherText);
    Store(chain_, cipherText);
}

void Blowfish::Decrypt(BlockSpan block) {
    // Kept before the block is overwritten, because it chains the next one.
    const std::uint64_t cipherText = Load(block);
    Store(block, RunRounds(cipherText, true) ^ Load(chain_));
    Store(chain_, cipherText);
}

}  // namespace dovudu
