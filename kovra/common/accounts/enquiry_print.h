#pragma once

#include <functional>

#include "kovra/common/printing/stored_designs.h"
#include "kovra/procs/company.h"
#include "platform/forms/controls/button.h"
#include "platform/forms/controls/menu.h"
#include "platform/report/report.h"

namespace kovra {

// The report of what an enquiry shows, over the enquiry's own datasets: a Print button, with Preview and Design on its
// arrow. The user's stored designs of the report are offered once, at the first of the three.
class EnquiryPrint {
public:
    EnquiryPrint(Company& company, const QString& reportName, report::Design design);

    void AddDataset(const QString& name, Dataset& rows) { report_.AddDataset(name, rows); }
    void SetVariable(const QString& name, Value value) { report_.SetVariable(name, std::move(value)); }
    // Keeps one stored design, as a document does, and loads it now without asking.
    void LoadStoredDesign();
    // In place of offering them by itself, a "Load Modified Reports" item lets the user choose one.
    void OfferStoredDesignsOnRequest();
    // Runs before each of the three: to settle what is shown, say.
    std::function<void()> beforeRun;
    // Makes another button do what bPrint does, with the same menu.
    void Attach(platform::Button& button);

    platform::Button bPrint;

private:
    void OfferStoredDesigns();
    void Print();
    void Preview();
    void Design();

    Company& company_;
    report::Report report_;
    bool storedOffered_ = false;
    bool asDocument_ = false;
    platform::Menu menu_;
};

}  // namespace kovra
