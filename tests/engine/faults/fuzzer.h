#pragma once

// Feeds damaged input to the engine. Any input may be refused with an error; none may crash it or make it hang.
//
// Inputs are numbered, and each is made from its number. KOVRA_FAULT_RUNS says how many to try and KOVRA_FAULT_FIRST
// where to begin, so that a long run can be shared among processes and a finding be run again.

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/errors.h"

namespace testing_support {

class Dice {
public:
    explicit Dice(unsigned seed) : random_(seed * 2654435761U + 1) { random_.discard(2); }

    int Below(std::size_t limit) { return static_cast<int>((random_() >> 4) % limit); }
    bool OneIn(int count) { return Below(count) == 0; }
    template <typename Choices>
    const auto& Pick(const Choices& choices) {
        return choices[Below(std::size(choices))];
    }

    // Overwrites a few places, mostly near bytes that are not zero; now and then cuts or lengthens the whole.
    std::string DamageBytes(std::string bytes);
    // Drops, repeats and replaces a few words, also with `vocabulary`'s and with extreme constants.
    std::string DamageWords(const std::string& text, const std::vector<std::string>& vocabulary);

private:
    std::size_t PlaceIn(const std::string& bytes);

    std::minstd_rand random_;
};

// Names, numbers, quoted texts and signs.
std::vector<std::string> WordsOf(const std::string& text);

class FuzzTarget {
public:
    virtual ~FuzzTarget() = default;
    // Any exception that leaves it is a finding.
    virtual void Try(Dice& dice) = 0;
};

// False when the action was refused, as damaged input may be.
bool Attempt(const std::function<void()>& action);

// The target lives in a child process, whose working folder is an empty one, and is made anew after each finding.
void Fuzz(int usualRuns, const std::function<std::unique_ptr<FuzzTarget>()>& makeTarget);

template <typename Target>
void Fuzz(int usualRuns) {
    Fuzz(usualRuns, [] { return std::make_unique<Target>(); });
}

}  // namespace testing_support
