/*
 * Works through the jobs of a sales counter with the program's own keys and buttons, and throws
 * when an expected record or window is not there. Preparations first logs on to the company
 * directly, enters two orders and notes the texts to search for. Counter then starts the program
 * and works on those orders through a Robot, handing the timed steps to the stopwatch. Finalising
 * has to come before the invoice lookup, which searches for the invoice it made.
 */
#include "bench/office/counter.h"

#include <algorithm>
#include <stdexcept>

#include "devtools/sample/documents.h"
#include "kovra/common/window_keys.h"
#include "kovra/posting/documents/document_changes.h"
#include "kovra/procs/setup/aliases.h"
#include "kovra/shell/startup/startup.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/forms/grid/grid.h"
#include "tests/support/company/scripted_prompts.h"
#include "tests/support/robot/robot.h"

namespace office_bench {
namespace {

using namespace kovra;
using namespace testing_support;

constexpr int kUsualLines = 20;
constexpr int kManyLines = 100;

void Expect(bool holds, const char* what) {
    if (!holds)
        throw std::runtime_error(std::string("Expected ") + what);
}

// What is entered behind the scenes before the program starts, and what the user will look for. The clock stands just
// after the company's last posting.
class Preparations {
public:
    // The company opened here is closed again as the constructor ends, so before the program
    // starts.
    explicit Preparations(const QString& folder) : folder_(folder) {
        const auto company = Open();
        const Records posting = company->Last(DebtorLedger.iDate, {});
        clock_.Set(DateTime(posting.Get(DebtorLedger.LDate), posting.Get(DebtorLedger.LTime)).AddSeconds(20));
        const Records middle = MiddleInvoice(*company);
        const int customerId = middle.Get(Tran.DebCredId);
        // The first two words of the name, as a text to search for: Hill Top Tiles Ltd gives Hill
        // Top.
        customer = company->Lookup(Debtors.Company, {customerId}).section(' ', 0, 1);
        lastItem = company->Last(Stock.iDescription, {}).Get(Stock.Description);
        usualOrder = AddOrder(*company, customerId, Lines(*company, kUsualLines));
        // 98 lines, so that the two entered by CompleteALongOrder bring it to the 100 checked
        // there.
        longOrder = AddOrder(*company, customerId, Lines(*company, kManyLines - 2));
    }

    void ReleaseStock() { DeleteDocument(*Open(), longOrder, TranKind::DeletedOrder, {}); }

    TranKey usualOrder;
    TranKey longOrder;  // lacks its last two lines
    QString customer;
    QString lastItem;

private:
    std::unique_ptr<Company> Open() {
        auto company = std::make_unique<Company>(Installation::Current().ConnectionTo(folder_), prompts_);
        company->User().Logon(kAdministratorName, "");
        return company;
    }

    // Takes the number halfway between the first and last invoice: 1001 and 2000 give 1500. The
    // range runs from there to the last, so a gap in the numbers at 1500 only moves the choice to
    // the next invoice.
    static Records MiddleInvoice(Company& company) {
        const int first = company.Range(Tran.iTranType, {TranKind::Invoice}).Get(Tran.TranNo);
        const int last = company.Last(Tran.iTranType, {TranKind::Invoice}).Get(Tran.TranNo);
        return company.Range(Tran.iTranType, {TranKind::Invoice, (first + last) / 2}, {TranKind::Invoice, last});
    }

    // Of items from all over the catalogue, others in each round, and in stock where the line takes them from.
    static NewLines Lines(Company& company, int count) {
        const int items = company.Last(Stock, {}).Get(Stock.StockId);
        const int start = company.Setting(SysNexts.NextInvoiceNo);
        NewLines lines;
        // Steps through the stock ids by 7919, a prime, so no id comes twice within the first
        // round of them unless their number is a multiple of it. With 20,000 items and a start of
        // 5, it tries ids 6, 7925, 15844 and then 3763.
        for (int n = 0; std::ssize(lines) < count; ++n) {
            // Ends the search when too little is in stock. It also stands before the remainder
            // below, so that no items at all throws here instead of dividing by zero.
            Expect(n < items * count, "items in stock");
            const Records held = company.Find(ShadesLoc, {1 + (start + n * 7919) % items});
            if (held && held.Get(ShadesLoc.InStock) >= 10)
                lines.push_back({held.Get(ShadesLoc.StockId), 1, held.Get(ShadesLoc.Shade)});
        }
        return lines;
    }

    const QString folder_;
    // Begins at the present time, since the ledger must be read before the constructor can set the
    // final one.
    FixedClock clock_{Now()};
    ScriptedPrompts prompts_;
};

class Counter {
public:
    Counter(const Preparations& prepared, const Stopwatch& time) : prepared_(prepared), time_(time) {
        user.Do([this] { window_ = StartKovra({}); });
        user.Type("eUserName", kAdministratorName).Click("Login");
    }

