#pragma once

// The first page of a label wizard: the sheet of labels, which lives in the report's design.

#include "kovra/procs/company.h"
#include "platform/forms/forms.h"
#include "platform/report/builders/labels.h"
#include "platform/report/report.h"

namespace kovra {

class LabelSheetForm {
public:
    explicit LabelSheetForm(const QString& heightCaption = "Label Height");

    LayoutItem Content();
    // Leaves the boxes as they are when the design is not one of labels.
    void Show(const report::Design& design);
    report::LabelSheet Typed() const;
    // When the design prints on another sheet than the one typed, it is changed and the user may store it as a design
    // of the report. Gives whether it was changed.
    bool Keep(Company& company, report::Report& report) const;

    NumberEdit eWidth{"eWidth", kTwoDecimals};
    NumberEdit eHeight{"eHeight", kTwoDecimals};
    NumberEdit eAcross{"eAcross", kWholeNumber};
    NumberEdit eHGap{"eHGap", kTwoDecimals};
    NumberEdit eVGap{"eVGap", kTwoDecimals};
    NumberEdit eLGap{"eLGap", kTwoDecimals};
    NumberEdit eTGap{"eTGap", kTwoDecimals};

private:
    QString heightCaption_;
};

}  // namespace kovra
