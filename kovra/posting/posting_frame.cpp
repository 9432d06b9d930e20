/*
 * Runs a posting's steps in one transaction, with the windows marked busy, and leaves without a
 * commit when the steps give false or throw. PostDocument goes through RunPosting, so the header
 * it hands to its steps is read inside that transaction. The stock checks stand apart and depend
 * on settings: the one before may ask the user, so it does nothing inside a transaction, while the
 * one after throws Abort and so undoes the posting that calls it. Nested postings share a counter
 * per thread.
 */
#include "kovra/posting/posting_frame.h"

#include <QScopeGuard>

#include "kovra/procs/counters.h"
#include "kovra/procs/documents/document_kinds.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "kovra/procs/stock/stock_balance.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/settings_tables.h"

namespace kovra {
namespace {

constexpr char kContinueOrder[] = "Continue with finalising this order?";
constexpr char kContinuePurchase[] = "Continue with finalising this purchase order?";

class Busy {
public:
    explicit Busy(UserPrompts& prompts) : prompts_(prompts) { prompts_.SetBusy(true); }
    ~Busy() { prompts_.SetBusy(false); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    UserPrompts& prompts_;
};

// Inside a transaction the check is skipped, because a failed one could lead to a question, and
// none can be asked there.
bool ChecksBefore(Company& company) {
    return !company.InTransaction() && company.Setting(System.cbDebugTranBalanceBefore);
}

bool GoesOnAnyway(Company& company, const char* question) {
    return company.Setting(System.cbDebugTBBAllowContinue) && company.Question(question);
}

// How many postings are running, one inside another. Postings run on the thread of the windows only.
thread_local int postingsRunning = 0;

}  // namespace

bool RunPosting(Company& company, const QString& reversed, const std::function<bool()>& steps) {
    // A posting that joins another posting leaves it to say what has been reversed.
    const bool outermost = postingsRunning == 0;
    ++postingsRunning;
    // The guard sits outside the try, so the count comes down again after a commit, a refusal and
    // an error alike.
    const auto done = qScopeGuard([] { --postingsRunning; });
    try {
        const Busy busy(company.Prompts());
        Transaction transaction(company);
        if (!steps())
            return false;
        transaction.Commit();
        return true;
    } catch (const std::exception&) {
        // By now the transaction and the busy mark have gone with the try block, so the message
        // does not keep a transaction open while the user reads it.
        if (outermost)
            company.Information(reversed);
        throw;
    }
}

bool PostDocument(Company& company, const TranKey& document, const DocumentNames& names,
                  const std::function<bool(Records&)>& steps) {
    return RunPosting(company, FinalisationReversed(names.shortName), [&] {
        Records header = company.Find(Tran, document);
        return header ? steps(header) : RefuseMissing(company, names.name);
    });
}

QString FinalisationReversed(const QString& shortName) {
    return "An error occured during the finalisation. The " + shortName + " has been reversed, so you can try again.";
}

bool RefuseMissing(Company& company, const QString& name) {
    company.Information("The " + name + " could not be found and has not been finalised.");
    return false;
}

bool StockFitToFinalise(Company& company, const TranKey& document) {
    // The order of the terms matters: with checks off the balance is not worked out, and the user
    // is asked only once it has failed.
    return !ChecksBefore(company) || TransactionStockInBalance(company, document, Finalising::Before) ||
           GoesOnAnyway(company, IsPurchaseOrder(document.type) ? kContinuePurchase : kContinueOrder);
}

bool StockFitToFinalise(Company& company, const ShadeKey& shade) {
    return !ChecksBefore(company) || StockItemInBalance(company, shade, Finalising::Before) ||
           GoesOnAnyway(company, kContinueOrder);
}

void VerifyStockAfter(Company& company, const TranKey& document) {
    if (company.Setting(System.cbDebugTranBalanceAfter) &&
        !TransactionStockInBalance(company, document, Finalising::After))
        throw Abort();
}

void VerifyStockAfter(Company& company, const ShadeKey& shade) {
    if (company.Setting(System.cbDebugTranBalanceAfter) && !StockItemInBalance(company, shade, Finalising::After))
        throw Abort();
}

Changes FinalisedBy(Company& company, Date date) {
    return {{Tran.FinalisedDate, date},
            {Tran.FinalisedStaffId, AddCode(company, CodeKind::UserName, company.User().UserName())}};
}

std::optional<Finalised> UnderItsNumber(Company& company, const TranKey& live, bool posted) {
    if (!posted)
        return std::nullopt;
    if (company.Exists(Tran, live))
        return Finalised{live, {}};
    // The number stays and only the type changes: the kind's final letters where it has them,
    // otherwise the kind it becomes.
    const DocumentKind& kind = *FindKind(live.type);
    return Finalised{{live.no, kind.final.letters ? kind.final.letters : kind.becomes}, {}};
}

}  // namespace kovra
