// Address labels for chosen customers, on sheets of sticky labels: the sheet, the customers, and how many labels.

#include "kovra/common/lookups/list_fields.h"
#include "kovra/common/reports/label_sheet_form.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/reports/lists/list_families.h"

namespace kovra {
namespace {

using namespace report;

constexpr Derived::Text kCustGroup{"CustGroup"};
constexpr Derived::Text kBranchName{"BranchName"};
// LabelsDesign refers to the four print fields by these names in its texts, so a rename has to be
// made in both places.
constexpr Derived::Text kPrintAddress1{"PrintAddress1"};
constexpr Derived::Text kPrintAddress2{"PrintAddress2"};
constexpr Derived::Text kPrintAddress3{"PrintAddress3"};
constexpr Derived::Text kPrintPostCode{"PrintPostCode"};

// The customers, with the names of their codes and the address that a label shows: the postal one when there is one.
void AddLabelFields(Company& company, Dataset& customers) {
    // The lookups and calculations work on the dataset's current row, so the dataset must outlive
    // the lambdas that refer to it.
    AddLookupField(company, customers, kCustGroup, Debtors.DebtorCodeId, Codes.Description);
    AddLookupField(company, customers, kBranchName, Debtors.BranchId, Branch.Name);
    // The first postal line alone decides for the whole label. Every line asks this same question,
    // so a label never mixes parts of the postal and the street address.
    const auto postal = [&customers] { return !customers.Get(Debtors.PostAdd1).isEmpty(); };
    const auto line = [&customers, postal](const TableColumn<QString>& post, const TableColumn<QString>& street) {
        return customers.Get(postal() ? post : street);
    };
    customers.AddCalculated(kPrintAddress1, [line] { return line(Debtors.PostAdd1, Debtors.Address1); });
    // An empty second line is closed up by moving the town into it. With "PO Box 5", no second
    // line and the town Ryde, the label reads "PO Box 5", "Ryde" and a blank; with "Level 2" as
    // the second line, Ryde moves down to the third.
    customers.AddCalculated(kPrintAddress2, [line] {
        const QString second = line(Debtors.PostAdd2, Debtors.Address2);
        return second.isEmpty() ? line(Debtors.PostTown, Debtors.Town) : second;
    });
    // Tests the same second line as the field above, so the town appears in exactly one of the
    // two.
    customers.AddCalculated(kPrintAddress3, [line] {
        return line(Debtors.PostAdd2, Debtors.Address2).isEmpty() ? QString() : line(Debtors.PostTown, Debtors.Town);
    });
    customers.AddCalculated(kPrintPostCode, [line] { return line(Debtors.PostPCode, Debtors.PCode); });
}

// Texts sit 7 apart from top to bottom. The postcode shares the last row with the third address
// line, which ends at 74 where the postcode begins, so the postcode keeps its place even when that
// line is blank.
Design LabelsDesign() {
    const Style body = look::Sized(look::kBody, 12);
    const Style code = look::Aligned(look::Sized(look::kStrong, 12), Align::Right);
    return LabelDesign(
        {.dataset = "Customers",
         .width = 395.981,
         .height = 139.087,
         .across = 2,
         .margins = 0.3,
         .outline = Shape::Rounded,
         .items = {look::Text({4, 3, 96, 6}, "[Company]", body), look::Text({4, 10, 96, 6}, "[PrintAddress1]", body),
                   look::Text({4, 17, 96, 6}, "[PrintAddress2]", body),
                   look::Text({4, 24, 70, 6}, "[PrintAddress3]", body),
                   look::Text({74, 24, 26, 6}, "[PrintPostCode]", code)}});
}

// A text that the column must hold, where "#" stands for any characters. Case does not count.
Filter Matching(const QString& name, const QString& label, const QString& column) {
    // The lambda copies the three strings, and the condition is worked out from the box each time
    // the panel asks for it. An empty box gives an empty condition, which restricts nothing.
    return [=](FilterPanel& panel) {
        auto* box = panel.Make<TextEdit>(name);
        panel.AddCondition([column, box] {
            QString pattern = box->Text().trimmed().toUpper();
            if (pattern.isEmpty())
                return Condition();
            // The order matters: backslashes are doubled before the other steps add their own, and
            // "#" becomes "%" last so that this wildcard is not escaped. Typing "50%#" gives
            // "50\%%", a text that starts with "50%". Without a "#" the pattern has to match the
            // whole column, not a part of it.
            pattern.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_").replace('#', '%');
            return Compared("UPPER(" + column + ')', "LIKE", pattern).Followed(" ESCAPE '\\'");
        });
        return FormLines{{label, box}};
    };
}

// An empty number box adds no condition, so it does not search for customer 0.
FormLines CustomerNumber(FilterPanel& panel) {
    auto* box = panel.Make<NumberEdit>("eFilterId", kWholeNumber);
    box->SetWhole();
    panel.AddCondition([box] { return box->IsEmpty() ? QString() : Equals("DebtorId", box->GetValue()); });
    return {{"Customer Id", box}};
}

// The pages of the wizard, which the frame shows as its filters, over its own buttons.
class LabelWizard : public QWidget {
public:
    // Puts the pages together. Their order is relied on elsewhere by number: ShowPage counts the
    // sheet as 0, the customers as 1 and the other details as 2.
    LabelWizard() {
        bBack.SetHint("Previous page of label wizard");
        bNext.SetHint("Next page of label wizard");
        bFilter.SetHint("Filter stock item list");
        bAll.SetHint("Select all stock items");
        bNone.SetHint("Deselect all stock items");
        bCancel.SetCancels();
        // Each line is an id, a tab and a company name, and this stop lines up the names.
        lbStock.SetTabStops({18});
        lbStock.setMinimumSize(60 * lbStock.fontMetrics().averageCharWidth(), 16 * lbStock.fontMetrics().height());
        // Both counts are whole numbers from 0 to 1000 and can't be left empty, so Labels can use
        // them as loop counts without a test. A count of 0 per customer prints none.
        eSkip.SetWhole().SetNeverEmpty().SetRange(0, 1000);
        eCount.SetWhole().SetNeverEmpty().SetRange(0, 1000);
        // Within the customers page, the list is added first and the builder second, the 0 and 1
        // that ShowBuilder switches between.
        choose_.Add(Stack{lbStock, Buttons{bFilter, bAll, bNone, Stretch}});
        choose_.Add(Stack{builder_, Buttons{bClear, Stretch, bOK, bCancel}});
        nbLabels.Add(sheet_.Content());
        nbLabels.Add(Group{"Choose Customers", Stack{choose_}});
        nbLabels.Add(Group{"Other Details",
                           Form{{"Number Of Labels To Skip", &eSkip}, {"Number Of Labels Per Customer", &eCount}}});
        Stack{nbLabels, Buttons{Stretch, bBack, bNext}}.AttachTo(this);
    }

