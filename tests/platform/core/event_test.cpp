/*
 * Checks that ending a subscription during a call takes effect within that same call: on 'b' the
 * first handler drops the second before its turn comes.
 */
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(Event, AHandlerCanEndALaterSubscriptionWhileItRuns) {
    Event<char> event;
    std::string calls;
    Subscription second;
    event += [&](char mark) {
        calls += mark;
        if (mark == 'b')
            second = {};
    };
    second = event.Subscribe([&](char) { calls += '2'; });

    event('a');
    event('b');
    event('c');
    // 'a' reaches both handlers and gives "a2"; 'b' and 'c' reach only the first.
    EXPECT_EQ(calls, "a2bc");
}

}  // namespace
}  // namespace platform
