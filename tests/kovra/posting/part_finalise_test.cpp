// Finalising part of an order, on a disk that fails.

#include <filesystem>
#include <map>

#include "kovra/posting/finalise_in_part.h"
#include "tests/support/company/company_fixture.h"
#include "tests/support/engine/faulty_file_system.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;

struct WithFaults {
    FaultyFileSystem faults;
};

class PartFinaliseOnAFailingDisk : protected WithFaults, public CompanyTest {
protected:
    // The tables, with neither the locks nor the sessions' journals.
    std::map<std::string, std::string> Tables() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(companyFolder.toStdString())) {
            const auto extension = entry.path().extension();
            if (entry.is_regular_file() && extension != ".lck" && extension != ".jnl")
                files[entry.path().filename()] = ReadFile(entry.path());
        }
        return files;
    }
};

TEST_F(PartFinaliseOnAFailingDisk, TheInvoiceTheBackOrderAndTheDepositsGoTogetherOrNotAtAll) {
    const int slate = AddItem(company, {.description = "Slate", .shades = {{"A1", 5000}}});
    const int acme = AddCustomer(company, "Acme");
    int nth = 1;
    for (;; ++nth) {
        SCOPED_TRACE(nth);
        const TranKey order = AddOrder(company, acme, {{slate, 10}, {slate, 4}});
        TakeDeposit(company, order, 700);
        company.Find(TranDetail, {order.no, order.type, 1}).Update({{TranDetail.QtySupp, 6}});
        const auto finalise = [&] { return FinaliseOrderInPart(company, order.no, DebtorSystemDate(company, false)); };
        const auto before = Tables();

        faults.FailCall(FaultyFileSystem::kWrite | FaultyFileSystem::kFlush, nth);
        bool reported = false;
        try {
            finalise();
        } catch (const std::exception&) {
            reported = true;
        }
        faults.Disarm();
        ASSERT_EQ(reported, faults.Failed());
        if (!reported)
            break;
        // Said once, though the finalisation of the invoice joins this one.
        EXPECT_THAT(prompts.TakeMessages(), ElementsAre(FinalisationReversed("order")));
        ASSERT_TRUE(Tables() == before);

        const std::optional<PartFinalisation> done = finalise();
        ASSERT_TRUE(done && done->backOrder);
        EXPECT_EQ(company.Lookup(Tran.ChildTran, done->invoice), done->backOrder->no);
        EXPECT_FALSE(finalise());
        prompts.TakeMessages();
    }
    EXPECT_GT(nth, 20) << "It writes and syncs more than that";
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace kovra
