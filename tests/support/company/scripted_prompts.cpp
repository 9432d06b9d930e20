/*
 * Records each question before it looks for an answer, then uses up the answers from the front.
 */
#include "tests/support/company/scripted_prompts.h"

#include <gtest/gtest.h>

#include <utility>

namespace testing_support {

QStringList ScriptedPrompts::TakeMessages() {
    return std::exchange(messages_, {});
}

bool ScriptedPrompts::Question(const QString& text) {
    messages_ << text;
    if (answers_.empty()) {
        ADD_FAILURE() << "Unexpected question: " << text.toStdString();
        return false;
    }
    const bool answer = answers_.front();
    answers_.pop_front();
    return answer;
}

// Recorded under a fixed text without the dates, and uses up a scripted answer like other
// questions.
bool ScriptedPrompts::ForwardMonth(platform::Date, platform::Date) {
    return Question("Forward Month");
}

}  // namespace testing_support
