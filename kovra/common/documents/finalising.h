#pragma once

#include "kovra/common/documents/document.h"

namespace kovra {

// Finalises the live document that `document` shows by the steps of `finalise` (document_policy.h), for the editor and
// for every window that finalises one of its own. `posted` is the window's own step once the posting has gone through,
// before anything is printed or opened. Gives what the posting made; nothing where it stopped or did not post.
std::optional<Finalised> FinaliseDocument(Document& document, const FinalisePolicy& finalise,
                                          const std::function<void()>& posted = {});

}  // namespace kovra
