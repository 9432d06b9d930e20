/*
 * Runs a wizard that corrects stock by what chosen customer orders hold. Its pages gather a
 * direction, the manufacturers to leave out and the orders to take in, and the button on the last
 * page passes all three to AdjustCountForOrders in one call. Ticks are kept in two sets in memory,
 * not in the tables behind the grids, so ticking a row writes nothing. A page's check holds the
 * user there by throwing Abort, and cancelling empties the choices through Restart.
 */
#include <set>

#include "kovra/posting/stock/stock_counts.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/stock/counts/counts.h"
#include "kovra/stock/tools/tools.h"
#include "platform/core/format.h"

namespace kovra {
namespace {

constexpr Column<QString> CustomerName{"Customer"};
constexpr Column<QString> ClientName{"Client"};

// After a stock take: adds back, or takes off, what the chosen orders hold, where the counters treated the stock held
// for them unlike the rest.
class OrderAdjustmentWizard : public StockWizard {
public:
    explicit OrderAdjustmentWizard(Office& office)
        : StockWizard(office, Windows::CountOrderAdjustment.name, "Stock Take Order Adjustment") {
        rgAdjType.Item(0).setObjectName("rb1");
        rgAdjType.Item(1).setObjectName("rb2");
        // An empty value leaves no option selected, which the check on the Adjustment page sees as
        // an index below 0.
        rgAdjType.SetValue(Value());
        wizard.AddPage(
            {.title = "Stock Take Order Adjustment"},
            Stack{Paragraph("When some orders held for customers had been taken off the shelves before the "
                            "stock take and others had not, the count of their shades is out by what those "
                            "orders hold. This corrects it with a stock adjustment for each of their lines."),
                  Stretch});
        wizard.AddPage({.title = "Adjustment",
                        .check =
                            [this] {
                                // Process takes any index but 0 as taking off, so an unmade choice
                                // (-1) would count as the second option if it got past this page.
                                if (rgAdjType.Index() < 0)
                                    Stop("Please choose an option.");
                            }},
                       Stack{rgAdjType, Stretch});
        AddMakersPage();
        AddOrdersPage();
        wizard.AddPage(
            {.title = "Finalise Order Adjustments"},
            Stack{Buttons{bProcess, Stretch}, pb,
                  Form{{"Order No.", lOrderNo, "Order Date", lOrderDate}, {"Customer", lCustomer, "Client", lClient}},
                  Stretch});
        SetPreferredSize(900, 520);
        Arrange([this] {
            // Answering No throws, so Restart is not reached and the choices made so far stay.
            if (!Question("Cancel this stock take adjustment ?"))
                throw Abort();
            Restart();
        });
    }

private:
    // Shows the message and then throws, so a check needs no return value to refuse. Abort is
    // thrown without a text because the user has already been told.
    static void Stop(const QString& message) {
        Information(message);
        throw Abort();
    }

    void AddMakersPage() {
        tMakers.SetRange({CodeKind::Manufacturer});
        // The tick is no field of the table: the first function reads it from excluded_ for the
        // row in hand, and the second changes that set through Turn.
        gMan.AddTick(
            "cExclude", "Exclude", [this] { return excluded_.contains(tMakers.Get(Codes.CodeId)); },
            [this](bool tick) { Turn(excluded_, tMakers.Get(Codes.CodeId), tick); });
        gMan.Add(Codes.Description).SetGrows();
        gMan.SetTools({.sorting = false});
        wizard.AddPage({.title = "Manufacturer Exclusion"},
                       Stack{Paragraph("Choose any manufacturers you would like to exclude from any updating."), gMan});
    }

