// The archive tools of customers, suppliers, clients and stock items: rows are proposed, ticked in the grid and then
// marked for archiving, so each is a window of its own rather than an enquiry.

#include <set>

#include "engine/base/scope_exit.h"
#include "kovra/common/kovra_window.h"
#include "kovra/procs/accounts/account_side.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/in_use.h"
#include "kovra/procs/stock/units.h"
#include "kovra/shell/upkeep/upkeep.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// Fields that AddFields attaches to the table as lookups or sums. The column lists of
// kArchiveTools name them by text, so each name here must stay equal to the field given there,
// such as "OnHold" for HeldBack.
constexpr Column<QString> BranchName{"Branch"};
constexpr Column<QString> StockGroup{"StockGroup"};
constexpr Column<QString> Size{"Size"};
constexpr Column<double> Available{"Available"};
constexpr Column<double> HeldBack{"OnHold"};
constexpr Column<double> Ordered{"OnOrder"};
constexpr Column<double> TotalStock{"TotalStock"};
constexpr char kQuantity[] = "###,##0.00";

struct ToolColumn {
    QString field;
    QString caption;
    bool hidden = false;
    // Tested by its first character when the grid is built, so "no format" is an empty string and
    // must not be a null pointer.
    const char* format = "";
};

// One tool of the four: which table it marks, what it shows, and how a row is proposed.
struct ArchiveToolDef {
    const char* window;
    const char* caption;
    const char* noun;  // in the question of Apply
    // Sets the order of the rows in the grid. Apply goes through its Table() instead, to find a
    // row by id alone.
    const TableIndex& order;
    const Column<int>& id;
    // The flag that Apply sets. The tool itself moves or deletes no row.
    const Column<bool>& archive;
    // Decides for one id and the chosen date whether Start ticks the row. The user can still
    // change the tick before Apply.
    std::function<bool(Company&, int id, Date unusedSince)> proposal;
    std::vector<ToolColumn> columns;
    // Adds the sums over the shades and the menu for choosing columns. Without it the hidden
    // quantity columns would have neither values nor a way to be shown.
    bool stockFigures = false;
};

const std::vector<ToolColumn> kPersonColumns{{"Company", "Company"}, {"Surname", "Surname"}, {"First", "First"},
                                             {"Town", "Town"},       {"Phone", "Phone"},     {"Mobile", "Mobile"}};

