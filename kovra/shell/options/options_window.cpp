#include "kovra/shell/options/options_window.h"

#include <span>

#include "kovra/shell/options/pages.h"
#include "kovra/shell/upkeep/clean_up_schedule.h"

namespace kovra {
namespace {

using namespace option_pages;

constexpr OptionPage kSystemPages[] = {
    {"General", General},
    {"Settings - 1", Settings1},
    {"Settings - 2", Settings2},
    {"Settings - 3", Settings3},
    {"Price Labels", PriceLabels},
    {"Sale Options", SaleOptions},
    {"GST", TaxRates},
    {"Information Labels", InformationLabels},
    {"Archive Options", Archiving},
    {"Transaction Printing", TransactionPrinting},
    {"Auto Open Options", AutoOpen},
    {"Debug Switches", DebugSwitches},
    {"Accounting Options", Accounting},
    {"Account Export Settings", AccountExport},
    {"Web Portal Orders", WebPortal, "Web Portal Order Options", &Rights.CustomerLogin},
};

constexpr OptionPage kUserPages[] = {
    {"General", UserGeneral},
    {"Program Update", ProgramUpdate},
    {"EMail Account", MailAccount},
    {"EMail Layout", MailLayout},
    {"EMail Statement Layout", StatementLayout, "EMail Layout For Statement"},
    {"Style Effects", StyleEffects},
    {"Auto Clean Options", CleanUpSchedulePage},
    {"Search Options", Searching},
    {"Web Portal Orders", PortalPolling, "Web Portal Options", &Rights.CustomerLogin},
    {"Product Display", ProductDisplay, "Transaction Product Display"},
};

class OptionsWindow : public OptionSheet {
public:
    explicit OptionsWindow(Office& office) : OptionSheet(office) {
        if (May(Rights.Options))
            AddGroup("System Options", kSystemPages);
        AddGroup("User Options", kUserPages);

        FitPageList();
        lHeading.setFont(HeadingFont());
        Across body{lbPages};
        body.Add(Stack{lHeading, pages}, 1);
        Stack{body, Buttons{OkButton(), CancelButton(), bApply}}.AttachTo(this);
        SetPreferredSize(880, 596);

        lbPages.Changed += [this] {
            if (const Value page = lbPages.CurrentValue(); !page.IsNull())
                pages.setCurrentIndex(page.AsInteger());
        };
        pages.Changed += [this] { ShowPlace(); };
        ShowPlace();
        FocusFirstEditor();
        BeforeAccept += [this] { SaveSettings(); };
    }

private:
    struct Place {
        int row;
        QString heading;
    };

    void AddGroup(const QString& title, std::span<const OptionPage> group) {
        lbPages.Add(title);
        QListWidgetItem& header = *lbPages.item(lbPages.count() - 1);
        QFont bold = font();
        bold.setBold(true);
        header.setFont(bold);
        header.setFlags(Qt::NoItemFlags);
        header.setBackground(CurrentScheme().head);
        header.setForeground(ColorIsLight(CurrentScheme().head) ? Qt::black : Qt::white);

        for (const OptionPage& page : group) {
            if (page.right && !May(*page.right))
                continue;
            places_.push_back({lbPages.count(), title + " : " + page.heading});
            lbPages.Add(page.item, pages.count());
            pages.Add(Stack{page.make(*this), Stretch});
        }
    }

    // Close lines, so that all of them show on a small screen.
    void FitPageList() {
        int width = 0;
        for (int row = 0; row < lbPages.count(); ++row) {
            width = std::max(width, fontMetrics().horizontalAdvance(lbPages.item(row)->text()));
            lbPages.item(row)->setSizeHint({0, fontMetrics().height() + 5});
        }
        lbPages.setFixedWidth(width + 2 * fontMetrics().height());
    }

    // The page also turns by itself, to the control of a check that failed.
    void ShowPlace() {
        const Place& place = places_.at(pages.currentIndex());
        lbPages.setCurrentRow(place.row);
        lHeading.SetText(place.heading);
    }

    void FocusFirstEditor() {
        for (QWidget* widget : pages.currentWidget()->findChildren<QWidget*>()) {
            if (dynamic_cast<Editor*>(widget) && widget->isEnabled())
                return SetFirstFocus(*widget);
        }
    }

    std::vector<Place> places_;  // of each page
    ListBox lbPages{"lbPages"};
    Label lHeading{"lHeading"};
    Pages pages{"pcOptions"};
    Button bApply{"bApply", "&Apply", [this] { SaveSettings(); }};
};

}  // namespace

void RegisterOptions(WindowRegistry& registry) {
    registry.AddChild<OptionsWindow>("fOptions");
}

}  // namespace kovra
