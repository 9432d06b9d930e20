// The deliveries of a day or of several, for one vehicle or all: the runs are arranged here and printed for the
// drivers.
// Not on the enquiry frame: the runs are arranged here, moving and renumbering rows of the table.

#include "kovra/common/kovra_window.h"
#include "kovra/common/printing/printer_choice.h"
#include "kovra/common/printing/stored_designs.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/stock/units.h"
#include "kovra/sales/deliveries/deliveries.h"
#include "kovra/sales/deliveries/delivery_runs.h"
#include "kovra/sales/deliveries/manifest.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// These three are not stored with a delivery; AddFields adds them to the table for the grid and
// the manifest.
constexpr Column<QString> Customer{"Company"};
constexpr Column<QString> VehicleName{"Vehicle"};
constexpr Column<QString> Weight{"TransactionWeight"};

// Shows nothing until a date is chosen.
constexpr char kNoDay[] = "DelDate = '1000-01-01'";
constexpr char kReportName[] = "Delivery Manifest";
constexpr char kManifestDate[] = "dd mmm yyyy";

// Shows one filtered table, and the report prints from that same table, so the manifest holds the
// rows on screen. Actions that change rows through other windows or functions reload the table
// afterwards and, where there is a stop to return to, find it by its date, vehicle and number.
class DeliveriesWindow : public KovraWindow {
public:
    explicit DeliveriesWindow(Office& office)
        : KovraWindow(office, Windows::Deliveries.name, "Customer Deliveries"), report_(kReportName, ManifestDesign()) {
        // Comes before AddColumns, which builds grid columns on the fields added here.
        AddFields();
        AddColumns();
        tDelivery.SetFilter(kNoDay);
        tDelivery.SetFiltered(true);
        // The datasets are given their names before a stored design is loaded, as designs refer to
        // them by name.
        report_.AddDataset("Delivery", tDelivery);
        report_.AddDataset("Vehicles", tVehicles);
        Guard([this] { LoadModifiedReportX(company_, report_, ReportKind::Document); });
        for (Editor* filter : std::initializer_list<Editor*>{&eFrom, &eTo, &eVehicle})
            filter->Changed += [this] { ChooseRows(); };
        gDeliveries.Activated += [this] { OpenRow(); };
        pmVehicles.PopUpOn(gDeliveries);
        // The menu is filled at each showing rather than once, so that it picks up changes to the
        // vehicles.
        BeforeShow += [this] { OfferVehicles(); };
        Stack{
            Across{Form{{"Delivery Date", eFrom, "To", eTo, "Vehicle", eVehicle}}, Stretch},
            Across{gDeliveries, Stack{bUp, bDown, Stretch}},
            Buttons{bText, bCancel, Stretch, bPrint, bPreview, bDesign, CloseButton()},
        }
            .AttachTo(this);
        CloseButton().setText("&Close");
        for (Button* move : {&bUp, &bDown})
            move->setMinimumHeight(move->fontMetrics().lineSpacing() * 2 + 12);
        SetPreferredSize(1180, 560);
        RememberLayout(gDeliveries);
        ShowRunTools();
    }

private:
    void AddFields() {
        AddLookupField(company_, tDelivery, Customer, Delivery.DebtorId, Debtors.Company);
        AddLookupField(company_, tDelivery, VehicleName, Delivery.VehicleId, Codes.Description);
        // Worked out from the delivery's transaction number. The grid has no column for it.
        tDelivery.AddCalculated(Weight, [this] { return TransactionWeight(company_, tDelivery.Get(Delivery.TranNo)); });
    }

    void AddColumns() {
        gDeliveries.Add(Delivery.DelDate, "Date").SetWidth(10);
        // Kept because ChooseRows hides this column when a single vehicle is chosen and each row
        // would repeat its name.
        cVehicle = &gDeliveries.Add(VehicleName, "Vehicle").SetWidth(14);
        gDeliveries.Add(Delivery.DelNo, "No.").SetWidth(4);
        gDeliveries.Add(Delivery.TranNo, "Tran No").SetWidth(8);
        gDeliveries.Add(Customer, "Customer").SetWidth(24);
        gDeliveries.Add(Delivery.Phone, "Phone").SetWidth(13);
        gDeliveries.Add(Delivery.DelAddress, "Delivery Address").SetWidth(36).SetGrows();
        gDeliveries.Add(Delivery.Boxes, "Boxes").SetWidth(6);
        gDeliveries.Add(Delivery.Comments, "Comments").Hide();
    }

