/*
 * Lists the containers, narrowed by the View box, and lets the user open or delete one. The
 * constructor sets up the calculated fields before the columns that show them, then connects
 * editing, deleting and the view. Each change of the view, and the opening of the window, goes
 * through ShowView, which turns the box's index into a condition on the rows.
 */
#include "kovra/common/frames/list_window.h"
#include "kovra/posting/posting_frame.h"
#include "kovra/posting/stock/container_costs.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/stock/containers.h"
#include "kovra/stock/containers/containers.h"

namespace kovra {
namespace {

constexpr Column<QString> StatusDesc{"StatusDesc"};

// Which containers the list shows: all, the current ones or the completed ones, as the View box has them.
Condition ViewFilter(int view) {
    if (view == 1)
        return Equals("Status", QString(kContainerOpen));
    if (view == 2)
        return Equals("Status", QString(kContainerCompleted));
    return {};
}

class ContainerList : public ListWindow {
public:
    explicit ContainerList(Office& office)
        : ListWindow(office, Windows::ContainerList.name, "Cost Of Goods Landed System") {
        AddLookupField(company_, tCog, Derived::Staff, Cog.StaffId, Codes.Description);
        // Only the completed status is tested, so any other value reads as "Current".
        tCog.AddCalculated(StatusDesc, [this] {
            return tCog.Get(Cog.Status) == kContainerCompleted ? QString("Completed") : QString("Current");
        });
        SetRows(tCog, Cog.CogNo);
        AddColumns({{Cog.CogNo, "COG No"},
                    {Cog.CogDate, "Date"},
                    {Cog.ExpectedDate, "Expected"},
                    {Cog.FinalisedDate, "Finalised"},
                    {Cog.ContainerId, "Container Id"},
                    {Cog.ShipNo, "Ship No"},
                    {Derived::Staff, "Staff"}});
        AddHiddenColumns({{Cog.ExtraInfo, "Extra Info"}});
        AddColumns({{StatusDesc, "Status"}});

        SearchByText("Cost Of Goods Landed System");
        EditWith([this](const Value& cogNo) { return Value(office_.Ask(Windows::ContainerRecord, {.id = cogNo})); },
                 EditWithoutRow::DoesNothing);
        // Completed containers can go too; the cost prices they wrote stay.
        AddDeleteButton({
            .what = "the cost of goods transaction",
            .name = [this] { return QString::number(tCog.Get(Cog.CogNo)); },
            .remove =
                [this] {
                    RunPosting(company_,
                               "An error occured during the delete and the changes have been reveresed so you can "
                               "try again.",
                               [&] {
                                   // The lambda returns true whenever DeleteContainer returns, so
                                   // a failed delete can show itself only through an exception.
                                   DeleteContainer(company_, tCog.Get(Cog.CogNo));
                                   return true;
                               });
                },
        });

        // The default is set before the box is remembered, so that it does not overwrite a
        // restored choice.
        eView.SetIndex(0);
        Remember(eView);
        eView.Changed += [this] { ShowView(); };
        BeforeShow += [this] { ShowView(); };
        Arrange({"&View", eView.SetWidth(12)});
        SetPreferredSize(900, 480);
    }

private:
    void ShowView() {
        // A combo box with nothing chosen has a negative index; it is put back to "All" so that
        // the box and the rows agree.
        if (eView.Index() < 0)
            eView.SetIndex(0);
        FilterRows(tCog, {ViewFilter(eView.Index())});
    }

    CompanyTable& tCog = Table(Cog);
    ComboBox eView{"eView", Numbered({"All", "Current", "Completed"})};
};

}  // namespace

void RegisterContainerList(WindowRegistry& registry) {
    registry.Add<ContainerList>(Windows::ContainerList);
}

}  // namespace kovra
