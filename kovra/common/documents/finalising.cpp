/*
 * Takes the shown document through finalising in a fixed order: the rules before saving, the saved
 * key, the checks, the user's consent, the posting, then mail, prints and the next window. Consent
 * refused or a posting that gives nothing ends it with an empty result, and no mail, print or
 * window follows.
 */
#include "kovra/common/documents/finalising.h"

#include "kovra/common/documents/document_commands.h"
#include "kovra/procs/accounts/periods.h"
#include "platform/core/clock.h"
#include "platform/forms/window/prompts.h"

namespace kovra {
namespace {

// Mail and prints fail on their own: the document is finalised either way.
void FollowUp(Document& document, const FinalisePolicy& finalise, const Finalised& made) {
    Company& company = document.company;
    if (finalise.mail.print)
        EmailOnFinalise(company, *finalise.mail.print, made.made, finalise.mail.usedFor, finalise.mail.setting);
    for (const FinalisePolicy::Print& print : finalise.prints) {
        // A print of the next document is passed over when the posting made none; this test is
        // also what lets the line below dereference next.
        if (print.ofNext && !made.next)
            continue;
        const TranKey& printed = print.ofNext ? *made.next : made.made;
        if (print.wanted)
            PrintOnFinalise(company, *print.print, printed, *print.wanted);
        else
            PrintOnFinalise(company, *print.print, printed);
    }
}

}  // namespace

std::optional<Finalised> FinaliseDocument(Document& document, const FinalisePolicy& finalise,
                                          const std::function<void()>& posted) {
    RequireDocumentTo(document, finalise.verb);
    document.Run(finalise.beforeSave);
    const TranKey live = SavedKey(document);
    document.Run(finalise.checks);

    Company& company = document.company;
    const PostingDate when = finalise.postingDate ? DebtorSystemDate(company, true) : PostingDate{Today()};
    // The document number goes in only where the text has a %1, because arg() on a text without a
    // marker makes Qt log a warning.
    if (!Question(finalise.question.contains("%1") ? finalise.question.arg(live.no) : finalise.question))
        return std::nullopt;
    document.Run(finalise.confirm);
    const std::optional<Finalised> made = finalise.post(company, live, when);
    // Runs before the result is looked at, so the window is refreshed even when the posting gave
    // nothing.
    document.Refresh();
    if (!made)
        return std::nullopt;
    if (posted)
        posted();
    FollowUp(document, finalise, *made);
    // A next document takes over this window. Otherwise a window opens only if the posting gave a
    // key other than the live one.
    if (made->next)
        document.GoTo(*made->next);
    else if (finalise.open.window && made->made != live)
        OpenOnFinalise(document.office, *finalise.open.window, made->made, *finalise.open.setting,
                       finalise.open.question);
    return made;
}

}  // namespace kovra
