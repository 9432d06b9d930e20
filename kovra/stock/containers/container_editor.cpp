// The dialog in which a container of goods is entered, costed and finalised. A container is a row of Cog, not a
// document, and closes once finalised, so it is finalised here rather than through FinaliseDocument.

#include "kovra/common/frames/record_dialog.h"
#include "kovra/posting/finalising/finalise_purchases.h"
#include "kovra/posting/stock/container_costs.h"
#include "kovra/procs/counters.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/stock/containers.h"
#include "kovra/stock/containers/container_lines.h"
#include "kovra/stock/containers/containers.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr Column<QString> Manufacturer{"Manufacturer"};
constexpr char kMoney[] = "$,0.00;-$,0.00";

// A container: its header and charges, the duty of each manufacturer on it, and the purchase lines that it carries.
// Every change of a line, a duty row or a charge spreads the costs again at once, so the lines have no save of their
// own; a cancelled change of the charges is spread again as it was.
class ContainerEditor : public RecordDialog {
public:
    ContainerEditor(Office& office, const RecordArgs& args)
        : RecordDialog(office, Windows::ContainerRecord.name, "Cost Of Goods - Container Maintenance", Cog.ContainerId,
                       args),
          tDuty(DetailTable(CogManDuty.primary, tRecord, {Cog.CogNo})),
          tLines(DetailTable(CogDetail.primary, tRecord, {Cog.CogNo})) {
        // The events are connected in the constructor body because ShowState touches the header
        // panel, the buttons and both grids, which are all built by then. It runs on scrolling and
        // after each post as well as before showing, since either can change the status that it
        // reads.
        tRecord.BeforePost += [this] { CheckHeader(); };
        tRecord.AfterScroll += [this] { ShowState(); };
        tRecord.AfterPost += [this] { ShowState(); };
        BeforeShow += [this] { ShowState(); };
        // Finishes an edit still open in either grid before the dialog accepts. A row posted here
        // goes through AfterPost to LinesChanged, so its costs are spread before the window goes.
        BeforeAccept += [this] {
            tLines.CheckBrowseMode();
            tDuty.CheckBrowseMode();
        };
        // Respread may already have written line costs from charges that were never saved, so
        // leaving without saving needs one more spread.
        BeforeReject += [this] { Respread(); };
        ConnectCharges();
        AddContainerLineFields(company_, tLines);
        SetUpLines();
        SetUpDuty();

        bAdd.SetHint("Click to choose products from Purchase Orders\nto add to this Cost of Goods container.");
        bAdd.setEnabled(office_.Has(Windows::ContainerPurchaseLines.name));
        lCogNo.setFocusPolicy(Qt::NoFocus);
        lFinalised.setFocusPolicy(Qt::NoFocus);
        pHeader.With(Across{
            Group{"Container",
                  Form{
                      {"COG No", lCogNo, "Completed", lFinalised},
                      {"COG Date", eCogDate, "Expected", eExpected},
                      {"Container", eContainerId, "Ship No", eShipNo},
                      {"Salesperson", eStaff},
                      {"Extra Info", eExtraInfo},
                  }},
            Group{"Charges",
                  Across{Form{{"Freight", eFreight}, {"Currency", eFreightCurrency}, {"Rate", eFreightCRate}},
                         Form{{"Agency", eAgency}, {"Currency", eAgencyCurrency}, {"Rate", eAgencyCRate}}}},
        });
        for (LineEditor* box : std::initializer_list<LineEditor*>{&eFreight, &eAgency, &eFreightCurrency,
                                                                  &eAgencyCurrency, &eFreightCRate, &eAgencyCRate})
            box->SetWidth(10);
        Across top{pHeader};
        top.Add(Group{"Duty", gDuty}, 1);
        Arrange(Stack{top, gLines}, {&bAdd, &bDelete, &bPrint, &bFinalise});
        RememberLayout(gLines);
        SetFirstFocus(eShipNo);
        SetPreferredSize(1280, 640);
    }

private:
    // Zero means that the container has never been saved. CheckHeader gives the number during the
    // first post, and the methods that need a stored container test for zero first.
    int CogNo() const { return tRecord.Get(Cog.CogNo); }
    bool Completed() const { return tRecord.Get(Cog.Status) == kContainerCompleted; }

