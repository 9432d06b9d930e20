#pragma once

#include "kovra/common/documents/document_window.h"
#include "kovra/common/documents/header/header_boxes.h"
#include "kovra/common/documents/lines/line_entry.h"

namespace kovra {

// The one editor of live documents. The policy says how a kind is checked, entered, finalised and deleted; the kind's
// window adds its other commands and its layout.
class DocumentEditor : public DocumentWindow {
protected:
    DocumentEditor(Office& office, DocumentPolicy policy, const std::optional<TranKey>& wanted);

    // What bFinalise does with the policy's own, by the road of finalising.h; a kind that is finalised in steps runs
    // one of its own.
    void Finalise(const FinalisePolicy& finalise);

    // What Save does, and what follows a finalisation: stores the document and starts a new one.
    virtual void StartNew();

    Control& StartingPoint() override;
    QWidget* Place(const AnyColumn& column) override;
    bool ManualNumber() const;

    HeaderBoxes boxes_{document_};
    LineEntry lines_{document_, gOrder};

    Button bSave{"bSave", "&Save", [this] { StartNew(); }};
    Button bUndo{"bUndo", "&Undo", [this] { Undo(); }};
    Button bDelete{"bDelete", "&Delete"};
    Button bFinalise{"bFinalise", document_.policy.finalise.caption};
    Button sbUp{"sbUp", {}, [this] { lines_.Move(Step::Prior); }};
    Button sbDown{"sbDown", {}, [this] { lines_.Move(Step::Next); }};

    // As the window closes: settles the line in edit, and saves the header and its totals.
    virtual void Settle();

private:
    void OpenWithoutDocument() override { tTran.Insert(); }
    void StartHeader();
    void CompleteHeader();
    void CheckTypedNumber();
    void Undo();
    void Delete();
};

}  // namespace kovra