    void FinaliseAnOrder() {
        time_("open-order", [this] { Open(Windows::Order, prepared_.usualOrder); });
        Expect(user.Text("eTranNo") == QString::number(prepared_.usualOrder.no), "the order");
        time_("finalise", [this] { user.Click("bFinalise").Answer("Finalise this order to an invoice ?", Yes); });
        // The invoice has the number of its order, which is how LookUpAnInvoice finds it later.
        Expect(Books().Exists(Tran, {prepared_.usualOrder.no, TranKind::Invoice}), "the invoice");
        user.CloseBox();
    }

    void CompleteALongOrder() {
        Open(Windows::Order, prepared_.longOrder);
        user.Focus("gOrder").Press(Qt::CTRL | Qt::Key_End).Press(Qt::Key_Down);
        Search("find-item", "Ivory Matt", [this] { user.GoToCell("gOrder", "Product").Press(Qt::Key_F3); });
        CompleteLine().Press(Qt::Key_Down);

        Search("find-last-item", prepared_.lastItem, [this] { user.GoToCell("gOrder", "Product").Press(Qt::Key_F3); });
        CompleteLine();
        time_("save-line", [this] { user.Press(Qt::Key_Down); });
        Expect(Books().Last(TranDetail, prepared_.longOrder).Get(TranDetail.LineNo) == kManyLines, "the last line");
        user.Press(Qt::Key_Escape).CloseBox();
    }

    void LookUpAnInvoice() {
        const QString number = QString::number(prepared_.usualOrder.no);
        Open(Windows::Invoice, std::nullopt);
        Search("find-invoice", prepared_.customer, [this] { user.Click("bFind"); });
        user.Click("bOK");
        // With its date too: its number alone can be part of an older invoice's order number.
        Search("find-last-invoice", QStringList{number, prepared_.customer, DateToStr(Today())}.join(' '),
               [this] { user.Click("bFind"); });
        user.Click("bOK");
        Expect(user.Text("eTranNo") == number, "the new invoice");

        time_("preview-invoice", [this] { user.Click("bPrint"); });
        Expect(user.Visible("ePage"), "the preview");
        user.CloseBox().CloseBox();
    }

private:
    Company& Books() { return window_->CurrentOffice()->Books(); }

    void Open(const DocumentKey& window, const std::optional<TranKey>& document) {
        user.Do([&] { window_->CurrentOffice()->Open(window, document); });
    }

    // The figure is the wait for the dialog with its list, and then for the first rows that have the text.
    void Search(const char* name, const QString& text, const Action& open) {
        // Timed under the same name as the search below, so the two waits add up to one figure.
        // The typing between them is not counted.
        time_(name, open);
        Grid& list = user.Find<Grid>("gList");
        Expect(!list.Lines().empty(), "rows to search");
        user.Keys(text);
        time_(name, [&] { user.Press(Qt::Key_F5).Do([&] { list.HasRow(); }); });
        // Each word is looked for by itself, in any order and case, since a row's text joins
        // several columns. An empty row fails the check.
        const QString found = user.Rows("gList").value(list.FocusedLine());
        Expect(std::ranges::all_of(text.split(' '),
                                   [&](const QString& word) { return found.contains(word, Qt::CaseInsensitive); }),
               "a row with the text");
    }

    // From the item search to a line that lacks only its saving.
    Robot& CompleteLine() {
        // Takes the item from the search dialog. Where that leaves the shade empty, the shade's
        // own list is opened and its focused row taken. The robot is returned so that the caller
        // can go on to the key that saves the line.
        user.Click("bOK");
        if (user.Cell("gOrder", "Shade").isEmpty())
            user.GoToCell("gOrder", "Shade").Press(Qt::Key_F3).Click("bOK");
        return user.TypeCell("gOrder", "Qty", "1");
    }

    const Preparations& prepared_;
    const Stopwatch& time_;
    std::unique_ptr<MainWindow> window_;
    Robot user;  // last, so that it has left any dialog before the windows go
};

}  // namespace

void WorkAtTheCounter(const QString& folder, const Stopwatch& time) {
    SetAlias(kHomeAlias, folder);
    SetAlias(kCompanyAlias, folder);
    // Makes bPrint show the preview that LookUpAnInvoice waits for.
    UserSettings().WriteBool("UsePreview", "Preview", true);
    Preparations prepared(folder);
    {
        // The inner scope ends this run of the program before LookUpStock starts the next.
        Counter counter(prepared, time);
        counter.FinaliseAnOrder();
        counter.CompleteALongOrder();
        counter.LookUpAnInvoice();
    }
    // Comes before ReleaseStock, since the long order is still open here and holds stock, as the
    // item looked up needs.
    LookUpStock(time);
    prepared.ReleaseStock();
}

}  // namespace office_bench
