#pragma once

#include "kovra/common/documents/document_window.h"
#include "kovra/common/documents/header/header_boxes.h"
#include "kovra/common/documents/lines/line_entry.h"

namespace kovra {

// The one editor of live documents. The policy says how a kind is checked and entered; the kind's window adds how it is
// finalised, printed and deleted.
class DocumentEditor : public DocumentWindow {
protected:
    DocumentEditor(Office& office, DocumentPolicy policy, const std::optional<TranKey>& wanted);

    // What Delete does once a stored document is shown.
    virtual void Delete() = 0;
    // Asks: Are you sure you want to delete <noun> # <number> ?
    bool ConfirmDelete();
    // Runs `deletion`, and goes on to the next document. When it throws, the user is told that nothing was deleted, in
    // the words of `outcome` if there are any.
    void RunDeletion(const Action& deletion, const QString& outcome = {});

    // What Save does: stores the document and starts a new one.
    void StartNew();
    // Unless a stored document is shown, says "<An order> must first be chosen to <verb>." and ends the command; and
    // likewise without an account.
    void RequireDocumentTo(const QString& verb);

    Control& StartingPoint() override;
    bool ManualNumber() const;

    HeaderBoxes boxes_{document_};
    LineEntry lines_{document_, gOrder};

    Button bSave{"bSave", "&Save", [this] { StartNew(); }};
    Button bUndo{"bUndo", "&Undo", [this] { Undo(); }};
    Button bDelete{"bDelete", "&Delete"};
    Button sbUp{"sbUp", {}, [this] { lines_.Move(Step::Prior); }};
    Button sbDown{"sbDown", {}, [this] { lines_.Move(Step::Next); }};

private:
    void OpenWithoutDocument() override { tTran.Insert(); }
    void StartHeader();
    void CompleteHeader();
    void CheckTypedNumber();
    void Undo();
    void Settle();
};

}  // namespace kovra
