#pragma once

#include <iterator>
#include <random>

namespace kovra {

// Chance that falls the same way on every machine, which the standard distributions do not promise.
class Dice {
public:
    int Between(int low, int high) { return low + static_cast<int>(engine_() % static_cast<unsigned>(high - low + 1)); }
    bool OneIn(int cases) { return Between(1, cases) == 1; }

    template <typename Choices>
    const auto& Pick(const Choices& choices) {
        return choices[Between(0, static_cast<int>(std::size(choices)) - 1)];
    }

private:
    std::mt19937 engine_;
};

}  // namespace kovra