    LabelSheetForm sheet_;
    Pages nbLabels{"nbLabels"};
    Pages choose_{"pcChoose"};
    Panel builder_{"cxStockFilter"};
    CheckList lbStock{"lbStock"};
    NumberEdit eSkip{"eSkip", kWholeNumber};
    NumberEdit eCount{"eCount", kWholeNumber};
    // The buttons below call these four hooks. They are empty until the constructor of
    // CustomerLabelsWindow fills them, which must happen before a button can be pressed.
    std::function<void(int step)> turn_;
    std::function<void(bool shown)> showBuilder_;
    std::function<void()> applyBuilder_;
    std::function<void()> clearBuilder_;
    Button bBack{"bBack", "B&ack", [this] { turn_(-1); }};
    Button bNext{"bNext", "&Next", [this] { turn_(1); }};
    Button bFilter{"bFilter", "&Filter", [this] { showBuilder_(true); }};
    Button bAll{"bAll", "&All", [this] { lbStock.CheckAll(true); }};
    Button bNone{"bNone", "&None", [this] { lbStock.CheckAll(false); }};
    Button bOK{"bOK", "OK", [this] { applyBuilder_(); }};
    Button bCancel{"bCancel", "Cancel", [this] { showBuilder_(false); }};
    Button bClear{"bClear", "Clear", [this] { clearBuilder_(); }};
};

// The wizard stands in as the single filter of the definition. It brings no condition to the
// panel, so the choice of customers is made in the rows function instead.
ReportDefinition LabelsDefinition(const std::function<FormLines()>& layout,
                                  const std::function<void(ReportData&)>& rows) {
    return {
        .window = kCustomerLabelsWindow,
        .caption = "Customer Labels",
        .filters = {[layout](FilterPanel&) { return layout(); }},
        .rows = rows,
        .design = LabelsDesign,
    };
}

// Made before the frame, which lays it out and so comes to own it.
struct WizardHolder {
    LabelWizard& wizard = *new LabelWizard;
};

// The order of the bases matters. WizardHolder comes first so that the wizard exists when the
// frame, made second, asks the layout function for it; the references to its controls are bound
// after both.
class CustomerLabelsWindow : private WizardHolder, public ReportWindow {
public:
    explicit CustomerLabelsWindow(Office& office)
        : ReportWindow(office, LabelsDefinition([this] { return FormLines{{&wizard}}; },
                                                [this](ReportData& data) { Labels(data); })),
          sheet_(wizard.sheet_),
          nbLabels(wizard.nbLabels),
          choose_(wizard.choose_),
          lbStock(wizard.lbStock),
          eSkip(wizard.eSkip),
          eCount(wizard.eCount),
          bBack(wizard.bBack),
          bNext(wizard.bNext),
          bFilter(wizard.bFilter),
          bAll(wizard.bAll),
          bNone(wizard.bNone) {
        // The customer's own fields that the builder offers, written as conditions of typed values.
        Stack{
            builderFilters_.Place(
                {CustomerNumber, Matching("eFilterCompany", "Company", "Company"),
                 Matching("eFilterSurname", "Surname", "Surname"), Matching("eFilterFirst", "First Name", "\"First\""),
                 Matching("eFilterTown", "Town", "Town"), Matching("eFilterType", "Customer Type", "DebtorType"),
                 Filters::Lookup{"eFilterBranch", "Branch", Lists::Branches, "BranchId"},
                 Filters::Lookup{"eFilterCode", "Customer Code", Lists::CustomerGroups, "DebtorCodeId"},
                 Filters::Combo{"eFilterAcctType", "Account Type", AccountTypes(), "AccountType",
                                Choice("All Customers", "1")}}),
            Stretch}
            .AttachTo(&wizard.builder_);
        // From here on the wizard's buttons work on this window.
        wizard.turn_ = [this](int step) { Turn(step); };
        wizard.showBuilder_ = [this](bool shown) { ShowBuilder(shown); };
        // The condition is read from the editors and kept in chosen_ before the list is filled,
        // since FillListBox reads it from there. Refilling replaces the lines, so ticks made
        // earlier are lost.
        wizard.applyBuilder_ = [this] {
            const Condition condition = AllOf(builderFilters_.Where());
            ShowBuilder(false);
            chosen_ = condition;
            FillListBox();
        };
        // Account type goes back to "1", its value for All Customers, and the other editors to an
        // empty value. The list itself does not change until OK is pressed.
        wizard.clearBuilder_ = [this] {
            for (Editor* editor : builderFilters_.Editors())
                editor->SetValue(editor->Widget().objectName() == "eFilterAcctType" ? Value("1") : Value());
        };
        // Showing the window sets no labels to skip and one per customer, and fills the list while
        // chosen_ is still empty, so it starts with the customers unrestricted.
        AfterShow += [this] {
            eSkip.SetValue(0);
            eCount.SetValue(1);
            sheet_.Show(report_.GetDesign());
            FillListBox();
        };
        SetFirstFocus(sheet_.eWidth);
        ShowPage(0);
    }

private:
    // Brings up one page, sets the buttons that fit it and puts the focus on its first useful
    // control. Back is off on the first page, Next on the last, and turning to the last page
    // enables Print, Preview and Design.
    void ShowPage(int page) {
        nbLabels.setCurrentIndex(page);
        bBack.setEnabled(page > 0);
        bNext.setEnabled(page < 2);
        for (Button* button : {&bPrint, &bPreview, &bDesign})
            button->setEnabled(page == 2);
        if (page == 0)
            sheet_.eWidth.Focus();
        else if (page == 1)
            bFilter.Focus();
        else
            eSkip.Focus();
    }

