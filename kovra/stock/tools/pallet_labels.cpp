/*
 * Prints an address label for pallets from an addressee handed in by the caller, which the user
 * can correct in the boxes first. PalletLabelDesign lays out the sheet with bracketed names in its
 * texts, and PalletLabels supplies their values: the rep names are report variables copied from
 * the boxes, and the Company fields come from the table opened in the constructor. Print, Preview
 * and Design each copy the boxes afresh before they use the report. A name in the design has to
 * match one given to the report.
 */
#include "kovra/common/printing/printer_choice.h"
#include "kovra/common/printing/stored_designs.h"
#include "kovra/stock/tools/tools.h"
#include "platform/report/report.h"

namespace kovra {
namespace {

constexpr char kReportName[] = "Print Pallet Address Labels";

// `box` is given as left, top, width and height. Bold is fixed here for every text on the label.
report::Item LabelText(const QRectF& box, const QString& text, double points, bool underline = false,
                       report::VerticalAlign vertical = report::VerticalAlign::Top) {
    return {.kind = report::ItemKind::Text,
            .box = box,
            .text = text,
            .style = {.font = "Liberation Sans",
                      .size = points,
                      .bold = true,
                      .underline = underline,
                      .verticalAlign = vertical}};
}

// One landscape sheet: the consignee in large letters, the sender in small ones, and a line for the pallet's number.
report::Design PalletLabelDesign() {
    using namespace report;
    Page page{.paper = {.landscape = true}};
    const QRectF area = page.paper.PrintArea();
    const double width = area.width();
    Band sheet{.kind = BandKind::Title, .name = "Label", .height = area.height()};
    sheet.items.push_back({.kind = ItemKind::Shape,
                           .name = "Background",
                           .box = QRectF(0, 0, width, area.height()),
                           .style = {.fill = QColor(0xE0, 0xE0, 0xE0)}});
    sheet.items.push_back(LabelText({8, 4, 40, 12}, "To", 28, true));
    double top = 18;
    // Six boxes, 15 high at steps of 15.5, start at 18 and end with one at 95.5, which leaves
    // `top` at 111. The places are fixed, so an empty address line leaves a gap.
    for (const char* line : {"[repAttn]", "[repCompany]", "[repAddress1]", "[repAddress2]", "[repAddress3]",
                             "Contact : [repContactPhone]"}) {
        sheet.items.push_back(LabelText({8, top, width - 16, 15}, line, 36));
        top += 15.5;
    }
    top += 4;
    sheet.items.push_back(LabelText({8, top, 60, 5}, "From :", 10, true));
    // Here `top` is raised before a line is placed, not after: the heading stands at 115 and the
    // lines at 120, 125 and 130.
    for (const char* line :
         {"[Company.Name]", "[Company.Address1], [Company.Address2]", "[Company.Town], [Company.PCode]"}) {
        top += 5;
        sheet.items.push_back(LabelText({8, top, width / 2, 5}, line, 10));
    }
    // Placed from the bottom edge, so it follows the paper's height: it starts 14 above the edge,
    // is 12 high and ends 2 above it.
    sheet.items.push_back(LabelText({8, area.height() - 14, width - 16, 12}, "________________  of  ________________",
                                    20, false, VerticalAlign::Bottom));
    page.bands.push_back(std::move(sheet));
    return {.pages = {page}};
}

// The address label of the pallets of one order or invoice.
class PalletLabels : public KovraWindow {
public:
    PalletLabels(Office& office, const PalletLabelArgs& args)
        : KovraWindow(office, Windows::PalletLabels.name, "Print Pallet Address Labels"), args_(args) {
        tCompany.Open();
        // The design reads this table through texts such as [Company.Name], so the name given here
        // has to stay the same as theirs.
        report_.AddDataset("Company", tCompany);
        LoadModifiedReportX(company_, report_, ReportKind::Document);
        const Addressee& to = args.addressee;
        // The prefix is part of the box's value, so an empty attention gives an empty line and not
        // a bare "Attn : ".
        eAttention.SetValue(to.attention.isEmpty() ? QString() : "Attn : " + to.attention);
        eCompany.SetValue(to.company);
        eAddress1.SetValue(to.address1);
        eAddress2.SetValue(to.address2);
        eAddress3.SetValue(to.address3);
        ePhone.SetValue(to.phone);
        sbDelivery.setCheckable(true);
        sbDelivery.setToolTip("Click to overwrite address 1 with the\ndelivery address field on the transaction");
        sbDelivery.setFocusPolicy(Qt::TabFocus);
        // Releasing the button puts back the address the window was opened with, not what was
        // typed in the box meanwhile. The handler reads args_ because `args` is a reference that
        // need not outlive the constructor.
        connect(&sbDelivery, &QPushButton::toggled, this, [this](bool pressed) {
            Guard([&] { eAddress1.SetValue(pressed ? args_.delivery : args_.addressee.address1); });
        });
        for (TextEdit* box : {&eAttention, &eCompany, &eAddress1, &eAddress2, &eAddress3, &ePhone})
            box->SetWidth(50);
        Stack{Form{{"Attention", eAttention},
                   {"Company", eCompany},
                   {"Address 1", Across{eAddress1, sbDelivery}},
                   {"Address 2", eAddress2},
                   {"Address 3", eAddress3},
                   {"Phone", ePhone}},
              Buttons{bPrint, bPreview, bDesign, Stretch, CloseButton()}}
            .AttachTo(this);
        SetFirstFocus(eAttention);
    }

private:
    // What the boxes hold now goes to the label as values, never as part of an expression.
    void SetVariables() {
        CommitEditor();
        const std::pair<const char*, const TextEdit*> variables[] = {
            {"repAttn", &eAttention},    {"repCompany", &eCompany},   {"repAddress1", &eAddress1},
            {"repAddress2", &eAddress2}, {"repAddress3", &eAddress3}, {"repContactPhone", &ePhone}};
        for (const auto& [name, box] : variables)
            report_.SetVariable(name, box->AsString());
    }

    void Print() {
        SetVariables();
        PrintReport(report_);
    }

    void Preview() {
        SetVariables();
        PreviewReport(report_);
    }

    void Design() {
        SetVariables();
        // The callback copies the boxes again whenever the designer calls it, so it gives their
        // values at that moment and not those from when the designer was opened.
        DesignReport(company_, report_, ReportKind::Document, [this] { SetVariables(); });
    }

    const PalletLabelArgs args_;
    // Declared before report_, which is given this table as a dataset, so the report is destroyed
    // first.
    CompanyTable tCompany{company_, Regist};
    report::Report report_{kReportName, PalletLabelDesign()};
    TextEdit eAttention{"eAttention"};
    TextEdit eCompany{"eCompany"};
    TextEdit eAddress1{"eAddress1"};
    TextEdit eAddress2{"eAddress2"};
    TextEdit eAddress3{"eAddress3"};
    TextEdit ePhone{"ePhone"};
    Button sbDelivery{"sbDelivery", "Delivery"};
    Button bPrint{"bPrint", "&Print", [this] { Print(); }};
    Button bPreview{"bPreview", "Pre&view", [this] { Preview(); }};
    Button bDesign{"bDesign", "&Design", [this] { Design(); }};
};

}  // namespace

void RegisterPalletLabels(WindowRegistry& registry) {
    registry.Add<PalletLabels>(Windows::PalletLabels);
}

}  // namespace kovra
