/*
 * Leads the user through seven pages of choices and runs the archive from the last one. Start
 * gathers the state of the controls into one ArchiveChoices, opens the archive database and hands
 * both to RunArchive, together with the window itself as the watcher. RunArchive reports back
 * through the ArchiveWatcher methods, which move the two bars and ask whether to stop. The run is
 * called directly from the button's handler, so the window responds to clicks when Cancelled lets
 * events through. The flag running_ keeps the pages from being turned meanwhile.
 */
#include <QCoreApplication>

#include "kovra/common/kovra_window.h"
#include "kovra/posting/archive/archive_run.h"
#include "kovra/shell/upkeep/upkeep.h"

namespace kovra {
namespace {

// The watcher is a private base, so the window can be passed as one only from inside the class, as
// Start does.
class ArchiveWizard : public KovraWindow, private ArchiveWatcher {
public:
    explicit ArchiveWizard(Office& office) : KovraWindow(office, "fArchive", "Archive Kovra Zandor Data") {
        const auto page = [](const QString& heading, const LayoutItem& content) {
            return Stack{Heading(heading), content, Stretch};
        };
        // The order of the pages matters: PageShown knows the shades page by its index, 4, counted
        // from 0. A page added before it moves that number.
        nbArchive
            .Add(page("  Kovra Zandor 4 Archive",
                      Paragraph("Please ensure you do a complete database backup before you archive any data. You "
                                "should also ensure no-one is using Kovra Zandor while you are archiving the data.")))
            .Add(page("  Customers Archive",
                      Stack{cbCustomers, cbClients,
                            Paragraph("If you want to archive customers, you need to check the 'Archive Customer' "
                                      "option on the customer's maintenance screen.\nCustomers will only be archived "
                                      "if they have no moneys owing and they have no open orders, estimates etc.")}))
            .Add(page("  Suppliers Archive",
                      Stack{cbSuppliers,
                            Paragraph("If you want to archive suppliers, you need to check the 'Archive Supplier' "
                                      "option on the supplier's maintenance screen.\nSuppliers will only be archived "
                                      "if they have no moneys owing and they have no open purchase orders, "
                                      "adjustments etc.")}))
            .Add(page("  Stock Archive",
                      Stack{cbStock, Paragraph("If you want to archive stock items, you need to check the 'Archive "
                                               "Stock Item' option on the stock maintenance screen.\nStock items will "
                                               "only be archived if they are not currently in use. The item must also "
                                               "have no shades.")}))
            .Add(page("  Shades Archive",
                      Stack{cbShades, Across{lUnder, eQtyPieces, lPieces, eQtyMetres, lMetres, Stretch},
                            Paragraph("Shades will only be archived if they are not currently in use in an order, "
                                      "estimate, purchase order etc. The quantity available must also be below the "
                                      "minimum quantity you enter.")}))
            .Add(page("  Transactions Archive",
                      Stack{Across{"Archive all transactions finalised before", eDate, Stretch}, cbInvoices,
                            cbPurchases, cbPayments, cbCredits, cbAdjustments,
                            Paragraph("The transaction type you select will be archived if they are older than the "
                                      "date you enter.\nThe finalised date must be older than six months.")}))
            .Add(page("  Start Archive...",
                      Stack{Buttons{bArchive, bCancel, Stretch}, lCurrent, pbCurrent, lOverall, pbOverall}));
        eQtyPieces.SetWhole().SetNeverEmpty();
        eQtyMetres.SetNeverEmpty();
        eQtyPieces.SetValue(0);
        eQtyMetres.SetValue(0.0);
        // Cancel is usable only during a run; Start switches it on and off.
        bCancel.setEnabled(false);
        // Connected after the pages are added, and therefore called by hand once at the end of the
        // constructor to set Back and Next for the first page.
        nbArchive.Changed += [this] { PageShown(); };

        Stack{nbArchive, Buttons{bBack, bNext, CloseButton()}}.AttachTo(this);
        SetPreferredSize(620, 420);

        // Read once when the window is built, so a change of the setting shows in the next window
        // opened. It must be known before PageShown is called below.
        tracksShades_ = company_.Setting(System.cbTrackShades);
        for (QWidget* shadeControl : ShadeControls())
            shadeControl->setEnabled(tracksShades_);
        PageShown();
    }

private:
    // The controls of the shades page that are enabled and disabled together.
    std::vector<QWidget*> ShadeControls() { return {&cbShades, &lUnder, &eQtyPieces, &lPieces, &eQtyMetres, &lMetres}; }

    // Typed input is committed before the page with its editor is left. The clamp holds the index
    // within the pages: of seven, a step forward from 6 gives 7 and is held at 6, a step back from
    // 0 stays at 0.
    void Turn(int by) {
        CommitEditor();
        nbArchive.setCurrentIndex(std::clamp(nbArchive.currentIndex() + by, 0, nbArchive.count() - 1));
    }

    // Sets the buttons from the page and from running_, so Start calls it as well whenever that
    // flag changes.
    void PageShown() {
        const int at = nbArchive.currentIndex();
        bBack.setEnabled(at > 0 && !running_);
        bNext.setEnabled(at < nbArchive.count() - 1 && !running_);
        // Without shade tracking the user does not choose shades separately: the box follows the
        // one for stock items and stays disabled, while the quantities can be entered if stock is
        // to be archived. This is worked out again each time the page is shown, so going back to
        // change the stock box takes effect on the way forward.
        if (at == 4 && !tracksShades_) {
            cbShades.SetChecked(cbStock.Checked());
            for (QWidget* shadeControl : ShadeControls())
                shadeControl->setEnabled(shadeControl != &cbShades && cbStock.Checked());
        }
    }

