// The checker that the other tests trust must itself notice damage; and the sample company must pass it.

#include "tests/support/books/books_checker.h"

#include <QTemporaryDir>

#include "devtools/sample/sample_company.h"
#include "posting_fixture.h"

namespace kovra {
namespace {

using testing_support::CheckBooks;
using BooksChecker = PostingTest;

// Sets up an invoice, a payment and a finalised purchase order first, so that the sales, payment
// and purchasing tables have rows to damage. Each case then changes a single field, and the value
// it writes has to differ from what this setup left there, or the checker would have nothing to
// notice.
TEST_F(BooksChecker, NoticesEachKindOfDamage) {
    AddInvoice(company, acme, {{slate, 10}});
    ReceivePayment(company, acme, 100);
    Finalise(company, AddPurchaseOrder(company, quarry, {{slate, 5}}));
    const struct {
        const TableSchema& table;  // its last row is changed
        Change change;
        // Only a fragment of the expected message. One change can upset several checks at once, so
        // the other complaints in the report do not matter.
        const char* fault;
    } cases[] = {{StockLedger, {StockLedger.Qty, 1.0}, "its movements come to"},
                 {Shades, {Shades.InStock, 1.0}, "the ledger ends on"},
                 {Shades, {Shades.OnHold, 1.0}, "open orders reserve"},
                 {Shades, {Shades.OnOrder, 1.0}, "open purchase orders await"},
                 {ShadesLoc, {ShadesLoc.InStock, 1.0}, "the locations hold"},
                 {DebtorLedger, {DebtorLedger.Amount, 1.0}, "the amounts come to"},
                 {CreditorLedger, {CreditorLedger.Balance, 1.0}, "Supplier 1"},
                 {DebtorFin, {DebtorFin.Out60, 1.0}, "the aged total"},
                 {CreditorFin, {CreditorFin.Forward, 1.0}, "the aged total"},
                 {Allocation, {Allocation.ATranType, "LOR"}, "does not exist"},
                 {Allocation, {Allocation.TranType, "LDP"}, "does not exist"},
                 {Allocation, {Allocation.Amount, 550.0}, "not marked as fully paid"},
                 {TranDetail, {TranDetail.Price, 1.0}, "quantity and price make"},
                 {Tran, {Tran.TranTotal, 1.0}, "lines and charges make"},
                 {StockSales, {StockSales.SalesUnit, 1.0}, "SalesUnit"},
                 {DebtorSales, {DebtorSales.Sales, 1.0}, "invoices less credits make"}};
    for (const auto& [table, change, fault] : cases) {
        // Nothing commits this, so each case's damage ends with its pass through the loop and the
        // next case starts from sound books. It is declared before the row, and so outlives it.
        const Transaction uncommitted(company);
        Records row = company.All(table);
        row.Last();
        row.Update({change});
        // Runs while the transaction is still open, on the same database object that made the
        // change.
        EXPECT_THAT(CheckBooks(company).join('\n').toStdString(), testing::HasSubstr(fault));
    }
}

// Its tables as text, row by row.
QStringList RowsOf(Database& company) {
    // A row with fields 7 and abc in table T becomes "T|7|abc". The order of tables and rows is
    // kept, so two lists match only if the rows also come in the same order.
    QStringList rows;
    for (const TableSchema* table : CompanyTables()) {
        for (const Records& row : company.All(*table)) {
            QString text = table->TableName();
            for (const platform::Field* field : row.Data().Fields())
                text += '|' + field->AsString();
            rows.push_back(text);
        }
    }
    return rows;
}

// Also whether it commits a batch a day or a month at a time.
TEST(SampleCompany, HasTradedInBalanceAndComesOutTheSameEachTime) {
    const testing_support::PrivateHome home;
    const QTemporaryDir folder;
    QStringList rows[2];
    for (const int n : {0, 1}) {
        // A file for each run, "0" and "1", so the second company takes nothing from the first.
        const QString path = folder.filePath(QString::number(n));
        CreateSampleCompany(path, {.invoices = 60,
                                   .items = 12,
                                   .customers = 6,
                                   .lastDay = Date(2024, 3, 15),
                                   .ordersOfABatch = n == 0 ? 1 : 1'000});
        Database sample({path});
        EXPECT_TRUE(testing_support::BooksAreInOrder(sample));
        EXPECT_EQ(sample.Range(Tran.iTranType, {TranKind::Invoice}).Count(), 60);
        // March, from the lastDay given above.
        EXPECT_EQ(sample.Setting(System.CurrMonth), 3);
        for (const char* kind : {"LES", "LOR", "FDC", "FDP", "FPO", "FCP"})
            EXPECT_TRUE(sample.Exists(Tran.iTranType, {kind})) << kind;
        rows[n] = RowsOf(sample);
    }
    // Two empty lists would be equal too, so this makes sure that the comparison below has
    // something to compare.
    EXPECT_GT(rows[0].size(), 1'000);
    EXPECT_EQ(rows[0], rows[1]);
}

}  // namespace
}  // namespace kovra
