#pragma once

#include "kovra/reports/reports.h"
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

    // Print is refused with this message.
    void ExpectRefusal(const QString& message) {
        printers.jobs.clear();
        user.Click("bPrint").Dismiss(message);
        EXPECT_TRUE(printers.jobs.empty());
    }

    FakePrinters printers;
};

}  // namespace testing_support
