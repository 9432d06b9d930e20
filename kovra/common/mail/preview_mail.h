#pragma once

#include "kovra/procs/company.h"
#include "platform/report/document.h"

namespace kovra {

// The E-mail of a report's preview. The user addresses the message; the document goes with it in the format of the
// user's mail settings, by SMTP with the server settings, and is logged in the sent items once it has gone. False
// when the user cancelled or the send failed, which has been shown with its reason.
bool EmailPreviewed(Company& company, const report::Document& document);

}  // namespace kovra
