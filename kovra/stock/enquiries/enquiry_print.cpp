/*
 * Ties a report to its buttons and their shared menu. Print and Preview first offer the stored
 * designs, then run the caller's prepare, if one is set, and only then the report; Design hands
 * prepare on to DesignReport instead. The offered_ flag is common to all the attached buttons.
 */
#include "kovra/stock/enquiries/enquiry_print.h"

#include "kovra/common/printing/printer_choice.h"
#include "kovra/common/printing/stored_designs.h"

namespace kovra {

EnquiryPrint::EnquiryPrint(Company& company, const QString& reportName, report::Design design)
    : report(reportName, std::move(design)), company_(company) {
    menu_.Add("pmPreview", "Pre&view", [this] { Preview(); });
    menu_.Add("pmDesign", "&Design", [this] { Design(); });
    Attach(bPrint);
}

void EnquiryPrint::Attach(Button& button) {
    button.Clicked += [this] { Print(); };
    button.SetSplitMenu(menu_);
}

Command& EnquiryPrint::AddLoadModified() {
    menu_.AddSeparator();
    return menu_.Add("pmLoadModified", "Load Modified Reports", [this] {
        // Choosing a design by hand counts as the offer, so a later Print, Preview or Design does
        // not offer again.
        offered_ = true;
        CheckAndLoadModifiedReportX(company_, report);
    });
}

void EnquiryPrint::OfferStoredDesigns() {
    if (offered_)
        return;
    offered_ = true;
    LoadModifiedReportX(company_, report, ReportKind::List);
}

void EnquiryPrint::Print() {
    OfferStoredDesigns();
    if (prepare)
        prepare();
    PrintReport(report);
}

void EnquiryPrint::Preview() {
    OfferStoredDesigns();
    if (prepare)
        prepare();
    PreviewReport(report);
}

void EnquiryPrint::Design() {
    OfferStoredDesigns();
    DesignReport(company_, report, ReportKind::List, prepare);
}

}  // namespace kovra
