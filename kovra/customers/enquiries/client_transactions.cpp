// One client's sales, with what has been paid into each, and its returns.

#include "kovra/common/reports/enquiry_window.h"
#include "kovra/customers/enquiries/documents_of.h"
#include "kovra/customers/enquiries/enquiries.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/documents/tran_kinds.h"

namespace kovra {
namespace {

// These names are repeated as plain strings in the column lists below, so the compiler won't
// notice if the two differ.
constexpr Column<QString> Debtor{"Debtor"};
constexpr Column<QString> ClientName{"Client"};
constexpr Column<QString> MasterType{"MasterType"};
constexpr Column<QString> AllocatedType{"AllocatedType"};

// Both views show the same client's documents and are told apart by these conditions on the type
// alone.
const Condition kSales = Condition::In("TranType", {TranKind::Estimate, TranKind::Order, TranKind::Invoice});
const Condition kReturns = Condition::In("TranType", {TranKind::CustomerCredit, TranKind::FinalCustomerCredit});

constexpr char kMoney[] = "$,0.00;-$,0.00";

// A row without a document number opens nothing.
void OpenDocumentOf(Office& office, const Dataset& row) {
    if (const TranKey document = TranKeyOf(row); document.no != 0)
        OpenCustomerDocument(office, document);
}

// The client in the box, or none: -1, which no document has.
Values ClientOf(const FilterPanel& filters) {
    const Editor& box = filters["eClientId"];
    return {box.IsEmpty() ? -1 : box.AsInteger()};
}

// Describes the whole enquiry: the client's range of documents, split into the two views, and the
// allocations of the chosen document below them. The conditions and the money format are defined
// above it because objects in a file are initialised in order.
const EnquiryDefinition kClientTransactions{
    .window = "feClientTran",
    .caption = "Client Transactions Enquiry",
    .filters = {Filters::Lookup{"eClientId", "Client", Lists::Clients, ""}},
    .table = {Tran.iClientId, ClientOf},
    .fields =
        [](Dataset& rows, Company& company) {
            AddTranFields(company, rows, Debtors.Company);
            AddLookupField(company, rows, Debtor, Tran.DebCredId, Debtors.Company);
            AddLookupField(company, rows, ClientName, Tran.ClientId, Clients.Company);
        },
    .grid = "gSales",
    .columns = {{.field = "TranNo", .caption = "Tran No", .width = 9},
                {.field = "TranType", .caption = "Type", .width = 6},
                {.field = "Debtor", .width = 24, .shown = EnquiryColumn::Grows},
                {.field = "TranDate", .caption = "Date", .width = 11},
                {.field = Derived::Staff.Name(), .caption = "Staff", .width = 14},
                {.field = "RequiredDate", .caption = "Required", .width = 11},
                {.field = "FinalisedDate", .caption = "Finalised", .width = 11},
                {.field = "TranTotal", .caption = "Tran Total", .width = 12, .format = kMoney},
                {.field = "DeliveryCharge", .caption = "Del. Charge", .shown = EnquiryColumn::Hidden},
                {.field = "DeliveryAddress", .caption = "Delivery Address", .shown = EnquiryColumn::Hidden},
                {.field = "OrderNo", .caption = "Order No", .shown = EnquiryColumn::Hidden},
                {.field = Derived::Branch.Name(), .caption = "Branch", .shown = EnquiryColumn::Hidden},
                {.field = "JobNo", .caption = "Job No", .shown = EnquiryColumn::Hidden},
                {.field = "ExtraInfo", .caption = "Extra Info", .shown = EnquiryColumn::Hidden},
                {.field = "TaxTotal", .caption = "Tax Total", .shown = EnquiryColumn::Hidden},
                {.field = "ParentTran", .caption = "Parent Tran", .shown = EnquiryColumn::Hidden},
                {.field = "ChildTran", .caption = "Child Tran", .shown = EnquiryColumn::Hidden},
                {.field = "Client", .shown = EnquiryColumn::Hidden}},
    .views = {{"Sales", "gSales", {kSales}}, {"Returns", "gReturns", {kReturns}}},
    .detail = EnquiryDetail{
        .table = Allocation.iATranNo,
        .masterFields = FieldNames("TranNo;TranType"),
        .fields =
            [](Dataset& rows, Company&) {
                // The calculations hold a reference to the dataset they are added to, and turn the
                // stored type on each side of the allocation into its short name.
                rows.AddCalculated(MasterType, [&rows] { return ShortName(rows.Get(Allocation.TranType)); });
                rows.AddCalculated(AllocatedType, [&rows] { return ShortName(rows.Get(Allocation.ATranType)); });
            },
        .grid = "gAlloc",
        .columns = {{.field = "TranNo", .caption = "Tran No", .width = 9},
                    {.field = "MasterType", .caption = "Master Type", .width = 10},
                    {.field = "ATranNo", .caption = "Allocated Tran No", .width = 12},
                    {.field = "AllocatedType", .caption = "Allocated Type", .width = 10},
                    {.field = "Amount", .width = 12, .format = kMoney}},
        .opens =
            [](Office& office, const Dataset& row) {
                // The allocations are found by the document they were made to, so the row's own
                // TranNo is the other side. When that is a customer adjustment, it is not opened
                // as a document.
                if (!IsOneOf(row.Get(Allocation.TranType), {TranKind::CustomerAdjustment}))
                    OpenDocumentOf(office, row);
            },
        .splitter = "spSales",
    },
    .keepsLayout = false,
    .opens = OpenDocumentOf,
    .customise = false,
    .size = {1000, 600},
};

// One client's sales, with what has been paid into each, and its returns, under the client's address.
class ClientTransactions : public EnquiryWindow {
public:
    // The base class builds the filter form from the definition first; the address fields and the
    // client search are then added to it.
    explicit ClientTransactions(Office& office) : EnquiryWindow(office, kClientTransactions) {
        // Makes a display of one client field from its column name, such as "Address1". tClient is
        // already set when this runs, as member initialisers come before the constructor's body.
        const auto shown = [this](const char* column) { return Shown(tClient[Column<QString>{column}]); };
        FiltersForm().Add({"Address", shown("Address1"), "Town", shown("Town")});
        FiltersForm().Add({"", shown("Address2"), "Post Code", shown("PCode")});
        FiltersForm().Add({"Phone", shown("Phone"), "Surname", shown("Surname")});
        FiltersForm().Add({"", "", "First", shown("First")});
        // The cast to a reference throws if eClientId is ever defined as another kind of filter,
        // so the definition and this line must agree.
        auto& client = dynamic_cast<ListLookup&>(filters_["eClientId"]);
        client.SearchWith(Windows::ClientSearch);
        SetFirstFocus(client);
    }

    // Moves the address to the client in the box before the base class reads the documents. With
    // an empty box both look for -1, so the address and the lists are empty together.
    void Refresh() override {
        FilterRows(tClient, {Equals("ClientId", ClientOf(filters_).front().AsInteger())});
        EnquiryWindow::Refresh();
    }

private:
    // Starts on -1, so no address is shown until the first Refresh with a client.
    CompanyTable& tClient = Table(Clients, "ClientId = -1");
};

}  // namespace

void RegisterClientTransactions(WindowRegistry& registry) {
    // The name is the same as the definition's window name, and the two must be changed together.
    registry.AddChild<ClientTransactions>("feClientTran");
}

}  // namespace kovra
