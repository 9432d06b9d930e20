#pragma once

#include "kovra/common/documents/document_editor.h"

namespace kovra {

// The checks of a sales header; `noDate` is the one message that names the kind.
Rules SalesHeaderChecks(const QString& noDate);

// What the order and the estimate editor share beyond DocumentEditor.
class SalesEditor : public DocumentEditor {
protected:
    SalesEditor(Office& office, DocumentPolicy policy, const std::optional<TranKey>& wanted);

    // The header's boxes; `title` is "Order" or "Estimate". The client notes are called after the title, or `notes`.
    LayoutItem Header(const QString& title, const QString& notes = {});
    // Stores a copy, and shows it waiting for its customer.
    void Copy();

    Button bPrint{"bPrint", "&Print"};
    Button bClientMessage{"bClientMessage", "Client Note"};
};

}  // namespace kovra
