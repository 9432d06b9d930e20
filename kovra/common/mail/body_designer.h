#pragma once

// The designer of e-mail bodies, one for each kind of message ("emInvoice"), and the library of templates.

#include <QString>

#include "kovra/common/window_registry.h"

namespace kovra {

// A template's name becomes a file's name in the library: it may not name another folder.
bool IsTemplateName(const QString& name);

void RegisterBodyDesigner(WindowRegistry& registry);

}  // namespace kovra
