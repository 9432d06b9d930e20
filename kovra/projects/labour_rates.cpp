/*
 * Lists, edits and searches the labour rates that project lines are charged at, all three windows
 * working on pmsLabourRates. The list opens the dialog by its window key to edit a rate, and
 * checks the project lines before it deletes one. The search is a separate window that shows the
 * same rows with their prices. They share no state but the table.
 */
#include "kovra/common/frames/list_window.h"
#include "kovra/common/frames/record_dialog.h"
#include "kovra/common/frames/search_dialog.h"
#include "kovra/projects/projects.h"

namespace kovra {
namespace {

// Two patterns divided by the semicolon: the second is for negative amounts and puts the minus
// sign before the dollar sign.
constexpr char kMoney[] = "$,0.00;-$,0.00";

class LabourRateList : public ListWindow {
public:
    LabourRateList(Office& office, const char* name) : ListWindow(office, name, "Project Labour Rates") {
        SetRows(tList, pmsLabourRates.LabourRateId);
        gList.Add(pmsLabourRates.Description);
        gList.Add(pmsLabourRates.RateUnit, "Unit");
        gList.Add(pmsLabourRates.EstCost, "Estimate Cost").Hide();
        gList.Add(pmsLabourRates.Price).Hide();
        // Each search names the index that holds its column in order, so a prefix can be sought
        // there.
        SearchByPrefix({{"Description", pmsLabourRates.Description, &pmsLabourRates.iDescription},
                        {"Labour Code", pmsLabourRates.strLabourCode, &pmsLabourRates.primary}});
        EditWith(Windows::LabourRateRecord);
        AddDeleteButton(
            {.what = "the labour rate",
             .name = [this] { return tList.Get(pmsLabourRates.Description); },
             .inUse = [this] { return InUse() ? "This labour rate is in use and cannot be deleted." : QString(); }});
        Arrange();
    }

private:
    // The ItemID of a project's line is a labour rate on a labour line, and a stock item on others.
    bool InUse() {
        // The id alone proves nothing, as a stock item may have the same one: rate 12 is not in
        // use because a stock line has ItemID 12. The first labour line settles it.
        for (const Records& line : company_.Range(pmsProjectDetails.iItemID, {CurrentKey()})) {
            if (line.Get(pmsProjectDetails.ItemType) == "L")
                return true;
        }
        return false;
    }

    CompanyTable& tList = Table(pmsLabourRates);
};

class LabourRateDialog : public RecordDialog {
public:
    LabourRateDialog(Office& office, const RecordArgs& args)
        : RecordDialog(office, Windows::LabourRateRecord.name, "Project Labour Rates Maintenance",
                       pmsLabourRates.Description, args) {
        Require(pmsLabourRates.Description, "A labour rate description must be entered.");
        Arrange(Form{
            {"Description", Box(pmsLabourRates.Description)},
            {"Estimate Cost", Box(pmsLabourRates.EstCost)},
            {"Charge Price", Box(pmsLabourRates.Price)},
            {"Rate Unit", eRateUnit.SetFreeText()},
        });
    }

private:
    // These units are suggestions only, since SetFreeText lets others be typed.
    ComboBox eRateUnit{"eRateUnit", tRecord[pmsLabourRates.RateUnit], {"m²", "lm", "hourly", "per item", "day rate"}};
};

class LabourRateSearch : public SearchDialog {
public:
    explicit LabourRateSearch(Office& office)
        : SearchDialog(office, Windows::LabourRateSearch.name, "Labour Rates Search") {
        SetRows(tRates, pmsLabourRates.LabourRateId);
        gList.setObjectName("gSearchView");
        gList.Add(pmsLabourRates.Description, "Description").SetWidth(40).SetGrows();
        gList.Add(pmsLabourRates.EstCost, "Estimated Cost").SetFormat(kMoney).SetWidth(12);
        gList.Add(pmsLabourRates.Price, "Charge Price").SetFormat(kMoney).SetWidth(12);
        gList.Add(pmsLabourRates.RateUnit, "Rate Unit").SetWidth(10);
        Arrange();
        SetPreferredSize(640, 420);
    }

private:
    // Opened on the description index, which gives the rows their order.
    CompanyTable& tRates = Table(pmsLabourRates.iDescription);
};

}  // namespace

void RegisterLabourRates(WindowRegistry& registry) {
    registry.AddChild<LabourRateList>("fpmsLabourRates");
    registry.Add<LabourRateDialog>(Windows::LabourRateRecord);
    registry.Add<LabourRateSearch>(Windows::LabourRateSearch);
}

}  // namespace kovra