    // Runs before each post of the header. The number is taken last, after the required fields
    // have been checked, and only while the record has none, so saving again keeps the number it
    // was first given.
    void CheckHeader() {
        RequireField(tRecord[Cog.CogDate], "A COG date must be entered.");
        if (company_.Setting(System.StaffCompulsory))
            RequireField(tRecord[Cog.StaffId], "A sales person must be entered.");
        if (CogNo() == 0)
            tRecord.Set(Cog.CogNo, GetNextCogNo(company_));
    }

    // A completed container can only be looked at and printed.
    void ShowState() {
        const bool completed = Completed();
        pHeader.setEnabled(!completed);
        // The right to the purchase lines window is tested again here, because otherwise coming to
        // an open container would enable the button for a user without it.
        bAdd.setEnabled(!completed && office_.Has(Windows::ContainerPurchaseLines.name));
        bDelete.setEnabled(!completed);
        // This asks for the open status itself, not merely for a status other than completed, so a
        // container in some further state could be edited but not finalised.
        bFinalise.setEnabled(tRecord.Get(Cog.Status) == kContainerOpen);
        // Even an open container takes no new rows by typing: lines come in through AddLines,
        // which also brings the duty rows up to date.
        for (Grid* grid : {&gLines, &gDuty})
            completed ? grid->SetEditable(false) : grid->SetEditable(Grid::Editing{.appending = false});
    }

    // The header ------------------------------------------------------------------------------------------------------

    void ConnectCharges() {
        for (LineEditor* charge :
             std::initializer_list<LineEditor*>{&eFreight, &eAgency, &eFreightCRate, &eAgencyCRate})
            charge->UserChanged += [this] { Respread(); };
        const auto takeRate = [this](ListLookup& currency, const TableColumn<double>& rate) {
            // The box and the column are captured by reference and used long after takeRate has
            // returned, so both must live as long as the dialog. Pass a member and a schema
            // column, not a temporary.
            currency.UserChanged += [this, &currency, &rate] {
                // The rate goes into the record before Respread, which reads the charges from
                // there. If the currency has no code, the rate stays as it was and the costs are
                // spread all the same.
                if (const Records code = company_.Find(Codes, {currency.AsInteger()}))
                    tRecord.Set(rate, code.Get(Codes.Amount));
                Respread();
            };
        };
        takeRate(eFreightCurrency, Cog.FreightCRate);
        takeRate(eAgencyCurrency, Cog.AgencyCRate);
    }

    // Spreads the charges as the header shows them, saved or not.
    void Respread() {
        // A container without a number has nothing stored to spread over, and a completed one must
        // keep the costs it was finalised with.
        if (CogNo() == 0 || Completed())
            return;
        SpreadContainerCosts(company_, CogNo(), ChargesOf(tRecord));
        // The spread works through the company and not through this dataset, so the grid shows the
        // new figures only after a refresh.
        tLines.Refresh();
    }

    // The header must be saved before lines can be added or the container finalised.
    void SaveHeader() {
        CommitEditor();
        if (tRecord.Editing())
            tRecord.Post();
    }

    // The lines -------------------------------------------------------------------------------------------------------

    void SetUpLines() {
        AddContainerLineColumns(gLines);
        GridColumn& currency = *gLines.FindColumn("CurrencyId");
        currency.SetLookup(office_.List(CurrencyList()));
        // Choosing a currency on a line copies that currency's present rate into the line, where
        // it can still be typed over. Later changes to the code's rate do not reach the line by
        // this path.
        currency.UserChanged += [this] {
            if (const Records code = company_.Find(Codes, {tLines.Get(CogDetail.CurrencyId)}))
                tLines.Set(CogDetail.ExchangeRate, code.Get(Codes.Amount));
        };
        // Printing takes the visible columns of this grid, so while this one is hidden it is left
        // off the print too.
        gLines.FindColumn("OnCostsManufacturer")->Hide();
        gLines.SetRowsShown(10);

        // Remembers the currency as the edit begins, for BeforePost to compare with. By the time
        // of the post the field holds only the new value.
        tLines.AfterEdit += [this] { currencyBefore_ = tLines.Get(CogDetail.CurrencyId); };
        tLines.BeforePost += [this] {
            const int currency = tLines.Get(CogDetail.CurrencyId);
            // Cleared first, so that nothing is carried over from an earlier save. A line going
            // from currency 0 to 3 at 0.65432 leaves {3, 0.6543} for LinesChanged, while a line
            // whose rate alone was retyped leaves it empty.
            newCurrency_.reset();
            if (currency != currencyBefore_)
                newCurrency_ = {currency, fltRound(tLines.Get(CogDetail.ExchangeRate), 4)};
        };
        tLines.AfterPost += [this] { LinesChanged(); };
    }

