#pragma once

// Counting what writers in processes of their own were told they committed against what a table holds.

#include <atomic>
#include <cstddef>
#include <functional>

namespace testing_support {

struct AcknowledgedPosts {
    int acknowledged = 0;
    int lost = 0;  // acknowledged, and not held
};

// `acknowledged[writer][post]` is set once the writer was told that it committed the post; `held` says whether the
// table holds it.
template <std::size_t Writers, std::size_t Posts>
AcknowledgedPosts CountAcknowledged(const std::atomic<bool> (&acknowledged)[Writers][Posts],
                                    const std::function<bool(int writer, int post)>& held) {
    AcknowledgedPosts count;
    for (std::size_t writer = 0; writer < Writers; ++writer) {
        for (std::size_t post = 0; post < Posts; ++post) {
            if (acknowledged[writer][post]) {
                ++count.acknowledged;
                count.lost += held(static_cast<int>(writer), static_cast<int>(post)) ? 0 : 1;
            }
        }
    }
    return count;
}

}  // namespace testing_support