    void Turn(int step) {
        const int page = nbLabels.currentIndex();
        // Going forward from the first page hands the sheet's settings to the report, so they are
        // in place before the last page comes up.
        if (page == 0 && step > 0)
            sheet_.Keep(company_, report_);
        // The clamp keeps the page within the three that exist, whatever the step.
        ShowPage(std::clamp(page + step, 0, 2));
    }

    // Leaving the builder enables all that it disabled, Print, Preview and Design too.
    void ShowBuilder(bool shown) {
        choose_.setCurrentIndex(shown ? 1 : 0);
        for (Button* button : {&bPrint, &bPreview, &bDesign, &bFilter, &bAll, &bNone, &bBack, &bNext})
            button->setEnabled(!shown);
        if (shown)
            builderFilters_["eFilterId"].Widget().setFocus();
        else
            bFilter.Focus();
    }

    // Each line carries the customer's id as its value, which is what Labels gets back from the
    // ticked lines; the text is only for reading.
    void FillListBox() {
        const WaitCursor busy;
        lbStock.Clear();
        CompanyTable customers(company_, Debtors);
        FilterRows(customers, {chosen_});
        customers.Open();
        for (const Dataset& customer : customers.Rows()) {
            const int id = customer.Get(Debtors.DebtorId);
            lbStock.Add(QString::number(id) + '\t' + customer.Get(Debtors.Company), id);
        }
    }

