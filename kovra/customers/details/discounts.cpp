// A customer's discounts and special prices, by stock item or by manufacturer and item type, and the early payment
// discount.

#include <QScopeGuard>

#include "kovra/common/accounts/enquiry_print.h"
#include "kovra/common/appearance.h"
#include "kovra/common/kovra_window.h"
#include "kovra/customers/details/details.h"
#include "kovra/customers/records/records.h"
#include "kovra/posting/accounts/customer_discounts.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/item_tax.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/units.h"
#include "kovra/procs/tax.h"
#include "platform/report/builders/list_design.h"

namespace kovra {
namespace {

// Names of fields worked out for display. The report's columns find Manufacturer, ItemType and
// Product by these same strings, so a name changed here must change there too.
constexpr Column<QString> StockSize{"StockSize"};
constexpr Column<QString> Manufacturer{"Manufacturer"};
constexpr Column<QString> ItemType{"ItemType"};
constexpr Column<QString> Product{"Product"};

report::Design DiscountsDesign() {
    using namespace report;
    return ListDesign({
        .title = "Debtor Discounts Report",
        .subtitle = "[Customer.Company]",
        .dataset = "Discounts",
        .columns = {TextColumn("Manufacturer", "Manufacturer", 34), TextColumn("Stock Type", "ItemType", 30),
                    TextColumn("Product", "Product"), TextColumn("Discount", "Discount", 20).Formatted("0.00 %"),
                    MoneyColumn("Price (ex)", "Price"), MoneyColumn("Price (inc)", "PriceInc")},
        .totalLabel = {},
    });
}

class Discounts : public KovraWindow {
public:
    // The order matters: tDisc hangs on tCustomer, so it is made second and follows the range set
    // on it. The fields come before the grid columns that show them, the change handlers before
    // StartRowsOnEntry can append a first row, and the datasets before the stored report design is
    // loaded.
    Discounts(Office& office, int debtorId)
        : KovraWindow(office, Windows::CustomerDiscounts.name, "Customer Discounts"),
          tCustomer(Table(Debtors)),
          tDisc(DetailTable(DebtorDisc.iMan, tCustomer, Debtors.DebtorId)),
          print_(company_, "Debtor Discounts Report", DiscountsDesign()) {
        tCustomer.SetRange({debtorId});
        AddFields();
        AddColumns();
        HandleChanges();
        StartRowsOnEntry(gDisc, tDisc);
        print_.AddDataset("Discounts", tDisc);
        print_.AddDataset("Customer", tCustomer);
        print_.LoadStoredDesign();
        BeforeClose += [this] { SaveOnClosing(); };
        bCopy.SetHint("Copy discounts from another customer");
        Arrange();
    }

private:
    // A StockId of 0 marks a row for a manufacturer or item type rather than for one item.
    bool HasItem() const { return tDisc.Get(DebtorDisc.StockId) != 0; }
    double Rate() { return ItemTax(company_, tDisc.Get(DebtorDisc.StockId)); }

    void AddFields() {
        AddLookupField(company_, tDisc, Manufacturer, DebtorDisc.ManCodeId, Codes.Description);
        AddLookupField(company_, tDisc, ItemType, DebtorDisc.TypeCodeId, Codes.Description);
        AddLookupField(company_, tDisc, Product, DebtorDisc.StockId, Stock.Description);
        // Rows without an item show an empty size, and no stock lookup is made for them.
        tDisc.AddCalculated(StockSize, [this] {
            return HasItem() ? ProductSizeFromStock(company_, tDisc.Get(DebtorDisc.StockId)) : "";
        });
    }

