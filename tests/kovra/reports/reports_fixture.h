#pragma once

#include <string>
#include <vector>

#include "kovra/common/printing/stored_designs.h"
#include "kovra/reports/reports.h"
#include "platform/report/builders/look.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/paper/matchers.h"
#include "tests/support/paper/printout.h"

namespace testing_support {

class ReportTest : public OfficeTest {
protected:
    ReportTest() { kovra::RegisterReportWindows(registry); }

    // Presses Print in the front window, and gives the text of all that comes out.
    std::string Printed() {
        printers.jobs.clear();
        if (const QString message = user.Click("bPrint").Message(); !message.isEmpty())
            user.Fail("the report says: " + message);
        std::string text;
        for (const FakePrinters::Job& job : printers.jobs)
            text += job.Text() + '\n';
        return text;
    }

    // Presses Print, and expects each of `shown` on the paper and none of `hidden`.
    void ExpectPrinted(const std::vector<const char*>& shown, const std::vector<const char*>& hidden) {
        const std::string printed = Printed();
        for (const char* text : shown)
            EXPECT_THAT(printed, Shows(text));
        for (const char* text : hidden)
            EXPECT_THAT(printed, Lacks(text));
    }

    // Print is refused with this message.
    void ExpectRefusal(const QString& message) {
        printers.jobs.clear();
        user.Click("bPrint").Dismiss(message);
        EXPECT_TRUE(printers.jobs.empty());
    }

    // Opens a report with a user's design that prints `text` for each row of `dataset`.
    Robot& RunDesigned(const QString& window, const QString& report, const QString& dataset, const QString& text) {
        namespace look = platform::report::look;
        const platform::report::Band rows{.dataset = dataset, .items = {look::Paragraph({0, 0, 190, 5}, text)}};
        user.Do([=, this] { kovra::SaveListDesign(company, report, {.pages = {{.bands = {rows}}}}); });
        user.Keys("Mine").Click("bSave");
        return Run(window).Click("bOpen");
    }

    FakePrinters printers;
};

}  // namespace testing_support
