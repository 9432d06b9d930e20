/*
 * Keeps one mailer for the whole program together with its owner, in a static made at first use;
 * the owner's address is only compared, never followed.
 */
#include "platform/report/preview/preview_mail.h"

namespace platform::report {
namespace {

struct Current {
    const void* owner = nullptr;
    PreviewMailer mailer;
};

Current& TheMailer() {
    static Current current;
    return current;
}

}  // namespace

void SetPreviewMailer(const void* owner, PreviewMailer mailer) {
    TheMailer() = {owner, std::move(mailer)};
}

void ClearPreviewMailer(const void* owner) {
    if (TheMailer().owner == owner)
        TheMailer() = {};
}

const PreviewMailer& CurrentPreviewMailer() {
    return TheMailer().mailer;
}

}  // namespace platform::report