    void AddColumns() {
        gDisc.Add(DebtorDisc.ManCodeId, "Manufacturer").SetLookup(office_.List(Lists::Manufacturers)).SetWidth(20);
        gDisc.Add(DebtorDisc.TypeCodeId, "Type").SetLookup(office_.List(Lists::ItemTypes)).SetWidth(16);
        gDisc.Add(DebtorDisc.StockId, "Stock Item")
            .SetLookup(office_.List(Lists::StockItems))
            .SetButton([this] { ChooseItem(); })
            .SetWidth(26)
            .SetGrows();
        gDisc.Add(StockSize, "Stock Size").SetReadOnly().SetFocusable(false).SetWidth(12);
        gDisc.Add(DebtorDisc.Discount, "Discount").SetFormat("#,##0.00 %").SetWidth(10);
        // The company's GST setting decides which of the two prices is shown and typed. The hidden
        // one is still kept in step by HandleChanges.
        const bool inc = IncludeGST(company_);
        GridColumn& price =
            inc ? gDisc.Add(DebtorDisc.PriceInc, "Price (Inc)") : gDisc.Add(DebtorDisc.Price, "Price (Ex)");
        // In a row without an item the price cell can't be entered and is drawn as such, since a
        // price there would be cleared again.
        price.SetWidth(12).SetFocusableWhen([this] { return HasItem(); }).SetStyle([this] {
            return HasItem() ? CellStyle{} : cxsNonFocusing;
        });
        gDisc.SetEditable({.inserting = true, .deleting = true});
    }

    // Each change clears what it takes the place of; the guard keeps the fields set here from doing the same.
    void HandleChanges() {
        // A row holds either a discount or a price. Typing a discount of 5 sets both prices to 0;
        // typing a Price of 100 sets Discount to 0 and PriceInc to WithTax(100, rate); typing
        // PriceInc works back to Price in the same way.
        tDisc.OnDataChange += [this](const Field* field) {
            // Notices without a field, those raised by the handler's own settings and those
            // outside an edit are passed over.
            if (!field || !allowChange_ || !tDisc.Editing())
                return;
            allowChange_ = false;
            // The scope guard lifts the block however the handler ends, so an exception from a Set
            // can't leave later changes ignored.
            const QScopeGuard again([this] { allowChange_ = true; });
            const double rate = Rate();
            if (field == &tDisc.FieldOf(DebtorDisc.Discount)) {
                tDisc.Set(DebtorDisc.Price, 0.0);
                tDisc.Set(DebtorDisc.PriceInc, 0.0);
            } else if (field == &tDisc.FieldOf(DebtorDisc.Price)) {
                const double price = tDisc.Get(DebtorDisc.Price);
                tDisc.Set(DebtorDisc.Discount, 0.0);
                tDisc.Set(DebtorDisc.PriceInc, WithTax(price, rate));
            } else if (field == &tDisc.FieldOf(DebtorDisc.PriceInc)) {
                tDisc.Set(DebtorDisc.Discount, 0.0);
                tDisc.Set(DebtorDisc.Price, WithoutTax(tDisc.Get(DebtorDisc.PriceInc), rate));
            }
        };
        // An item can be removed after its price was typed, so the price is checked again when the
        // user changes column, leaves the row or posts it.
        gDisc.FocusedColumnChanged += [this] { ClearPricesOfGroups(); };
        tDisc.BeforeScroll += [this] { ClearPricesOfGroups(); };
        tDisc.BeforePost += [this] {
            ClearPricesOfGroups();
            // This also clears the price of a row that has an item, which ClearPricesOfGroups
            // leaves alone.
            if (tDisc.Get(DebtorDisc.ManCodeId) == -1 || tDisc.Get(DebtorDisc.TypeCodeId) == -1)
                ClearPrices();
            // The type is worked out last, from the values about to be saved: a discount of 5
            // gives "D", while a discount of 0 gives "P", whether or not there is a price.
            tDisc.Set(DebtorDisc.DebDiscType, tDisc.Get(DebtorDisc.Discount) != 0 ? "D" : "P");
        };
    }

    void ClearPrices() {
        // With both prices at 0 already, the row is left untouched.
        if (tDisc.Get(DebtorDisc.Price) == 0 && tDisc.Get(DebtorDisc.PriceInc) == 0)
            return;
        // Without the flag, setting Price to 0 would run the Price branch of the change handler
        // and clear the discount as well.
        allowChange_ = false;
        tDisc.Set(DebtorDisc.Price, 0.0);
        tDisc.Set(DebtorDisc.PriceInc, 0.0);
        allowChange_ = true;
    }

    // A price is only for an item.
    void ClearPricesOfGroups() {
        // The Editing test comes first because scrolling and column changes also happen in rows
        // that are only being looked at.
        if (tDisc.Editing() && !HasItem())
            ClearPrices();
    }

