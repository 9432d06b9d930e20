/*
 * Checks MD5 and Blowfish against published values and checks the different ways of computing one
 * MD5 digest against each other. The published cases tie MD5String and the running MD5Context to
 * known digests; the later tests then use the one-message functions as the measure for whole
 * buffers and for MD5Together. Blowfish is tested block by block and then chained, each time there
 * and back.
 */
#include <gtest/gtest.h>

#include "engine/base/blowfish.h"
#include "engine/base/md5.h"

namespace dovudu {
namespace {

// The published values are written with the first byte highest. Swapping puts them in that order
// in a little-endian machine's memory: 0x0123456789ABCDEF becomes the bytes 01, 23 and so on to
// EF.
Blowfish::Block BlockOf(std::uint64_t value) {
    return std::bit_cast<Blowfish::Block>(__builtin_bswap64(value));
}

TEST(Md5, GivesThePublishedDigestsHoweverTheInputIsCut) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215EF0796A20BCAAAE116D3876C664A"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    // One context serves every case and every cut, so the test also needs Final to leave it ready
    // for a new message.
    MD5Context context;
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(MD5DigestToString(MD5String(text)), digest);
        // MD5 works on blocks of 64 bytes, so these pieces fall just short of a block, on it and
        // just past it. The 80 characters of the last case come as 63 + 17, 64 + 16 or 65 + 15.
        // For the empty text the inner loop doesn't run, and Final is called without an Update.
        for (const std::size_t piece : {1, 63, 64, 65}) {
            for (std::size_t start = 0; start < text.size(); start += piece) {
                context.Update(AsBytes(text.substr(start, piece)));
            }
            EXPECT_EQ(MD5DigestToString(context.Final()), digest) << piece;
        }
    }
}

// A whole buffer is digested without the running state; each length ends its padding at another place.
TEST(Md5, DigestsABufferAsTheRunningStateDoes) {
    std::string text;
    for (int length = 0; length <= 200; ++length) {
        MD5Context context;
        context.Update(AsBytes(text));
        EXPECT_EQ(MD5String(text), context.Final()) << length;
        // Appended after the check, so the round for a length sees just that many characters. The
        // remainder keeps them printable, from '!' to 'z'.
        text += static_cast<char>('!' + length % 90);
    }
}

// Every way that the processor serves, the scalar one too, gives each message the digest that it has alone: whatever
// the count against the lanes, and wherever its length ends the padding. Among them, the published ones.
TEST(Md5, DigestsMessagesSideBySideAsEachAlone) {
    const std::pair<std::string_view, std::string_view> published[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    std::vector<MD5Lanes> ways{MD5Lanes::One};
    // Widths above what MD5LanesServed reports are left out, as this processor couldn't run them.
    // One is there from the start, so the loops below have at least one way to test.
    for (const MD5Lanes lanes : {MD5Lanes::Eight, MD5Lanes::Sixteen}) {
        if (static_cast<int>(lanes) <= static_cast<int>(MD5LanesServed())) {
            ways.push_back(lanes);
        }
    }
    for (const MD5Lanes lanes : ways) {
        for (const auto& [text, digest] : published) {
            // The published message in every third lane, others of its length between.
            std::vector<std::string> texts;
            // 19 is 16 + 3 and also 8 + 8 + 3, so both widths are left with a group that doesn't
            // fill the lanes. The texts between have the same size because MD5Together takes one
            // length for all.
            for (int i = 0; i < 19; ++i) {
                texts.push_back(i % 3 == 0 ? std::string(text) : std::string(text.size(), static_cast<char>('a' + i)));
            }
            std::vector<const Byte*> messages;
            // Pointers are taken only once texts is complete: a growing vector moves its strings,
            // and a short string keeps its characters inside itself.
            for (const std::string& each : texts) {
                messages.push_back(AsBytes(each).data());
            }
            std::vector<MD5Digest> digests(messages.size());
            MD5Together(messages, text.size(), digests, lanes);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                EXPECT_EQ(MD5DigestToString(digests[i]), MD5DigestToString(MD5String(texts[i])))
                    << static_cast<int>(lanes) << " " << i;
            }
            EXPECT_EQ(MD5DigestToString(digests[0]), digest) << static_cast<int>(lanes);
        }
        // The padding needs 9 bytes, so 55 is the longest message that fits one block and 56 needs
        // a second; 119 and 120 are the same step one block later. The counts lie on and beside
        // multiples of 8 and 16.
        for (const std::size_t length : {1, 55, 56, 63, 64, 65, 119, 120, 1000}) {
            for (const std::size_t count : {1, 2, 8, 9, 16, 17, 33}) {
                Bytes all(length * count);
                std::vector<const Byte*> messages;
                for (std::size_t i = 0; i < all.size(); ++i) {
                    // Without i / 7 the bytes would repeat every 256, and 64-byte messages four
                    // places apart would be equal, hiding a mix-up of lanes. With it, byte 0 is 0
                    // and byte 256 is 36.
                    all[i] = static_cast<Byte>(i * 131 + i / 7);
                }
                for (std::size_t i = 0; i < count; ++i) {
                    messages.push_back(all.data() + i * length);
                }
                std::vector<MD5Digest> digests(count);
                MD5Together(messages, length, digests, lanes);
                for (std::size_t i = 0; i < count; ++i) {
                    EXPECT_EQ(digests[i], MD5Buffer({messages[i], length}))
                        << static_cast<int>(lanes) << " " << length << " " << count << " " << i;
                }
            }
        }
    }
}

TEST(Blowfish, GivesThePublishedCipherTexts) {
    const std::uint64_t cases[][3] = {{0x0000000000000000, 0x0000000000000000, 0x4EF997456198DD78},
                                      {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x51866FD5B85ECB8A},
                                      {0x3000000000000000, 0x1000000000000001, 0x7D856F9A613063F2},
                                      {0x0123456789ABCDEF, 0x1111111111111111, 0x61F9C3802281B096}};
    // Each row holds key, plain text and cipher text. The object is const: ECB treats each block
    // by itself and carries nothing over.
    for (const auto& [key, plain, cipher] : cases) {
        const Blowfish blowfish(BlockOf(key));
        Blowfish::Block block = BlockOf(plain);
        blowfish.EncryptECB(block);
        EXPECT_EQ(block, BlockOf(cipher));
        blowfish.DecryptECB(block);
        EXPECT_EQ(block, BlockOf(plain));
    }
}

// Encrypt and Decrypt carry a state from block to block, so the blocks must go through in order.
TEST(Blowfish, ChainsAsPublished) {
    const std::array key{BlockOf(0x0123456789ABCDEF), BlockOf(0xF0E1D2C3B4A59687)};
    Blowfish blowfish(std::bit_cast<std::array<Byte, 16>>(key), BlockOf(0xFEDCBA9876543210));
    const std::array plain{BlockOf(0x3736353433323120), BlockOf(0x4E6F772069732074)};
    auto blocks = plain;
    std::ranges::for_each(blocks, [&](auto& block) { blowfish.Encrypt(block); });
    EXPECT_EQ(blocks, (std::array{BlockOf(0x6B77B4D63006DEE6), BlockOf(0x05B156E274039793)}));
    // Takes the chain back to its starting block. Without it the first Decrypt would go on from
    // the state that the last Encrypt left.
    blowfish.Reset();
    std::ranges::for_each(blocks, [&](auto& block) { blowfish.Decrypt(block); });
    EXPECT_EQ(blocks, plain);
}

}  // namespace
}  // namespace dovudu