    void AddOrdersPage() {
        // The two names are added as lookup fields before the table is opened, and the grid below
        // then shows them like stored columns.
        AddLookupField(company_, tOrders, CustomerName, Tran.DebCredId, Debtors.Company);
        AddLookupField(company_, tOrders, ClientName, Tran.ClientId, Clients.Company);
        tOrders.Open();
        tOrders.SetRange({TranKind::Order});
        gOrders.AddTick(
            "cInclude", "Include", [this] { return chosen_.contains(tOrders.Get(Tran.TranNo)); },
            [this](bool tick) { Turn(chosen_, tOrders.Get(Tran.TranNo), tick); });
        gOrders.Add(Tran.TranNo, "Order No.");
        gOrders.Add(CustomerName, "Customer").SetGrows();
        gOrders.Add(ClientName, "Client").SetWidth(20);
        gOrders.Add(Tran.TranDate, "Order Date");
        gOrders.SetTools({.sorting = false});
        wizard.AddPage({.title = "Order List",
                        .check =
                            [this] {
                                // Process does not test for an empty choice itself, so this check
                                // is what ensures that it has at least one order.
                                if (chosen_.empty())
                                    Stop("Please choose at least one order.");
                            }},
                       Stack{Paragraph("Choose any orders you would like to include in the processing."), gOrders});
    }

    // Ticking an id that is already in the set, or clearing one that is not, changes nothing, so a
    // repeated call does no harm.
    static void Turn(std::set<int>& ticked, int id, bool tick) {
        if (tick)
            ticked.insert(id);
        else
            ticked.erase(id);
    }

    void Restart() {
        rgAdjType.SetValue(Value());  // no direction until one is chosen
        excluded_.clear();
        chosen_.clear();
        // The grids read their ticks from the sets, so they are refreshed after both have been
        // emptied.
        gMan.Refresh();
        gOrders.Refresh();
    }

    void Process() {
        if (!Question("Process the chosen orders ?"))
            return;
        const WaitCursor wait;
        // The first option (index 0) gives 1 and adds back; the second (index 1) gives -1 and
        // takes off.
        const int sign = rgAdjType.Index() == 0 ? 1 : -1;
        pb.Start(static_cast<int>(chosen_.size()));
        // Both sets are handed over as lists of ids, ascending and without duplicates. The
        // callback shows the order it is given and moves the bar once at least one is done, so a
        // call with 0 done shows an order without a step.
        AdjustCountForOrders(company_, {chosen_.begin(), chosen_.end()}, sign, {excluded_.begin(), excluded_.end()},
                             [this](int done, int order) {
                                 if (done > 0)
                                     pb.Step();
                                 ShowOrder(order);
                             });
        pb.Reset();
        // Order 0 stands for none here and blanks the four labels.
        ShowOrder(0);
    }

    // The order in hand, or none.
    void ShowOrder(int order) {
        // Each label tests the header for itself, so an order that is not found clears the texts
        // instead of leaving those of the order before.
        const Records header = company_.Find(Tran, {order, TranKind::Order});
        lOrderNo.SetText(header ? QString::number(order) : QString());
        lOrderDate.SetText(header ? DateToStr(header.Get(Tran.TranDate)) : QString());
        lCustomer.SetText(header ? company_.Lookup(Debtors.Company, {header.Get(Tran.DebCredId)}) : QString());
        lClient.SetText(header ? company_.Lookup(Clients.Company, {header.Get(Tran.ClientId)}) : QString());
    }

    // Both tables are declared above the grids that take their addresses, and must be initialised
    // first.
    CompanyTable& tMakers = Table(Codes.iTypeDesc);
    CompanyTable tOrders{company_, Tran.iTranType};
    RadioGroup rgAdjType{"rgAdjType",
                         "",
                         {"The count took all held orders to be on the shelves, but some had been removed: add "
                          "their quantities back",
                          "The count took all held orders to be removed, but some were still on the shelves: take "
                          "their quantities off"}};
    Grid gMan{"lbMan", &tMakers};
    Grid gOrders{"lbOrders", &tOrders};
    Button bProcess{"bProcess", "Process Orders", [this] { Process(); }};
    ProgressBar pb{"pb"};
    Label lOrderNo{"lOrderNo"};
    Label lOrderDate{"lOrderDate"};
    Label lCustomer{"lCustomer"};
    Label lClient{"lClient"};
    // Ids of the ticked manufacturers (CodeId) and, below, the numbers of the ticked orders
    // (TranNo). They last until Restart or until the window goes.
    std::set<int> excluded_;
    std::set<int> chosen_;
};

}  // namespace

void RegisterOrderAdjustment(WindowRegistry& registry) {
    registry.Add<OrderAdjustmentWizard>(Windows::CountOrderAdjustment);
}

}  // namespace kovra