    void ChooseItem() {
        // The row's manufacturer narrows the search, so it is read before the fields below are
        // reset. Leaving the search without a choice changes nothing.
        const auto found =
            office_.Ask(Windows::StockSearch, {.textItems = false, .manCodeId = tDisc.Get(DebtorDisc.ManCodeId)});
        if (!found)
            return;
        tDisc.Edit();
        tDisc.Set(DebtorDisc.StockId, found->stockId);
        // A row is for one item or for a group, so choosing an item takes the manufacturer and
        // type away.
        tDisc.Set(DebtorDisc.ManCodeId, 0);
        tDisc.Set(DebtorDisc.TypeCodeId, 0);
    }

    void Arrange() {
        Across body{};
        body.Add(gDisc, 1);
        body.Add(Stack{Group{"Early Payment", Form{{"&Discount Value (%)", eDiscAmt}}}, Stretch});
        Stack{Heading("Customer : " + tCustomer.Get(Debtors.Company)), body,
              Buttons{bCopy, print_.bPrint, Stretch, CloseButton()}}
            .AttachTo(this);
        SetPreferredSize(1000, 460);
    }

    // Two records can be open at once: a discount row and the customer, whose early payment
    // discount is edited beside the grid. If the customer can't be posted, that change is
    // cancelled and the exception goes no further; one from the discount row is not caught here.
    void SaveOnClosing() {
        tDisc.CheckBrowseMode();
        if (!tCustomer.Editing())
            return;
        try {
            tCustomer.Post();
        } catch (const std::exception&) {
            tCustomer.Cancel();
        }
    }

    // Works on the saved rows of both customers, so the row being edited is settled first. Any
    // refusal or empty choice before CopyDebtorDiscounts leaves the discounts as they were.
    void Copy() {
        tDisc.CheckBrowseMode();
        const int debtorId = tCustomer.Get(Debtors.DebtorId);
        const QString company = tCustomer.Get(Debtors.Company);
        const bool hasRows = company_.Exists(DebtorDisc, {debtorId});
        if (!hasRows)
            Information(
                "Please note: the copy function will copy another customer's discount structure to customer \"" +
                company + "\".");
        else if (!Question("This customer already has discounts assigned. Are you sure you want to copy another "
                           "customer's discounts to this one, and remove all the current discounts?"))
            return;

        const std::optional<int> from = office_.Ask(Windows::CustomerSearch);
        if (!from)
            return;
        // Copying a customer to itself is refused before any question about its rows.
        if (*from == debtorId)
            return ErrorInfo("Please choose a customer other than " + company);
        const QString other = company_.Lookup(Debtors.Company, {*from});
        if (!company_.Exists(DebtorDisc, {*from}))
            return ErrorInfo("Customer \"" + other +
                             "\" does not have any discounts recorded. Please chooose another.");
        if (!Question("Copy customer " + other + "'s discounts ?"))
            return;
        // The question is put only when there are rows to keep; otherwise keep is false without
        // asking.
        const bool keep = hasRows && Question("The current customer " + company +
                                              " already has some discounts recorded. Would you like to keep these ?");
        try {
            CopyDebtorDiscounts(company_, *from, debtorId, keep);
        } catch (const std::exception&) {
            // The user gets a plain message, and the exception still goes on to the caller, so the
            // reload below is skipped.
            ErrorInfo("An error occured during the copy process.");
            throw;
        }
        // The copy is written through company_ and not through tDisc, so the grid's rows have to
        // be read again.
        Reload(tDisc);
    }

    CompanyTable& tCustomer;
    CompanyTable& tDisc;
    EnquiryPrint print_;
    bool allowChange_ = true;
    Grid gDisc{"gDisc", tDisc};
    NumberEdit eDiscAmt{"eDiscAmt", tCustomer[Debtors.DiscAmt], ",0.00;-,0.00"};
    Button bCopy{"bCopy", "C&opy", [this] { Copy(); }};
};

}  // namespace

// The window lives for the length of ShowModal. Nothing{} is returned however it was closed, as
// there is no choice to hand back.
void RegisterCustomerDiscounts(WindowRegistry& registry) {
    registry.Add(Windows::CustomerDiscounts, [](Office& office, int debtorId) -> std::optional<Nothing> {
        Discounts(office, debtorId).ShowModal();
        return Nothing{};
    });
}

}  // namespace kovra