// Lets the lists below be put together in one expression. The first list is taken by value, so a
// temporary is extended and handed on while the shared kPersonColumns stays unchanged.
std::vector<ToolColumn> operator+(std::vector<ToolColumn> first, const std::vector<ToolColumn>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Built after kPersonColumns, which it copies from, so the two must keep this order. The customer
// list starts at begin() + 1 because it already shows Company, under the caption "Customer".
const ArchiveToolDef kArchiveTools[] = {
    {"fCustArchiveTool", "Customer Archive Tool", "customers", Debtors.iCompany, Debtors.DebtorId, Debtors.Archive,
     [](Company& company, int id, Date since) { return AccountOkToArchive(company, kCustomers, id, since); },
     std::vector<ToolColumn>{{"DebtorId", "Id"}, {"Company", "Customer"}} +
         std::vector<ToolColumn>{kPersonColumns.begin() + 1, kPersonColumns.end()} +
         std::vector<ToolColumn>{{"Branch", "Branch"}, {"DateCreated", "Created", true}}},
    {"fSuppArchiveTool", "Supplier Archive Tool", "suppliers", Creditors, Creditors.CreditorId, Creditors.Archive,
     [](Company& company, int id, Date since) { return AccountOkToArchive(company, kSuppliers, id, since); },
     std::vector<ToolColumn>{{"CreditorId", "Supplier"}} + kPersonColumns +
         std::vector<ToolColumn>{{"DateCreated", "Created", true}}},
    {"fClientArchiveTool", "Client Archive Tool", "clients", Clients, Clients.ClientId, Clients.Archive,
     ClientOkToArchive,
     std::vector<ToolColumn>{{"ClientId", "Id"}} + kPersonColumns +
         std::vector<ToolColumn>{{"DateCreated", "Created", true}}},
    {"fStockArchiveTool",
     "Stock Archive Tool",
     "stock items",
     Stock,
     Stock.StockId,
     Stock.Archive,
     StockOkToArchive,
     {{"StockId", "Stock Id"},
      {"Description", "Description"},
      {"Size", "Size"},
      {"StockGroup", "Stock Group"},
      {"Unit", "Unit"},
      {"Available", "Available", true, kQuantity},
      {"OnHold", "On Hold", true, kQuantity},
      {"OnOrder", "On Order", true, kQuantity},
      {"TotalStock", "Total Stock", false, kQuantity}},
     true},
};

// The ticks live in proposed_ and not in the table. Start fills the set, the tick column reads and
// edits it, and Apply writes it to the archive column, so closing the window before Apply leaves
// the rows unmarked.
class ArchiveTool : public KovraWindow {
public:
    ArchiveTool(Office& office, const ArchiveToolDef& def)
        : KovraWindow(office, def.window, def.caption), def_(def), tList(Table(def.order)) {
        // Comes before the grid columns, some of which name fields that are attached here.
        AddFields();
        // Both functions go by the row the table stands on when the grid calls them. Ticks are
        // kept by id and so do not depend on the position of a row.
        gList.AddTick(
            "Archive", "Archive", [this] { return proposed_.contains(tList.Get(def_.id)); },
            [this](bool ticked) {
                const int id = tList.Get(def_.id);
                // insert and erase return different types, and the casts to void give both
                // branches a common one.
                ticked ? void(proposed_.insert(id)) : void(proposed_.erase(id));
            });
        for (const ToolColumn& column : def.columns) {
            GridColumn& shown = gList.Add(column.field, column.caption).SetFocusable(false).SetReadOnly();
            shown.SetVisible(!column.hidden);
            if (*column.format)
                shown.SetFormat(column.format);
        }
        // The chooser lets the user bring up Available, On Hold and On Order, which start hidden.
        if (def.stockFigures) {
            pmGrid.Add("pmCustomise", "Customise Columns", [this] { gList.ChooseColumns(); });
            pmGrid.PopUpOn(gList);
            RememberLayout(gList);
        }
        // There is nothing to apply until Start has gone over the rows.
        bApply.setEnabled(false);
        pb.hide();
        Stack{
            Across{pb, "Unused Since", eUnusedSince, bStart, bApply, CloseButton(), Stretch},
            gList,
        }
            .AttachTo(this);
        CloseButton().setText("&Close");
        SetFirstFocus(eUnusedSince);
        SetPreferredSize(828, 520);
    }

private:
    void AddFields() {
        // Recognises the customer tool by its id column, as its list is the one with a Branch
        // column.
        if (def_.id.Key() == Debtors.DebtorId.Key())
            AddLookupField(company_, tList, BranchName, Debtors.BranchId, Branch.Name);
        if (!def_.stockFigures)
            return;
        AddLookupField(company_, tList, StockGroup, Stock.StockCodeId, Codes.Description);
        tList.AddCalculated(Size, [this] { return ProductSize(tList); });
        // Makes the function for one calculated column: it adds the given columns over all shades
        // of the current item and rounds once at the end. With shades of 2.50 and 1.25 in stock
        // and 1.00 and 0 on hold, Available is 3.75 and TotalStock 4.75. An item without shades
        // gives 0.
        const auto sum = [this](std::vector<const Column<double>*> columns) {
            return [this, columns = std::move(columns)] {
                long double total = 0;
                for (const Records& shade : company_.Range(Shades, {tList.Get(Stock.StockId)})) {
                    for (const Column<double>* column : columns)
                        total += shade.Get(*column);
                }
                return Value(Round2(static_cast<double>(total)));
            };
        };
        tList.AddCalculated(Available, sum({&Shades.InStock}));
        tList.AddCalculated(HeldBack, sum({&Shades.OnHold}));
        tList.AddCalculated(Ordered, sum({&Shades.OnOrder}));
        // Stock on order is left out of the total.
        tList.AddCalculated(TotalStock, sum({&Shades.InStock, &Shades.OnHold}));
    }

    // Shows the progress bar over the rows while it lives.
    struct Busy {
        // Needs the table open, as the length of the bar is its record count. The bar is hidden
        // again on an exception too.
        explicit Busy(ArchiveTool& tool) : tool(tool) {
            tool.pb.show();
            tool.pb.Start(tool.tList.RecordCount());
        }
        ~Busy() { tool.pb.hide(); }
        ArchiveTool& tool;
        WaitCursor cursor;
    };

    void Start() {
        CommitEditor();
        const std::optional<Date> since = eUnusedSince.GetDate();
        if (!since)
            return Information("Please enter an 'Unused Since' date.");
        // Made after the check of the date, so the early return shows no bar and leaves Apply as
        // it was.
        const Busy busy(*this);
        // Runs however the scan ends, by an exception as well, so that the rows proposed so far
        // can be applied.
        const dovudu::ScopeExit enable([this] { bApply.setEnabled(true); });
        // A new scan starts from nothing: ticks the user set or removed by hand are lost.
        proposed_.clear();
        // Goes over the rows shown in the grid, moving the table along, which is why the id is
        // read from tList in each step.
        gList.ForEachShownRow([&] {
            pb.Step();
            const int id = tList.Get(def_.id);
            if (def_.proposal(company_, id, *since))
                proposed_.insert(id);
        });
        gList.Refresh();
    }

    void Apply() {
        if (!Question(QString("Are you sure you want to mark all checked %1 for archiving?").arg(def_.noun)))
            return;
        const Busy busy(*this);
        for (const int id : proposed_) {
            pb.Step();
            // An id whose row is no longer found is passed over, and a row that is marked already
            // is not written again.
            if (Records row = company_.Find(def_.order.Table(), {id}); row && !row.Get(def_.archive))
                row.Update({{def_.archive, true}});
        }
        Reload(tList);
    }

    // A reference into kArchiveTools, which lasts as long as the program. It and tList stand
    // before gList because members are built in this order and the grid is made from tList.
    const ArchiveToolDef& def_;
    CompanyTable& tList;
    std::set<int> proposed_;
    ProgressBar pb{"pb"};
    DateEdit eUnusedSince{"eUnusedSince"};
    Button bStart{"bStart", "&Start", [this] { Start(); }};
    Button bApply{"bApply", "&Apply", [this] { Apply(); }};
    Grid gList{"gList", tList};
    Menu pmGrid;
};

}  // namespace

void RegisterArchiveWindows(WindowRegistry& registry) {
    RegisterArchiveWizard(registry);
    // The reference caught by the factory is to the array element and not to a copy, so it still
    // holds when a window is opened long after this loop.
    for (const ArchiveToolDef& def : kArchiveTools)
        registry.AddChild(def.window, [&def](Office& office) { return std::make_unique<ArchiveTool>(office, def); });
}

}  // namespace kovra
