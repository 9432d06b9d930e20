/*
 * Sets up a company whose branch and registration details are filled in and whose print jobs land
 * in a list the test can read. Derived tests add documents for the customer and the item made
 * here, then take a job's text from Printed or look into the list themselves.
 */
#pragma once

#include "kovra/common/printing/prints.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/paper/matchers.h"
#include "tests/support/paper/printout.h"

namespace kovra {

using testing_support::Lacks;
using testing_support::Shows;

// A company with full letterheads, that prints without a dialog.
class PrintingTest : public testing_support::OfficeTest {
protected:
    // The members below are initialised before this body runs, so the customer and the item are
    // stored before the settings change. A derived class's own documents come after all of it.
    PrintingTest() {
        RegisterPrintWindows(registry);
        company.ChangeSettings(System, {{System.TranPrintSetting, 0}});
        company.ChangeSettings(Branch, {{Branch.Add1, "12 Quarry Road"},
                                        {Branch.Add2, "Richmond 3121"},
                                        {Branch.Phone, "03 5550 1234"},
                                        {Branch.Fax, "03 5550 1235"},
                                        {Branch.Abn, "11 222 333 444"}});
        company.ChangeSettings(Regist, {{Regist.Name, "Floors and Walls Pty Ltd"},
                                        {Regist.Address1, "1 Harbour Street"},
                                        {Regist.Town, "Geelong"},
                                        {Regist.ABN, "55 666 777 888"}});
    }

    // Returns the text of the newest job, so the kind and document must be ones that really print:
    // back() needs at least one job.
    std::string Printed(const PrintKind& kind, const TranKey& document) {
        PrintDocument(company, kind, document, 1);
        return printers.jobs.back().Text();
    }

    testing_support::FakePrinters printers;
    const int acme = AddCustomer(company, "Acme Builders",
                                 {{Debtors.Address1, "4 Mill Lane"},
                                  {Debtors.Town, "Carlton"},
                                  {Debtors.PCode, "3053"},
                                  {Debtors.Phone, "03 5550 9000"}});
    const int slate = AddItem(company, {.description = "Slate", .more = {{Stock.SuppPartNo, "TC-500"}}});
};

}  // namespace kovra
