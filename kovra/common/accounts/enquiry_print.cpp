/*
 * Prints, previews or opens for design one report over datasets that its owner adds. All three
 * actions first pass through OfferStoredDesigns, which runs the owner's hook and then, unless that
 * has been dealt with, brings in the stored designs. LoadStoredDesign and
 * OfferStoredDesignsOnRequest mark it as dealt with, so they must be called before the first
 * action to take its place.
 */
#include "kovra/common/accounts/enquiry_print.h"

#include "kovra/common/printing/printer_choice.h"
#include "kovra/common/printing/stored_designs.h"
#include "platform/forms/window/prompts.h"

namespace kovra {

EnquiryPrint::EnquiryPrint(Company& company, const QString& reportName, report::Design design)
    : bPrint("bPrint", "Print", [this] { Print(); }), company_(company), report_(reportName, std::move(design)) {
    menu_.Add("pmPreview", "Pre&view", [this] { Preview(); });
    menu_.Add("pmDesign", "&Design", [this] { Design(); });
    bPrint.SetSplitMenu(menu_);
}

// The handler keeps `this`, so this object must outlast any click on the button.
void EnquiryPrint::Attach(platform::Button& button) {
    button.Clicked += [this] { Print(); };
    button.SetSplitMenu(menu_);
}

void EnquiryPrint::LoadStoredDesign() {
    storedOffered_ = true;
    asDocument_ = true;
    LoadModifiedReportX(company_, report_, ReportKind::Document);
}

void EnquiryPrint::OfferStoredDesignsOnRequest() {
    storedOffered_ = true;
    menu_.Add("pmLoadModified", "Load Modified Reports", [this] { CheckAndLoadModifiedReportX(company_, report_); });
}

void EnquiryPrint::OfferStoredDesigns() {
    // The hook comes before the early return, so it runs at every action. If it throws, the action
    // stops and the designs are still to be offered.
    if (beforeRun)
        beforeRun();
    if (storedOffered_)
        return;
    storedOffered_ = true;
    LoadModifiedReportX(company_, report_, ReportKind::List);
}

void EnquiryPrint::Print() {
    OfferStoredDesigns();
    // The wait cursor starts after the offer, which may have to ask the user something.
    const platform::WaitCursor busy;
    PrintReport(report_);
}

void EnquiryPrint::Preview() {
    OfferStoredDesigns();
    PreviewReport(report_);
}

void EnquiryPrint::Design() {
    OfferStoredDesigns();
    DesignReport(company_, report_, asDocument_ ? ReportKind::Document : ReportKind::List);
}

}  // namespace kovra
