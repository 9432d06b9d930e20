#pragma once

#include <functional>

#include "platform/report/document.h"

namespace platform::report {

// How a preview mails the document that it shows. The program sets it while a company is open; a preview made while it
// is unset offers no mail.
using PreviewMailer = std::function<void(const Document&)>;

void SetPreviewMailer(PreviewMailer mailer);
const PreviewMailer& CurrentPreviewMailer();

}  // namespace platform::report
