/*
 * Damages bytes and words by seeded draws, and runs a target over a range of numbered inputs in a
 * child process. Fuzz keeps the current number in memory shared with the child, so that after a
 * crash or a hang the parent can report it and start a new child at the next one. Each number
 * seeds its own Dice, from which the target draws its choices and its damage. Errors that Attempt
 * takes count as a refusal; other exceptions go on to the caller.
 */
#include "fuzzer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "engine/base/scope_exit.h"
#include "tests/support/engine/child_process.h"
#include "tests/support/engine/fault_runs.h"
#include "tests/support/files/temp_folder.h"

namespace testing_support {
namespace {

constexpr unsigned kSecondsOfAHang = 60;
// Bounds the children started, for instance when the target cannot even be made and each one dies
// at once.
constexpr int kMostFindings = 20;

constexpr std::int32_t kEdgeNumbers[] = {0,   1,   2,     3,     -1,    -2,      31,        32,       127,
                                         255, 512, 32767, 32768, 65535, 1 << 24, INT32_MAX, INT32_MIN};

// clang-format off
const std::string kEdgeWords[] = {
    "0", "-1", "1.5", "256", "65536", "2147483647", "-2147483648", "9223372036854775807", "-9223372036854775808",
    "922337203685477.5807", "1E308", "1E-308", "NULL", "''", "'%'", "'*'", "'0001-01-01'", "'9999-12-31 23:59:59.999'",
    "'23:59'", "'" + std::string(600, 'w') + "'", "#0", "?", "(", ")", ",", "RecordID", "RecordHash"};
// clang-format on

bool IsInName(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

// `bytes` must not be empty. Seven times in eight a zero byte is drawn again, up to 100 times, so
// that mostly empty data is hit where it holds something.
std::size_t Dice::PlaceIn(const std::string& bytes) {
    std::size_t place = Below(bytes.size());
    for (int tries = OneIn(8) ? 0 : 100; tries > 0 && bytes[place] == 0; --tries) {
        place = Below(bytes.size());
    }
    // Headers count for more than their size.
    place = OneIn(6) ? Below(std::min<std::size_t>(bytes.size(), 200)) : place;
    // Moves up to three bytes on, but not past the last: in ten bytes, 9 + 3 becomes 9.
    return std::min(place + (OneIn(3) ? Below(4) : 0), bytes.size() - 1);
}

std::string Dice::DamageBytes(std::string bytes) {
    // A cut at place 0 leaves nothing, and the loop must then stop because PlaceIn needs a byte.
    for (int count = 1 + Below(3); count > 0 && !bytes.empty(); --count) {
        const std::size_t place = PlaceIn(bytes);
        const std::size_t room = bytes.size() - place;
        switch (Below(16)) {
            case 0: bytes.resize(place); break;
            case 1: bytes.insert(place, bytes.substr(PlaceIn(bytes), 1 + Below(64))); break;
            case 2: std::fill_n(&bytes[place], std::min<std::size_t>(room, Below(600)), OneIn(2) ? 0 : -1); break;
            case 3:
            case 4:
            case 5:
            // Writes 1, 2 or 4 bytes of the number, fewer near the end. On a little-endian machine
            // these are the low ones, so 65535 in one byte gives 255.
            case 6: std::memcpy(&bytes[place], &Pick(kEdgeNumbers), std::min<std::size_t>(room, 1 << Below(3))); break;
            case 7:
            case 8:
            case 9: bytes[place] = static_cast<char>(bytes[place] + Below(9) - 4); break;
            case 10:
            // The shift binds tighter than the ^, so exactly one bit is flipped.
            case 11: bytes[place] = static_cast<char>(bytes[place] ^ 1 << Below(8)); break;
            default: bytes[place] = static_cast<char>(Below(256));
        }
    }
    return bytes;
}

std::string Dice::DamageWords(const std::string& text, const std::vector<std::string>& vocabulary) {
    std::vector<std::string> words = WordsOf(text);
    const auto isConstant = [](const std::string& word) { return word[0] == '\'' || std::isdigit(word[0]); };
    for (int count = OneIn(3) ? 2 + Below(3) : 1; count > 0 && !words.empty(); --count) {
        auto word = words.begin() + Below(words.size());
        switch (Below(8)) {
            case 0: words.erase(word); break;
            case 1: words.insert(word, Pick(vocabulary)); break;
            case 2: *word = Pick(vocabulary); break;
            case 3: *word = Pick(kEdgeWords); break;
            case 4: *word = Pick(words); break;
            // Takes the first constant from the drawn word on. The search stops before the last
            // word, so without a constant the last word is replaced, and `word` stays valid: in
            // "Id > 5 AND Name", a start at AND replaces Name.
            default:
                // One constant for another mostly leaves a text that still runs.
                word = std::find_if(word, words.end() - 1, isConstant);
                *word = OneIn(4) ? Pick(words) : Pick(kEdgeWords);
        }
    }
    const std::string damaged = fmt::format("{}", fmt::join(words, " "));
    // The added 1 lets the whole text through and keeps Below from dividing by zero when no word
    // is left.
    return OneIn(30) ? damaged.substr(0, Below(damaged.size() + 1)) : damaged;
}

std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words;
    for (auto from = text.begin(); from != text.end();) {
        auto to = from + 1;
        if (*from == '\'' || *from == '"') {
            to = std::find(to, text.end() - 1, *from) + 1;
        } else if (IsInName(*from)) {
            // Dots count after the first character, so T.Name and 1.5 are each one word.
            to = std::find_if_not(to, text.end(), [](char c) { return IsInName(c) || c == '.'; });
        } else if (std::strchr("<>|", *from) != nullptr) {
            // Keeps <=, <> and || together. A sign not handled here is a word of its own, so -1
            // gives two.
            to = std::find_if(to, text.end(), [](char c) { return std::strchr(">=|", c) == nullptr; });
        }
        if (*from != ' ') {
            words.emplace_back(from, to);
        }
        from = to;
    }
    return words;
}

bool Attempt(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const dovudu::EDOVUDUEngineError&) {
        return false;
    } catch (const dovudu::EConvertError&) {
        return false;
    }
}

void Fuzz(int usualRuns, const std::function<std::unique_ptr<FuzzTarget>()>& makeTarget) {
    // Shared memory, unlike ordinary memory, shows the parent how far the child had counted, even
    // when it crashed.
    void* const shared = mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    const dovudu::ScopeExit unmap([&] { munmap(shared, sizeof(int)); });
    int& input = *new (shared) int(NumberFromEnvironment("KOVRA_FAULT_FIRST", 0));
    const int end = input + FaultRuns(usualRuns);

    // A child that dies at input 7 leaves 7 here. It is reported, and the next child begins at 8.
    // One that gets through leaves `end`, which stops the loop.
    for (int findings = 0; input < end && findings < kMostFindings; ++findings, ++input) {
        const TempFolder folder;
        ChildProcess child([&](const ChildProcess::Line&) {
            std::filesystem::current_path(folder.Path());
            // Aborting lets a sanitizer say where it hung.
            std::signal(SIGALRM, [](int) { std::abort(); });
            // Covers the making of the target. Each input then starts the time afresh.
            alarm(kSecondsOfAHang);
            for (const auto target = makeTarget(); input < end; ++input) {
                alarm(kSecondsOfAHang);
                Dice dice(input);
                target->Try(dice);
            }
            return 0;
        });
        const int outcome = child.Finish();
        EXPECT_EQ(outcome, 0) << "at input " << input;
    }
}

}  // namespace testing_support
