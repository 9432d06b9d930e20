// Finalising part of an order, on a disk that fails.

#include <map>

#include "kovra/posting/finalising/finalise_in_part.h"
#include "tests/support/company/failing_disk.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;

using PartFinaliseOnAFailingDisk = CompanyOnAFailingDisk;

// A round finalises 6 of the 10 metres on the first line, first with a failing write and then
// again in full. Neither the invoice, the back order nor the shift of the deposit may outlast the
// failure.
TEST_F(PartFinaliseOnAFailingDisk, TheInvoiceTheBackOrderAndTheDepositsGoTogetherOrNotAtAll) {
    const int slate = AddItem(company, {.description = "Slate", .shades = {{"A1", 5000}}});
    const int acme = AddCustomer(company, "Acme");
    TranKey order;
    std::map<std::string, std::string> before;
    const auto finalise = [&] { return FinaliseOrderInPart(company, order.no, DebtorSystemDate(company, false)); };
    const int nth = FailEachWriteInTurn(
        faults,
        [&] {
            order = AddOrder(company, acme, {{slate, 10}, {slate, 4}});
            // The order comes to 14 × 50 plus 10% tax, 770. The 4 metres held back are 220 of it,
            // so the invoice is at most 550 and cannot absorb the whole deposit.
            TakeDeposit(company, order, 700);
            company.Find(TranDetail, {order.no, order.type, 1}).Update({{TranDetail.QtySupp, 6}});
            before = Tables();
            return [&] { finalise(); };
        },
        [&] {
            // Said once, though the finalisation of the invoice joins this one.
            EXPECT_THAT(prompts.TakeMessages(), ElementsAre(FinalisationReversed("order")));
            ASSERT_TRUE(Tables() == before);

            const std::optional<Finalised> done = finalise();
            ASSERT_TRUE(done && done->next);
            // The invoice must point to its back order, and a second attempt finds no open order
            // to split again.
            EXPECT_EQ(company.Lookup(Tran.ChildTran, done->made), done->next->no);
            EXPECT_FALSE(finalise());
            prompts.TakeMessages();
        });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(nth, 20) << "It writes and syncs more than that";
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace kovra