    void SetUpDuty() {
        AddLookupField(company_, tDuty, Manufacturer, CogManDuty.ManCodeId, Codes.Description);
        gDuty.SetTools({.sorting = false});
        gDuty.Add(Manufacturer, "Manufacturer").SetReadOnly().SetFocusable(false).SetWidth(16);
        gDuty.Add(CogManDuty.Duty, "Duty").SetFormat(kMoney).SetWidth(9);
        gDuty.Add(CogManDuty.DutyGST, "GST").SetFormat(kMoney).SetWidth(9);
        gDuty.Add(CogManDuty.SundryCosts, "Sundry").SetFormat(kMoney).SetWidth(9);
        gDuty.SetRowsShown(4);
        tDuty.AfterPost += [this] { LinesChanged(); };
    }

    // After a line or a duty row has been saved, or a line taken off. A currency given to one line goes to every line
    // that has none.
    void LinesChanged() {
        if (newCurrency_) {
            FillBlankCurrencies(company_, CogNo(), newCurrency_->first, newCurrency_->second);
            newCurrency_.reset();
        }
        Respread();
    }

    // Saves the header first, since the purchase lines are attached by container number. That
    // number is tested only after the save, which is what creates it; a new record with nothing
    // entered still has zero and gets the message.
    void AddLines() {
        SaveHeader();
        if (CogNo() == 0)
            return ErrorInfo("Please choose or create COG transaction first.");
        // Open edits are finished before the other window works on the same container, so that it
        // does not run alongside half-typed rows.
        tLines.CheckBrowseMode();
        tDuty.CheckBrowseMode();
        if (!office_.Ask(Windows::ContainerPurchaseLines, CogNo()))
            return;
        // Reached only if the purchase lines window was accepted. Both updates come before the
        // spread, so that it works on the rows as they now stand. Respread refreshes the lines but
        // not the duty rows, which is why those are refreshed separately.
        UpdateCogTransaction(company_, CogNo());
        UpdateCogManDuty(company_, CogNo());
        Respread();
        tDuty.Refresh();
    }

    void DeleteLine() {
        if (tLines.IsEmpty())
            return;
        // Drops any unsaved edit, so that the question names the stored line and the edit is not
        // posted on the way to removing it.
        tLines.Cancel();
        if (!Question("Are you sure you want to delete the chosen detail line?\r\n\r\n" +
                      tLines.Get(ContainerLines::Product) + "\r\n" + tLines.Get(ContainerLines::ProdDescription)))
            return;
        try {
            RemoveContainerLine(company_, CogNo(), tLines.Get(CogDetail.TranNo), tLines.Get(CogDetail.CogLink));
            LinesChanged();
        } catch (const std::exception&) {
            ErrorInfo("An error occured during the delete. The detail line has not been removed.");
        }
        // Outside the try block on purpose: after a failure too, both grids are read again and
        // show what is really stored.
        tLines.Refresh();
        tDuty.Refresh();
    }

    // Finalising ------------------------------------------------------------------------------------------------------

    // Puts the focus on the first line that cannot be finalised, and refuses.
    void CheckLines() {
        struct Check {
            const char* column;
            std::function<bool()> fails;
            const char* message;
        };
        // Within a line the checks run in this order and the first failure wins: a line lacking
        // both its box weight and its currency is refused for the weight. The names must match
        // columns of the grid, because FindColumn's result is used without a test.
        const Check checks[] = {
            {"QtySupp", [this] { return tLines.Get(CogDetail.QtySupp) == 0; }, "A quantity must be entered."},
            {"PcsPerBox", [this] { return tLines.Get(CogDetail.PcsPerBox) == 0; }, "Pieces per box must be entered."},
            {"KgPerBox", [this] { return tLines.Get(CogDetail.KgPerBox) == 0; },
             "Weight per box (in kg) must be entered."},
            {"OSPrice", [this] { return tLines.Get(CogDetail.OSPrice) == 0; }, "An overseas price must be entered."},
            {"CurrencyId", [this] { return tLines.Get(CogDetail.CurrencyId) == 0; }, "A currency must be chosen."},
            {"ExchangeRate", [this] { return tLines.Get(CogDetail.ExchangeRate) == 0; },
             "An exchange rate for the chosen currency must be entered."},
        };
        Bookmark failing;
        const Check* failed = nullptr;
        tLines.ForEachWhile([&] {
            for (const Check& check : checks) {
                if (check.fails()) {
                    failed = &check;
                    // The row is kept as a bookmark so that nothing depends on where the walk
                    // leaves the dataset; it is gone back to before the column refuses.
                    failing = tLines.GetBookmark();
                    return false;
                }
            }
            return true;
        });
        if (!failed)
            return;
        tLines.GotoBookmark(failing);
        gLines.FindColumn(failed->column)->Refuse(failed->message);
    }