    std::optional<Date> From() const { return eFrom.GetDate(); }
    std::optional<Date> To() const { return eTo.GetDate(); }
    // 0 stands for all vehicles.
    int Vehicle() const { return eVehicle.IsEmpty() ? 0 : eVehicle.AsInteger(); }
    // Moving and renumbering make sense only within one vehicle's day. The test of From() matters:
    // two empty dates would compare equal.
    bool OneRun() const { return Vehicle() != 0 && From() && From() == To(); }

    // The filter follows the dates and the vehicle; a run that is shown alone is numbered afresh.
    void ChooseRows() {
        // Choosing only the first date gives a single day. A To that is already filled in is left
        // alone.
        if (From() && !To())
            eTo.SetValue(*From());
        QString filter = kNoDay;
        if (From() && To()) {
            // With 3 to 5 March and vehicle 7, the filter has all three conditions. With no
            // vehicle, an empty Condition takes the place of the third.
            filter = FilterText({Compared("DelDate", ">=", *From()), Compared("DelDate", "<=", *To()),
                                 Vehicle() != 0 ? Equals("VehicleId", Vehicle()) : Condition()});
        }
        cVehicle->SetVisible(Vehicle() == 0);
        ShowRunTools();
        // Stops here if the rows would be the same, so a repeated change event neither filters nor
        // renumbers again.
        if (filter == tDelivery.Filter())
            return;
        tDelivery.SetFilter(filter);
        Renumber();
    }

    void ShowRunTools() {
        bUp.setEnabled(OneRun());
        bDown.setEnabled(OneRun());
    }

    void Renumber() {
        if (!OneRun())
            return;
        try {
            RenumberRun(company_, *From(), Vehicle());
        } catch (const std::exception&) {
            ErrorInfo("An error occured re-numbering the deliveries.");
        }
        // The numbers are changed through the company and not through this table, so it is read
        // again. That also happens after a failure, to show what is really stored.
        Reload(tDelivery);
    }

    StopKey Current() const {
        return {tDelivery.Get(Delivery.DelDate), tDelivery.Get(Delivery.VehicleId), tDelivery.Get(Delivery.DelNo)};
    }

    // Reloading can lose the current row, so the stop is found again by its three key values.
    // Callers pass the key the stop has after their change.
    void GoTo(const StopKey& stop) {
        Reload(tDelivery);
        tDelivery.Locate({Delivery.DelDate, Delivery.VehicleId, Delivery.DelNo},
                         {stop.date, stop.vehicleId, stop.delNo});
    }

    // The swap is all or nothing, and a failed one leaves the run as it was without a word.
    void Move(int step) {
        if (tDelivery.IsEmpty()) {
            Information(step < 0 ? "There are no deliveries selected to move up."
                                 : "There are no deliveries selected to move down.");
            return;
        }
        StopKey stop = Current();
        try {
            // If this throws, delNo keeps its old value and GoTo returns to the same stop. If stop
            // 4 moves up to 3, the cursor follows it to 3.
            stop.delNo = MoveStop(company_, stop, step);
        } catch (const std::exception&) {
        }
        GoTo(stop);
    }

    void OfferVehicles() {
        // Without this, each showing would add the vehicles a second time.
        pmVehicles.clear();
        for (const Records& vehicle : company_.Range(Codes.iCodeType, {CodeKind::Vehicle})) {
            const QString description = vehicle.Get(Codes.Description);
            pmVehicles.Add(QString("vid_%1").arg(vehicle.Get(Codes.CodeId)), description,
                           [this, description] { GiveToVehicle(description); });
        }
    }

    void GiveToVehicle(const QString& description) {
        if (tDelivery.IsEmpty()) {
            Information("Please choose a delivery to assign a vehicle to.");
            return;
        }
        std::optional<int> vehicleId;
        // The menu passes on a description, not an id. Codes of other kinds may share that
        // description, so the kind is checked, and the first vehicle found is taken.
        for (const Records& code : company_.Range(Codes.iDescription, {description})) {
            if (code.Get(Codes.CodeType) == CodeKind::Vehicle) {
                vehicleId = code.Get(Codes.CodeId);
                break;
            }
        }
        // The menu dates from when the window was shown, and the vehicle may have gone since.
        if (!vehicleId) {
            Information("Could not find this vehicle. It may have been deleted.");
            return;
        }
        if (!Question("Change vehicle to " + description + " ?"))
            return;
        // Follows the stop to the key it has on the new vehicle's run. If the filter is on one
        // vehicle, the stop is then no longer among the rows shown.
        GoTo(MoveStopToVehicle(company_, Current(), *vehicleId));
    }

