/*
 * Moves the measurements of a sheet of labels between a report's design and seven number boxes.
 * Show fills the boxes from a design, the user edits them in the groups that Content lays out, and
 * Typed gathers them into a LabelSheet again. Keep compares that sheet with the design and, only
 * when they differ, writes it to the report and then hands the design on for storing.
 */
#include "kovra/common/reports/label_sheet_form.h"

#include "kovra/common/printing/stored_designs.h"

namespace kovra {

LabelSheetForm::LabelSheetForm(const QString& heightCaption) : heightCaption_(heightCaption) {
    for (NumberEdit* box : {&eWidth, &eHeight, &eAcross, &eHGap, &eVGap, &eLGap, &eTGap})
        box->SetNeverEmpty().SetRange(0, 1000);
    // Stands after the loop because it narrows the 0 to 1000 that the loop gave to every box;
    // before it, the loop would widen the range again.
    eAcross.SetWhole().SetRange(1, 50);
}

LayoutItem LabelSheetForm::Content() {
    const auto form = [](std::initializer_list<std::pair<QString, NumberEdit*>> lines) {
        Form made;
        // The unit goes by the object name, so the count across, which is no length, shows none.
        // Renaming that box would give it "mm".
        for (const auto& [label, box] : lines)
            made.Add({label, Across{*box, box->objectName() == "eAcross" ? "" : "mm", Stretch}});
        return made;
    };
    return Stack{
        Group{"Label Details", form({{"Label Width", &eWidth}, {heightCaption_, &eHeight}})},
        Group{"Column Details", form({{"Number Labels Across", &eAcross},
                                      {"Horizontal Gap Between Labels", &eHGap},
                                      {"Vertical Gap Between Labels", &eVGap}})},
        Group{"Margin Details", form({{"Left Edge To First Label", &eLGap}, {"Top Edge To First Label", &eTGap}})},
        Stretch,
    };
}

void LabelSheetForm::Show(const report::Design& design) {
    const std::optional<report::LabelSheet> sheet = report::ReadLabelSheet(design);
    if (!sheet)
        return;
    eWidth.SetValue(sheet->width);
    eHeight.SetValue(sheet->height);
    eAcross.SetValue(sheet->across);
    eHGap.SetValue(sheet->horizontalGap);
    eVGap.SetValue(sheet->verticalGap);
    eLGap.SetValue(sheet->leftEdge);
    eTGap.SetValue(sheet->topEdge);
}

report::LabelSheet LabelSheetForm::Typed() const {
    return {.width = eWidth.AsFloat(),
            .height = eHeight.AsFloat(),
            .across = eAcross.AsInteger(),
            .horizontalGap = eHGap.AsFloat(),
            .verticalGap = eVGap.AsFloat(),
            .leftEdge = eLGap.AsFloat(),
            .topEdge = eTGap.AsFloat()};
}

bool LabelSheetForm::Keep(Company& company, report::Report& report) const {
    const report::LabelSheet sheet = Typed();
    if (report::PrintsOn(report.GetDesign(), sheet))
        return false;
    // The report gets the changed copy before it is offered for storing, so this report prints on
    // the typed sheet even when the user does not store the design.
    report::Design design = report.GetDesign();
    report::WriteLabelSheet(design, sheet);
    report.SetDesign(design);
    SaveListDesign(company, report.Name(), design);
    return true;
}

}  // namespace kovra
