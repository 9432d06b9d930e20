#include "platform/report/preview/preview_mail.h"

namespace platform::report {
namespace {

PreviewMailer& Mailer() {
    static PreviewMailer mailer;
    return mailer;
}

}  // namespace

void SetPreviewMailer(PreviewMailer mailer) {
    Mailer() = std::move(mailer);
}

const PreviewMailer& CurrentPreviewMailer() {
    return Mailer();
}

}  // namespace platform::report
