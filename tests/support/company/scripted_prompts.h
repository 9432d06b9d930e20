#pragma once

#include <QStringList>
#include <deque>

#include "kovra/procs/company/user_prompts.h"

namespace testing_support {

// Keeps what the rules tell the user, and answers their questions from a script. A question that the script has no
// answer for fails the test.
class ScriptedPrompts : public kovra::UserPrompts {
public:
    void WillAnswer(bool yes) { answers_.push_back(yes); }
    // The messages and questions since the last call, in order.
    QStringList TakeMessages();

    void Information(const QString& text) override { messages_ << text; }
    void Warning(const QString& text) override { messages_ << text; }
    void ErrorInfo(const QString& text) override { messages_ << text; }
    bool Question(const QString& text) override;
    bool ForwardMonth(platform::Date today, platform::Date ledgerMonth) override;

private:
    QStringList messages_;
    std::deque<bool> answers_;
};

}  // namespace testing_support
