#pragma once

#include <functional>

#include "platform/report/document.h"

namespace platform::report {

// How a preview mails the document that it shows. The program sets it while a company is open; a preview made while it
// is unset offers no mail.
using PreviewMailer = std::function<void(const Document&)>;

// The last one set stands. Clearing takes away only the owner's own, so that an owner that goes after its successor
// has come leaves the successor's in place.
void SetPreviewMailer(const void* owner, PreviewMailer mailer);
void ClearPreviewMailer(const void* owner);
const PreviewMailer& CurrentPreviewMailer();

}  // namespace platform::report