    void CancelRow() {
        if (tDelivery.IsEmpty()) {
            Information("No delivery is chosen to cancel.");
            return;
        }
        // A row without a customer is a text line, which is why the wording differs. OpenRow tells
        // the two apart in the same way.
        if (Question(tDelivery.Get(Delivery.DebtorId) != 0 ? "Are you sure you want to cancel this delivery ?"
                                                           : "Are you sure you want to delete this text line ?"))
            tDelivery.Delete();
    }

    // A text line belongs to one run, so it needs a date and a vehicle. It goes on the first day,
    // even when several days are shown.
    void AddText() {
        if (!From()) {
            eFrom.Refuse("Please choose a date before adding text lines.");
        }
        if (Vehicle() == 0)
            eVehicle.Refuse("Please choose a vehicle before adding text lines.");
        office_.Ask(Windows::DeliveryText, {*From(), Vehicle(), 0});
        Reload(tDelivery);
    }

    void OpenRow() {
        if (tDelivery.IsEmpty())
            return;
        // Taken before the dialog opens, so that the row can be found again after the reload.
        const StopKey stop = Current();
        // The kind is left empty because the row gives only a number; the booking dialog then
        // looks for an order before an invoice.
        if (tDelivery.Get(Delivery.DebtorId) != 0)
            office_.Ask(Windows::DeliveryBooking, TranKey{tDelivery.Get(Delivery.TranNo), {}});
        else
            office_.Ask(Windows::DeliveryText, {stop.date, stop.vehicleId, stop.delNo});
        GoTo(stop);
    }

    bool HasRows(const char* refusal) {
        if (!tDelivery.IsEmpty())
            return true;
        Information(refusal);
        return false;
    }

    void SetDateHeader() {
        // The fallback to an empty date is for Design, which can run before dates are chosen.
        // Print and Preview refuse an empty list first. One day gives "04 May 2024", and a span
        // adds "to" and the last day.
        QString header = FormatDateTime(kManifestDate, DateTime(From().value_or(Date())));
        if (From() != To())
            header += "  to  " + FormatDateTime(kManifestDate, DateTime(To().value_or(Date())));
        report_.SetVariable("DateHeader", header);
    }

    void Print() {
        if (!HasRows("There are no deliveries selected to print."))
            return;
        SetDateHeader();
        // Shows the wait cursor until the end of the method, and so for the whole of the printing.
        const WaitCursor busy;
        PrintReport(report_);
    }

    void Preview() {
        if (!HasRows("There are no deliveries selected to preview."))
            return;
        SetDateHeader();
        PreviewReport(report_);
    }

    // Needs no rows, so the layout can be changed while the list is empty. The date header is
    // still set, since the design may use it.
    void Design() {
        SetDateHeader();
        DesignReport(company_, report_, ReportKind::Document);
    }

    CompanyTable& tDelivery = Table(Delivery);
    // Follows the vehicle of the current delivery, so it has to be declared after tDelivery.
    CompanyTable& tVehicles = DetailTable(Codes, tDelivery, Delivery.VehicleId);
    report::Report report_;
    DateEdit eFrom{"eFrom"};
    DateEdit eTo{"eTo"};
    ListLookup eVehicle{"eVehicle", office_, Lists::Vehicles};
    Grid gDeliveries{"gDeliveries", tDelivery};
    // Null until AddColumns has run. The constructor connects the filters to ChooseRows, which
    // uses this pointer, only after that.
    GridColumn* cVehicle = nullptr;
    Menu pmVehicles;
    Button bUp{"bUp", "Move\nUp", [this] { Move(-1); }};
    Button bDown{"bDown", "Move\nDown", [this] { Move(1); }};
    Button bText{"bText", "Text", [this] { AddText(); }};
    Button bCancel{"bCancel", "Cancel", [this] { CancelRow(); }};
    Button bPrint{"bPrint", "&Print", [this] { Print(); }};
    Button bPreview{"bPreview", "Pre&view", [this] { Preview(); }};
    Button bDesign{"bDesign", "&Design", [this] { Design(); }};
};

}  // namespace

void RegisterDeliverySchedule(WindowRegistry& registry) {
    registry.Add<DeliveriesWindow>(Windows::Deliveries);
}

// Registers all the delivery windows, including the two dialogs that the schedule opens for its
// rows.
void RegisterDeliveryWindows(WindowRegistry& registry) {
    RegisterDeliveryBooking(registry);
    RegisterDeliveryText(registry);
    RegisterDeliverySchedule(registry);
}

}  // namespace kovra
