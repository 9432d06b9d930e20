#pragma once

#include "kovra/common/kovra_window.h"
#include "platform/report/report.h"

namespace kovra {

// The Print button of an enquiry, with Preview and Design under it: a report of what the window shows. The stored
// designs of the report are offered the first time it is used in the window's life.
//
//     EnquiryPrint print{company_, "Stock Ledger Enquiry", LedgerDesign()};
//     print.report.AddDataset("Ledger", tStockLedger);
class EnquiryPrint {
public:
    EnquiryPrint(Company& company, const QString& reportName, report::Design design);

    // Before each print, preview or design: fills what the report reads.
    Action prepare;
    report::Report report;

    Button bPrint{"bPrint", "Print"};
    // Makes another button do what bPrint does.
    void Attach(Button& button);
    // Lets the user choose one of the stored designs, or says that there is none.
    Command& AddLoadModified();

private:
    void Print();
    void Preview();
    void Design();
    void OfferStoredDesigns();

    Company& company_;
    bool offered_ = false;
    Menu menu_;
};

}  // namespace kovra