    // One row for each label: first the blank ones that were used already, then each ticked customer's.
    void Labels(ReportData& data) {
        // This dataset is only a source. The design prints "Customers", the work rows made from it
        // below.
        Dataset& customers = data.Table({}, Debtors);
        AddLabelFields(data.company, customers);
        std::vector<int> ticked;
        // When no rows are wanted the ticked list stays empty, so the filter below turns down
        // every customer and only the fields are left to work with.
        if (data.WantsRows()) {
            for (const Value& id : lbStock.CheckedValues())
                ticked.push_back(id.AsInteger());
        }
        // The ids are copied into the handler, which is called for rows after this point.
        customers.SetOnFilterRecord([&customers, ticked] {
            return std::ranges::find(ticked, customers.Get(Debtors.DebtorId)) != ticked.end();
        });
        customers.SetFiltered(true);
        MemoryDataset& labels = data.WorkRows("Customers", customers);
        // Sets each customer's values aside by id so that the rows can be emptied and written
        // again in a new order. It counts on one row per id; a second would append its values to
        // the first.
        std::map<int, Values> rows;
        for (const Dataset& label : labels.Rows()) {
            Values& values = rows[label.Get(Debtors.DebtorId)];
            for (const Field* field : label.Fields())
                values.push_back(field->AsValue());
        }
        labels.Clear();
        // A row of empty values prints an empty label, which moves the first real one past the
        // used places.
        for (int blank = eSkip.AsInteger(); blank > 0; --blank)
            labels.AppendRecord(Values(labels.Fields().size()));
        // Goes by the order of the list, not of the table. With 2 to skip, 3 per customer and
        // customers 7 and 12 ticked, there are 2 blank rows, 3 for 7 and 3 for 12, 8 in all.
        for (const int id : ticked) {
            // A plain find adds nothing for a missing id, and the loop then makes no copies of it.
            const auto row = rows.find(id);  // gone since the list was filled
            for (int copy = eCount.AsInteger(); row != rows.end() && copy > 0; --copy)
                labels.AppendRecord(row->second);
        }
    }

    // These refer to the controls inside the wizard, which the window uses but does not hold.
    LabelSheetForm& sheet_;
    Pages& nbLabels;
    Pages& choose_;
    CheckList& lbStock;
    NumberEdit& eSkip;
    NumberEdit& eCount;
    Button& bBack;
    Button& bNext;
    Button& bFilter;
    Button& bAll;
    Button& bNone;
    // A separate panel from the frame's own, so its conditions narrow the list to choose from and
    // not the report directly.
    FilterPanel builderFilters_{office_, *this};
    Condition chosen_;  // the condition on the customers that the list shows
};

}  // namespace

std::unique_ptr<Window> MakeCustomerLabelsWindow(Office& office) {
    return std::make_unique<CustomerLabelsWindow>(office);
}

}  // namespace kovra
