#pragma once

#include "kovra/common/pickers/pickers.h"
#include "kovra/posting/documents/document_changes.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/documents/prices.h"
#include "kovra/sales/problems/problems.h"
#include "tests/support/office/document_entry.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/paper/printout.h"

namespace testing_support {

using namespace kovra;
using testing::ElementsAre;
using testing::HasSubstr;

// One customer, 100 square metres of Slate at $50, and two problem codes. The branch follows the customer.
class ProblemTest : public OfficeTest {
protected:
    ProblemTest() {
        RegisterPickers(registry);
        RegisterProblemCostingWindows(registry);
        company.ChangeSettings(System, {{System.BranchDefaultsFrom, "D"}});
    }

    void TearDown() override { EXPECT_EQ(user.Message(), ""); }

    Robot& NewProblem() { return Run("fProblemOpen").Fill("Customer", "Acme"); }
    // Chooses the problem of the current line, and saves it.
    Robot& UnderProblem(const QString& problem) {
        return SaveLine(user.TypeCell(kLines, "Problem", problem).Press(Qt::Key_Tab));
    }
    static std::string Shown(const QStringList& lines) { return lines.join("\n").toStdString(); }
    Robot& EnterProblemLine(const QString& item, const QString& qty, const QString& problem) {
        StartItem(user, item).TypeCell(kLines, "Qty", qty);
        return UnderProblem(problem);
    }
    // A text line of one at this price, in the column of `price` ("Price (Ex)" or "Price (Inc)").
    Robot& EnterTextLine(const QString& description, const QString& price, const QString& amount,
                         const QString& problem) {
        StartLine(user)
            .Press(Qt::CTRL | Qt::Key_T)
            .TypeCell(kLines, "Description", description)
            .TypeCell(kLines, price, amount);
        user.TypeCell(kLines, "Qty", "1");
        return UnderProblem(problem);
    }

    // A stored problem costing of Acme with these lines, each of Slate under its problem code.
    TranKey AddProblem(const std::vector<std::pair<double, int>>& lines, const Changes& header = {}) {
        const TranKey problem = NewDocument(
            company, TranKind::ProblemCosting, SysNexts.NextProbCostingNo,
            Changes{{Tran.DebCredId, acme}, {Tran.BranchId, basics.branch}, {Tran.TaxExempt, true}} + header);
        for (const auto& [qty, code] : lines)
            AddLine(company, problem,
                    ItemForCustomer(company, slate, acme) +
                        Changes{{TranDetail.Shade, "A1"}, {TranDetail.Qty, qty}, {TranDetail.LocCodeId, code}});
        return problem;
    }
    int NextNumber() { return company.All(SysNexts).Get(SysNexts.NextProbCostingNo); }

    const int acme = AddCustomer(company, "Acme");
    const int slate = AddItem(company, {.description = "Slate"});
    const int cracked = AddListCode(company, CodeKind::Problem, "Cracked tile");
    const int wrongShade = AddListCode(company, CodeKind::Problem, "Wrong shade");
    FakePrinters printers;
};

}  // namespace testing_support
