#pragma once

#include "kovra/common/documents/document.h"
#include "kovra/common/documents/header/header_layout.h"
#include "kovra/common/documents/header/totals_panel.h"
#include "kovra/common/documents/lines/line_grid.h"
#include "kovra/common/kovra_window.h"
#include "platform/forms/forms.h"

namespace kovra {

// A window on the documents of one kind: a header over the lines, with the current item and the totals below. As it
// stands it is a viewer; DocumentEditor makes it an editor. A kind's window derives from either, adds its commands, and
// ends its constructor with Arrange.
class DocumentWindow : public KovraWindow {
public:
    void Reopen(const std::optional<TranKey>& wanted);
    // What it shows, and how.
    const DocumentPolicy& Policy() const { return document_.policy; }

protected:
    DocumentWindow(Office& office, DocumentPolicy policy, const std::optional<TranKey>& wanted);

    struct Parts {
        LayoutItem header;
        std::vector<LayoutItem> facts;    // beside the navigator
        std::vector<LayoutItem> buttons;  // along the bottom
        std::optional<LayoutItem> panel;  // between the current item and the totals
    };
    void Arrange(const Parts& parts);

    // An item of the Functions menu. It is disabled when it `needs` a window that the program does not have.
    Command& AddFunction(const QString& name, const QString& caption, Action action, const char* needs = nullptr);
    template <typename Args>
    Command& AddFunction(const QString& name, const QString& caption, void (*run)(Document&), DialogKey<Args> needs) {
        return AddFunction(
            name, caption, [this, run] { run(document_); }, needs.name);
    }
    // One that hands the saved document to a dialog.
    Command& AddFunction(const QString& name, const QString& caption, const DialogKey<TranKey>& dialog);
    // Those that mail the print to the customer and to the client, and save it as a PDF, as its commands are named.
    void AddPrintCommands(const PrintKind& print);
    // Makes `button` open a memo of the header, and keeps it red while there is one.
    void ShowMemoWith(Button& button, const Column<QString>& memo, const QString& caption);
    // Makes F10 in the lines show what the account has had of the item.
    void OfferItemUsage();
    void ShowItemUsage();

    // For a viewer's commands: the document, or else says "<An invoice> must be chosen." and ends the command.
    Document& Chosen();

    // The header as declared: read-only here, in boxes in the editor.
    LayoutItem Header(const HeaderLayout& layout);
    // What shows `column` of the header on a line of the declaration.
    virtual QWidget* Place(const AnyColumn& column);

    // For the layout: a read-only box on a field of the header, and some of the facts.
    QWidget* Shown(const AnyColumn& column);
    QWidget* ShownCheck(const QString& caption, const Column<bool>& column);
    QString JobCaption() const;
    // The last column of a viewer's header.
    static HeaderColumn References(const QString& addressCaption, const QString& orderNoCaption = "Cust's Order No");
    LayoutItem AccountType();
    LayoutItem BackOrderLinks();
    LayoutItem Outstanding();
    LayoutItem Weight();

    // No document, or a missing one, was asked for.
    virtual void OpenWithoutDocument() {}
    virtual Control& StartingPoint() { return bFind; }

    Document document_;
    CompanyTable& tTran = document_.tTran;
    CompanyTable& tDetail = document_.tDetail;

    LineGrid gOrder{document_};
    TotalsPanel pTotals{document_};
    Menu pmFunctions;
    Button bFind{"bFind", "&Find", [this] { Find(); }};
    Button bMessage{"bMessage", "Message"};
    Button bFunctions{"bFunctions", "Functi&ons"};
    Button sbItemInfo{"sbItemInfo", "&Item Info", [this] { ShowItemInfo(); }};

    // What a derived window may add to before Arrange.
    std::vector<LayoutItem> topButtons_{bFind};
    std::vector<LayoutItem> lineButtons_{sbItemInfo};
    bool memosReadOnly_ = false;

private:
    const DocumentSearchKey& Search() const;
    void Find();
    void EditMemoOf(const Column<QString>& memo, const QString& caption);
    void ShowItemInfo();
    LayoutItem Figure(const QString& name, const QString& caption, std::function<QString()> text);
    void ShowFiguresLater();
    void FollowStoredTotalsLater();

    std::vector<Action> figures_;
    bool figuresDue_ = false;
    bool totalsDue_ = false;
};

}  // namespace kovra
