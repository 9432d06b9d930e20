/*
 * Goes through the table of document kinds and checks that the code reading it agrees with each
 * row on names, totals, stock movements and search windows. For every state that has letters a
 * document is inserted, totalled, booked and, where the state has a search, found again through
 * that window. A second test covers document numbers, which are shared by the kinds that one
 * document can pass through.
 */
#include "kovra/procs/documents/document_kinds.h"

#include "kovra/common/pickers/pickers.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/documents/totals.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "tests/support/office/office_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;
using testing::FieldsAre;

// Each state of each kind gets a document of one line of 100 plus 10 tax, under charges that every kind's totals treat
// differently: a delivery charge of 20, a discount of 5, and adjustments of 3 and 1 of tax.
class DocumentKindsTest : public OfficeTest {
protected:
    DocumentKindsTest() { RegisterPickers(registry); }

    // Writes the header and its line straight to the tables. No stock moves here, so the
    // quantities change only when a test books the line. Numbers count up from 1001 and are not
    // reused within a test, even between kinds.
    TranKey AddDocument(const QString& letters, int accountId) {
        const TranKey key{++lastNo_, letters};
        company.Insert(Tran, {{Tran.TranNo, key.no},
                              {Tran.TranType, letters},
                              {Tran.DebCredId, accountId},
                              {Tran.DeliveryCharge, 20.0},
                              {Tran.Discount, 5.0},
                              {Tran.TotalAdj, 3.0},
                              {Tran.GstAdj, 1.0}});
        company.Insert(TranDetail, {{TranDetail.TranNo, key.no},
                                    {TranDetail.TranType, letters},
                                    {TranDetail.LineNo, 1},
                                    {TranDetail.StockId, slate},
                                    {TranDetail.Shade, "A1"},
                                    {TranDetail.DefQty, 1.0},
                                    {TranDetail.Price, 100.0},
                                    {TranDetail.PriceInc, 110.0},
                                    {TranDetail.LinePrice, 100.0},
                                    {TranDetail.LineTax, 10.0},
                                    {TranDetail.LinePriceInc, 110.0}});
        return key;
    }

    struct ShadeQtys {
        double inStock, onHold, onOrder;
    };
    // Finds the shade row afresh on each call, so that calls before and after a booking can be
    // compared.
    ShadeQtys Quantities() {
        const Records shade = company.Find(Shades, {slate, "A1"});
        return {shade.Get(Shades.InStock), shade.Get(Shades.OnHold), shade.Get(Shades.OnOrder)};
    }

    const int slate = AddItem(company, {.description = "Slate", .shades = {{"A1", 100}}});
    const int acme = AddCustomer(company, "Acme");
    const int quarry = AddSupplier(company, "Quarry");
    int lastNo_ = 1000;
};

// Sub total, tax and total, with the tax rates of the basic company: 10 per cent on every charge.
DocumentTotals Expected(Charges charges) {
    switch (charges) {
        case Charges::Discount: return {.subTotal = 100, .taxTotal = 10.5, .tranTotal = 108.5};
        case Charges::Handling: return {.subTotal = 100, .taxTotal = 8, .tranTotal = 88};
        default: return {.subTotal = 100, .taxTotal = 11.5, .tranTotal = 126.5};
    }
}

TEST_F(DocumentKindsTest, TotalsBookingAndSearchesFollowEachKindsRow) {
    QStringList seen;
    for (const DocumentKind* kind : DocumentKinds()) {
        const int account = kind->side == &kSuppliers ? quarry : acme;
        for (const KindState* state : {&kind->live, &kind->final, &kind->deleted}) {
            // A kind need not have all three states, and one it lacks has null letters.
            if (!state->letters)
                continue;
            const QString letters = state->letters;
            SCOPED_TRACE(letters.toStdString());
            // Letters must belong to one state of one kind, since FindKind has nothing else to go
            // by.
            EXPECT_FALSE(seen.contains(letters));
            seen.append(letters);
            EXPECT_EQ(FindKind(letters), kind);
            EXPECT_EQ(ExpandedType(letters), state->name ? state->name : "Unknown Type");

            const TranKey document = AddDocument(letters, account);
            const Records header = company.Find(Tran, document);
            const DocumentTotals expected = Expected(kind->charges);
            EXPECT_THAT(TotalsOf(company, header),
                        FieldsAre(expected.subTotal, expected.taxTotal, 0, expected.tranTotal));

            const ShadeQtys before = Quantities();
            // Books 2 although the line itself says 1, so the quantity passed in is the one that
            // must count.
            BookLine(company, company.Find(TranDetail, {document.no, letters, 1}), 2);
            const ShadeQtys after = Quantities();
            // Only a live document moves stock. A reservation shifts 2 from in stock to on hold,
            // and an order adds 2 to on order. The checks compare differences because the same
            // shade is booked again and again over the loop.
            const LineBooking booking = state == &kind->live ? kind->booking : LineBooking::Nothing;
            EXPECT_EQ(after.inStock - before.inStock, booking == LineBooking::Reservation ? -2 : 0);
            EXPECT_EQ(after.onHold - before.onHold, booking == LineBooking::Reservation ? 2 : 0);
            EXPECT_EQ(after.onOrder - before.onOrder, booking == LineBooking::Order ? 2 : 0);

            if (!state->search)
                continue;
            std::optional<TranKey> found;
            // Every document made so far has letters of its own, so a search limited to these
            // letters lists exactly one number. The column that holds it is named by the state.
            // Enter then accepts the row, which fills the key declared above.
            Ask(kind->side == &kSuppliers ? Windows::SupplierDocumentSearch : Windows::DocumentSearch, {letters},
                found);
            EXPECT_EQ(user.Title(), state->search);
            EXPECT_THAT(user.Cells("gList", state->number), ElementsAre(QString::number(document.no)));
            user.Keys("\n");
            EXPECT_EQ(found, document);
        }
    }
}

TEST_F(DocumentKindsTest, ADocumentsNumberIsTakenByAnyKindItPassesThrough) {
    using namespace TranKind;
    // The same list comes back whichever stage is asked about, and letters that belong to no kind
    // give a list of just themselves.
    EXPECT_THAT(LifeOf(Estimate), ElementsAre(Estimate, DeletedEstimate, Order, Invoice, DeletedOrder));
    EXPECT_THAT(LifeOf(Invoice), ElementsAre(Estimate, DeletedEstimate, Order, Invoice, DeletedOrder));
    EXPECT_THAT(LifeOf(PortalOrder), ElementsAre(PortalOrder, DeletedPortalOrder));
    EXPECT_THAT(LifeOf(FinalCustomerCredit), ElementsAre(CustomerCredit, FinalCustomerCredit, DeletedCustomerCredit));
    EXPECT_THAT(LifeOf("XYZ"), ElementsAre("XYZ"));

    const TranKey estimate = AddDocument(Estimate, acme);
    // An estimate can become an order under its own number, so that number is taken for orders
    // too. A purchase order is not on that path and may use the same number.
    EXPECT_TRUE(NumberIsTaken(company, {estimate.no, Order}));
    EXPECT_FALSE(NumberIsTaken(company, {estimate.no, PurchaseOrder}));
}

}  // namespace
}  // namespace kovra