    // The order matters: the header and both grids are saved before the lines are checked, so that
    // checks, spread and finalising all see the same stored values.
    void Finalise() {
        if (CogNo() == 0 || Completed())
            return;
        SaveHeader();
        tLines.CheckBrowseMode();
        tDuty.CheckBrowseMode();
        CheckLines();
        if (!Question("Are you sure you want to finalise COG # " + QString::number(CogNo()) + " ?"))
            return;
        // The costs are spread from what is stored, in the transaction that writes them to the items.
        bool finalised = false;
        {
            Transaction transaction(company_);
            // Called without charges, unlike in Respread, so it relies on SaveHeader having stored
            // them.
            SpreadContainerCosts(company_, CogNo());
            finalised = FinaliseCOG(company_, CogNo());
            // If FinaliseCOG returns false there is no commit, and the spread made just above is
            // not kept either.
            if (finalised)
                transaction.Commit();
        }
        // The inner block has ended the transaction before the tables are read again. When the
        // finalising did not go through, the dialog stays open on the refreshed record.
        tRecord.Refresh();
        tLines.Refresh();
        if (finalised)
            Close();
    }

    void Print() { PrintContainerLines(gLines, tLines, CogNo()); }

    // Both tables must be declared before gDuty and gLines, which are built over them: members are
    // initialised in the order of declaration.
    CompanyTable& tDuty;
    CompanyTable& tLines;
    int currencyBefore_ = 0;
    std::optional<std::pair<int, double>> newCurrency_;  // with its rate, for the lines that have none

    Panel pHeader{"pHeader"};
    Label lCogNo{"lCogNo", tRecord.FieldOf(Cog.CogNo)};
    Label lFinalised{"lFinalised", tRecord.FieldOf(Cog.FinalisedDate)};
    DateEdit eCogDate{"eCogDate", tRecord.FieldOf(Cog.CogDate)};
    DateEdit eExpected{"eExpectedDate", tRecord.FieldOf(Cog.ExpectedDate)};
    TextEdit& eContainerId = *UpperBox(Cog.ContainerId);
    TextEdit& eShipNo = *UpperBox(Cog.ShipNo);
    ListLookup eStaff{"eStaffId", office_, Lists::Staff, tRecord.FieldOf(Cog.StaffId)};
    LineEditor& eExtraInfo = *Box(Cog.ExtraInfo);
    MoneyEdit eFreight{"eFreight", tRecord.FieldOf(Cog.Freight)};
    ListLookup eFreightCurrency{"eFreightCurrencyId", office_, CurrencyList(), tRecord.FieldOf(Cog.FreightCurrencyId)};
    NumberEdit eFreightCRate{"eFreightCRate", tRecord.FieldOf(Cog.FreightCRate), kFourDecimals};
    MoneyEdit eAgency{"eAgency", tRecord.FieldOf(Cog.Agency)};
    ListLookup eAgencyCurrency{"eAgencyCurrencyId", office_, CurrencyList(), tRecord.FieldOf(Cog.AgencyCurrencyId)};
    NumberEdit eAgencyCRate{"eAgencyCRate", tRecord.FieldOf(Cog.AgencyCRate), kFourDecimals};
    Grid gDuty{"gDuty", tDuty};
    Grid gLines{"gLines", tLines};
    Button bAdd{"bAdd", "&Add", [this] { AddLines(); }};
    Button bDelete{"bDelete", "&Delete", [this] { DeleteLine(); }};
    Button bPrint{"bPrint", "&Print", [this] { Print(); }};
    Button bFinalise{"bFinalise", "&Finalise", [this] { Finalise(); }};
};

}  // namespace

// The container list opens this dialog by asking for the same window, Windows::ContainerRecord, so
// the two must go on using one name.
void RegisterContainerEditor(WindowRegistry& registry) {
    registry.Add<ContainerEditor>(Windows::ContainerRecord);
}

}  // namespace kovra
