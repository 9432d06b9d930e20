// Kovra's words for the server's ending of a workstation's session: what happened, and what became of the saving.

#include "kovra/shell/startup/engine_wording.h"

#include <gmock/gmock.h>

#include "engine/base/ended_session.h"
#include "engine/base/errors.h"

namespace kovra {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// The message carries why the session ended and the cause what became of the transaction, so the
// two can be varied independently.
std::string WordsFor(int code, const std::string& message, const std::string& cause) {
    return EngineWording(dovudu::EDOVUDUEngineError(code, {.message = message, .cause = cause})).toStdString();
}

TEST(EngineWording, SaysWhatEndedTheSessionAndWhatBecameOfTheSaving) {
    const struct {
        std::string_view why, what;
    } ends[] = {
        {dovudu::kServerRestarted, "The Kovra server was restarted"},
        {dovudu::kSessionRemovedByAdministrator, "The administrator of the Kovra server ended"},
        {dovudu::kSessionExpired, "cut off from the Kovra server for longer than the server waits"},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.what);
        const std::string why(end.why);
        // Without a cause nothing is known of any saving, so the wording must not mention it.
        EXPECT_THAT(WordsFor(dovudu::kErrorSessionEnded, why, ""), AllOf(HasSubstr(end.what), Not(HasSubstr("saved"))));
        EXPECT_THAT(WordsFor(dovudu::kErrorSessionEnded, why, std::string(dovudu::kTransactionLost)),
                    AllOf(HasSubstr(end.what), HasSubstr("has not been saved: do it again")));
        // In doubt, the commit may have succeeded. Saying "has not been saved" here could make the
        // user enter the same work twice, so the words must ask for a look first.
        EXPECT_THAT(WordsFor(dovudu::kErrorSessionEnded, why, std::string(dovudu::kCommitInDoubt)),
                    AllOf(HasSubstr(end.what), HasSubstr("cannot tell whether"), HasSubstr("before you enter it again"),
                          Not(HasSubstr("has not been saved"))));
    }

    // The commit itself, whose answer was lost.
    EXPECT_THAT(WordsFor(dovudu::DOVUDU_REMOTECOMMLOST, "", std::string(dovudu::kCommitInDoubt)),
                AllOf(HasSubstr("cannot tell whether"), Not(HasSubstr("has not been saved"))));
    // An empty result means that EngineWording has no words of its own: a lost connection counts
    // only when its cause says that a commit was in doubt.
    EXPECT_EQ(WordsFor(dovudu::DOVUDU_REMOTECOMMLOST, "", ""), "");
}

}  // namespace
}  // namespace kovra