    // Takes the state of the controls at one moment. The run works from this copy, so later
    // changes to a box do not reach it. The date stays optional and is passed on empty if none was
    // entered.
    ArchiveChoices Choices() const {
        return {.customers = cbCustomers.Checked(),
                .clients = cbClients.Checked(),
                .suppliers = cbSuppliers.Checked(),
                .stock = cbStock.Checked(),
                .shades = cbShades.Checked(),
                .piecesUnder = eQtyPieces.GetValue().AsInteger(),
                .metresUnder = eQtyMetres.GetValue().AsFloat(),
                .finalisedBefore = eDate.GetDate(),
                .invoices = cbInvoices.Checked(),
                .purchaseOrders = cbPurchases.Checked(),
                .payments = cbPayments.Checked(),
                .credits = cbCredits.Checked(),
                .adjustments = cbAdjustments.Checked()};
    }

    void Start() {
        CommitEditor();
        if (!Question("Start Kovra Zandor data archive ?"))
            return;
        // Cleared here because a cancelled earlier run leaves it set, and the new run would stop
        // at its first question.
        cancelled_ = false;
        // Set before any event can be handled within the run. Together with the disabled Archive
        // button it keeps a second run from being started, or a page from being turned, while
        // Cancelled processes events.
        running_ = true;
        bArchive.setEnabled(false);
        bCancel.setEnabled(true);
        PageShown();
        // Stays empty if opening the archive or the run itself throws, which is how failure is
        // told from cancelling below.
        std::optional<ArchiveEnd> end;
        QString failure;
        try {
            // Lives inside the try block, as the archive database does, so both are released
            // before the message about a failure appears.
            const WaitCursor busy;
            const std::unique_ptr<Database> archive = OpenArchive(company_);
            end = RunArchive(company_, *archive, Choices(), *this);
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        // Reached after success, cancelling and failure alike, since the catch above lets nothing
        // derived from std::exception past. The controls are put back before any result is shown.
        running_ = false;
        bArchive.setEnabled(true);
        bCancel.setEnabled(false);
        PageShown();
        pbCurrent.Reset();
        pbOverall.Reset();
        if (!end) {
            lCurrent.SetText("Operation Failed");
            lOverall.SetText("Overall  (Failed)");
            return ErrorInfo(failure + "\nThe archive stopped here; nothing of the company is lost.");
        }
        // Any end other than Completed is shown as cancelled.
        const bool completed = *end == ArchiveEnd::Completed;
        lCurrent.SetText(completed ? "Operation Completed" : "Operation Canceled");
        lOverall.SetText(completed ? "Overall  (Completed)" : "");
    }

    // Called by the run to begin a stretch of the overall bar with its number of steps;
    // StepOverall then moves it by one.
    void Overall(const QString& label, int total) override {
        lOverall.SetText(label);
        pbOverall.Start(total);
    }
    void StepOverall() override { pbOverall.Step(); }
    void Current(const QString& text, int total) override {
        // An empty text restarts the bar for a further count and keeps the label that is there.
        if (!text.isEmpty())
            lCurrent.SetText(text);
        pbCurrent.Start(total);
    }
    void StepCurrent() override { pbCurrent.Step(); }
    bool Cancelled() override {
        // Comes before the flag is read, so that a click on Cancel already waiting counts in this
        // very call. The click only sets the flag; the run ends where it next asks.
        QCoreApplication::processEvents();
        return cancelled_;
    }

    Pages nbArchive{"nbArchive"};
    CheckBox cbCustomers{"cbCustomers", "Archive marked customers", true};
    CheckBox cbClients{"cbClients", "Archive marked clients", true};
    CheckBox cbSuppliers{"cbSuppliers", "Archive marked suppliers", true};
    CheckBox cbStock{"cbStock", "Archive marked stock items", true};
    CheckBox cbShades{"cbShades", "Archive shades"};
    Label lUnder{"lUnder", "Archive if quantity under"};
    NumberEdit eQtyPieces{"eQtyPieces"};
    Label lPieces{"lPieces", "pieces   or  "};
    NumberEdit eQtyMetres{"eQtyMetres", "0.00"};
    Label lMetres{"lMetres", "metres"};
    DateEdit eDate{"eDate"};
    CheckBox cbInvoices{"cbInvoices", "Archive customer invoices", true};
    CheckBox cbPurchases{"cbPurchases", "Archive supplier purchase orders", true};
    CheckBox cbPayments{"cbPayments", "Archive payments", true};
    CheckBox cbCredits{"cbCredits", "Archive credits", true};
    CheckBox cbAdjustments{"cbAdjustments", "Archive adjustments", true};
    Button bArchive{"bArchive", "Archive", [this] { Start(); }};
    Button bCancel{"bCancel", "Cancel", [this] { cancelled_ = true; }};
    Label lCurrent{"lCurrent", "Click \"Archive\" To Start..."};
    ProgressBar pbCurrent{"pbCurrent"};
    Label lOverall{"lOverall", " Overall"};
    ProgressBar pbOverall{"pbOverall"};
    Button bBack{"bBack", "Back", [this] { Turn(-1); }};
    Button bNext{"bNext", "Next", [this] { Turn(1); }};

    bool tracksShades_ = false;
    bool running_ = false;
    bool cancelled_ = false;
};

}  // namespace

// RegisterArchiveWindows calls this along with the four tools, so a caller of that function need
// not call it too.
void RegisterArchiveWizard(WindowRegistry& registry) {
    registry.AddChild<ArchiveWizard>("fArchive");
}

}  // namespace kovra
