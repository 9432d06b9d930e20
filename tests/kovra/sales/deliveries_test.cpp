/*
 * Checks the booking of deliveries, the schedule that arranges them and the manifest printed for
 * the drivers. A run is the stops of one date and vehicle, numbered in driving order, and most
 * checks are on how those numbers are given and changed. Bookings are made through the order
 * window, while the schedule tests write their stops straight to the table and read them back with
 * Run. The fixture's truck and van serve as the two vehicles between which stops can move.
 */
#include "kovra/sales/deliveries/deliveries.h"

#include "fixture.h"
#include "kovra/sales/deliveries/delivery_runs.h"

namespace kovra {
namespace {

const Date kTuesday(2024, 3, 19);
const Date kWednesday(2024, 3, 20);

class Deliveries : public SalesTest {
protected:
    // Without this the Delivery command and the schedule would have no windows to open.
    Deliveries() { RegisterDeliveryWindows(registry); }

    // A stop booked straight into the table.
    void AddStop(Date date, int vehicleId, int delNo, int tranNo, const QString& address = "1 Main St") {
        // The caller picks the number, so a run can be given gaps. The document number is stored
        // as it comes, and a test may use one for which it adds no document.
        company.Insert(Delivery, {{Delivery.DelDate, date},
                                  {Delivery.VehicleId, vehicleId},
                                  {Delivery.DelNo, delNo},
                                  {Delivery.TranNo, tranNo},
                                  {Delivery.DebtorId, acme},
                                  {Delivery.DelAddress, address}});
    }

    // "number:address" of each stop of the run, in order.
    std::vector<QString> Run(Date date, int vehicleId) {
        std::vector<QString> stops;
        // Date and vehicle are the leading part of the key, so the rows come in the order of their
        // stop numbers.
        for (const Records& stop : company.Range(Delivery, {date, vehicleId}))
            stops.push_back(QString("%1:%2").arg(stop.Get(Delivery.DelNo)).arg(stop.Get(Delivery.DelAddress)));
        return stops;
    }

    Robot& Schedule(const QString& from, const QString& to = {}, const QString& vehicle = {}) {
        // Run of this class, which lists stops, hides the one that opens a window, so that one has
        // to be named in full.
        OfficeTest::Run("fDeliveries").Fill("eFrom", from);
        if (!to.isEmpty())
            user.Fill("eTo", to);
        // An empty end date or vehicle leaves that field as the window set it.
        return vehicle.isEmpty() ? user : user.Fill("eVehicle", vehicle);
    }

    const int truck = AddListCode(company, CodeKind::Vehicle, "Truck");
    const int van = AddListCode(company, CodeKind::Vehicle, "Van");
};

TEST_F(Deliveries, BoxesArePiecesOverThePiecesPerBoxRoundedUp) {
    const int tap = AddItem(company, {.description = "Tap", .unit = QtyUnit::Pieces, .more = {{Stock.QtyInBox, 10}}});
    const int loose =
        AddItem(company, {.description = "Loose", .unit = QtyUnit::Pieces, .more = {{Stock.QtyInBox, 0}}});
    // Merged lines share boxes: 4 + 4 = 8 taps fit in one box of 10, while apart they take one
    // each. 20 fill two boxes exactly and 21 start a third. An item with no box size counts no
    // boxes, and neither does a text line.
    struct Case {
        NewLines lines;
        bool merged;
        int boxes;
    };
    const Case cases[] = {
        {{{tap, 4}, {tap, 4}}, true, 1},
        {{{tap, 4}, {tap, 4}}, false, 2},
        {{{tap, 20}}, true, 2},
        {{{tap, 21}}, true, 3},
        {{{loose, 50}, TextLine("Cutting", 5)}, true, 0},
    };
    for (const Case& each : cases) {
        // Set before the count, which depends on it: the same two lines give 1 or 2.
        Set({{System.cbAmalPickSlip, each.merged}});
        EXPECT_EQ(BoxCount(company, AddOrder(company, acme, each.lines)), each.boxes);
    }
}

TEST_F(Deliveries, ABookingTakesTheDocumentsDetailsAndItsPlaceInTheRun) {
    // The client and the customer have different phones, so the booking shows which one it took.
    // The client's goes first, and the second order, which has none, falls back to Acme's.
    const int client = AddClient(company, "Jo", "Site", {{Clients.Phone, "555 0101"}});
    ChangeAcme({{Debtors.Phone, "555 9999"}, {Debtors.Address1, "9 Dock Rd"}, {Debtors.Town, "Port"}});
    const TranKey first = AddOrder(company, acme, {{slate, 2}}, {{Tran.ClientId, client}});
    const TranKey second = AddOrder(company, acme, {{slate, 1}}, {{Tran.ExtraInfo, "Ring first"}});
    // Already stop 1 of the run, so the bookings below become 2 and 3.
    AddStop(kWednesday, truck, 1, 999);

    Open(Windows::Order, first).Command("Delivery");
    EXPECT_EQ(user.Title(), "Invoice Delivery Details");
    EXPECT_EQ(user.Text("Invoice No"), QString::number(first.no));
    EXPECT_EQ(user.Text("Customer"), "Acme");
    user.Fill("eDelDate", "20/03/2024").Fill("eVehicleId", "Truck").Screenshot("delivery_booking");
    EXPECT_EQ(user.Text("Customer Phone"), "555 0101");
    EXPECT_EQ(user.Text("Box Count"), "2");  // 8 pieces, 4 to a box
    user.Click("OK");
    EXPECT_EQ(company.Find(Delivery.iTranNo, {first.no}).Get(Delivery.DelNo), 2);
    // The booking also writes its date back to the order as the required date.
    EXPECT_EQ(company.Lookup(Tran.RequiredDate, first), kWednesday);

    // The first change starts the row.
    Open(Windows::Order, second).Command("Delivery").Fill("eDelDate", "20/03/2024").Fill("eVehicleId", "Truck");
    EXPECT_EQ(user.Text("Customer Phone"), "555 9999");
    // Made from the parts of the customer's address that are filled in.
    EXPECT_EQ(user.Text("Delivery Address"), "9 Dock Rd , Port");
    EXPECT_EQ(user.Text("Comments"), "Ring first");
    user.Click("OK");
    EXPECT_EQ(company.Find(Delivery.iTranNo, {second.no}).Get(Delivery.DelNo), 3);

    // Only a move to another run changes the number.
    user.Command("Delivery").Type("Comments", "Side gate").Click("OK");
    EXPECT_EQ(company.Find(Delivery.iTranNo, {second.no}).Get(Delivery.DelNo), 3);
    // Tuesday's run is empty, so the stop becomes its number 1, and the order's required date
    // moves with it.
    user.Command("Delivery").Fill("eDelDate", "19/03/2024").Click("OK");
    EXPECT_EQ(company.Find(Delivery.iTranNo, {second.no}).Get(Delivery.DelNo), 1);
    EXPECT_EQ(company.Lookup(Tran.RequiredDate, second), kTuesday);
    // The order window is still open behind the booking and must show the new date without being
    // opened again.
    EXPECT_EQ(user.Text("eRequiredDate"), "19/03/2024");

    user.Command("Delivery").Click("Cancel Delivery").Answer("Are you sure you want to cancel this delivery ?", Yes);
    user.Click("Cancel");
    EXPECT_FALSE(company.Exists(Delivery.iTranNo, {second.no}));
}

TEST_F(Deliveries, TheInvoiceOfAnOrderKeepsItsDelivery) {
    const TranKey order = AddOrder(company, acme, {{slate, 2}});
    Open(Windows::Order, order).Command("Delivery").Fill("eDelDate", "20/03/2024").Fill("eVehicleId", "Van");
    // The invoice takes over the order's number. Stops are found by that number alone, so the
    // booking needs no change to be found from the invoice.
    user.Click("OK").Click("Finalise").Answer(kFinaliseQuestion, Yes);

    Open(Windows::Invoice, TranKey{order.no, TranKind::Invoice}).Command("Delivery");
    EXPECT_EQ(user.Text("eDelDate"), "20/03/2024");
    EXPECT_EQ(user.Text("eVehicleId"), "Van");
    user.Click("Cancel");
}

TEST_F(Deliveries, ARunShownAloneIsNumberedAfreshAndArrangedByItsButtons) {
    // Numbers 1, 3 and 4 leave a gap at 2, which shows whether the run has been numbered afresh.
    for (const int delNo : {1, 3, 4})
        AddStop(kWednesday, truck, delNo, delNo, QString("%1 Main St").arg(delNo));
    AddStop(kTuesday, truck, 5, 9);

    Schedule("19/03/2024", "20/03/2024");
    // Two days are shown, so this is not a single run: the numbers stay as stored and the stops
    // cannot be moved up or down.
    EXPECT_EQ(user.Cells("gDeliveries", "No."), QStringList({"5", "1", "3", "4"}));
    EXPECT_TRUE(user.Visible("Vehicle") && !user.Enabled("bUp"));

    user.Fill("eFrom", "20/03/2024").Fill("eTo", "20/03/2024").Fill("eVehicle", "Truck");
    // With one date and one vehicle chosen, 1, 3, 4 become 1, 2, 3. Tuesday's stop is not on show
    // and keeps its 5.
    EXPECT_EQ(Run(kWednesday, truck), std::vector<QString>({"1:1 Main St", "2:3 Main St", "3:4 Main St"}));
    EXPECT_EQ(Run(kTuesday, truck), std::vector<QString>({"5:1 Main St"}));

    user.ClickRow("gDeliveries", "3 Main St").Click("bUp");
    EXPECT_EQ(Run(kWednesday, truck), std::vector<QString>({"1:3 Main St", "2:1 Main St", "3:4 Main St"}));
    // The cursor goes along with the moved stop, so a further click moves the same one.
    EXPECT_EQ(user.Cell("gDeliveries", "Delivery Address"), "3 Main St");
    // Moving the first stop up or the last one down changes nothing and brings no message.
    user.Click("bUp").ClickRow("gDeliveries", "4 Main St").Click("bDown");
    EXPECT_EQ(Run(kWednesday, truck), std::vector<QString>({"1:3 Main St", "2:1 Main St", "3:4 Main St"}));

    // The command named after a vehicle gives it the chosen stop, which joins the van's empty run
    // as number 1.
    user.ClickRow("gDeliveries", "1 Main St").Command("Van").Answer("Change vehicle to Van ?", Yes);
    EXPECT_EQ(Run(kWednesday, van), std::vector<QString>({"1:1 Main St"}));
    user.Click("bText").Keys("Pick up pallets").Click("OK");
    // Leaving the truck's run and coming back shows it anew, which closes the gap left by the
    // moved stop. The text line takes its place at the end.
    user.Fill("eVehicle", "Van").Fill("eVehicle", "Truck");
    EXPECT_EQ(Run(kWednesday, truck), std::vector<QString>({"1:3 Main St", "2:4 Main St", "3:Pick up pallets"}));

    user.ClickRow("gDeliveries", "Pick up pallets").Click("Cancel");
    // A text line has its own question. The delivery after it is kept by answering No, which
    // leaves two stops.
    user.Answer("Are you sure you want to delete this text line ?", Yes);
    user.ClickRow("gDeliveries", "3 Main St").Click("Cancel");
    user.Answer("Are you sure you want to cancel this delivery ?", No);
    EXPECT_EQ(Run(kWednesday, truck).size(), 2u);
}

TEST_F(Deliveries, TheScheduleRefusesWhatItCannotDo) {
    OfficeTest::Run("fDeliveries").Click("Print").Dismiss("There are no deliveries selected to print.");
    user.Click("Preview").Dismiss("There are no deliveries selected to preview.");
    user.Click("Cancel").Dismiss("No delivery is chosen to cancel.");
    user.Click("Text").Dismiss("Please choose a date before adding text lines.");
    // Each refusal puts the cursor in the field that is missing, first the date and then the
    // vehicle.
    EXPECT_EQ(user.Focused(), "eFrom");
    user.Fill("eFrom", "20/03/2024").Click("Text").Dismiss("Please choose a vehicle before adding text lines.");
    EXPECT_EQ(user.Focused(), "eVehicle");
    user.Command("Truck").Dismiss("Please choose a delivery to assign a vehicle to.");
    user.Fill("eVehicle", "Truck").Click("bUp").Dismiss("There are no deliveries selected to move up.");
    user.Click("bDown").Dismiss("There are no deliveries selected to move down.");
}

TEST_F(Deliveries, TheManifestListsEachVehiclesRunForTheDriver) {
    const TranKey order = AddOrder(company, acme, {{slate, 2}});
    AddStop(kWednesday, truck, 1, order.no, "7 Site Rd");
    // A stop with no document and no customer is a text line, and the schedule opens a different
    // window for it.
    company.Insert(Delivery, {{Delivery.DelDate, kWednesday},
                              {Delivery.VehicleId, van},
                              {Delivery.DelNo, 1},
                              {Delivery.DelAddress, "Collect the trailer"}});

    Schedule("20/03/2024").Screenshot("deliveries");
    user.DoubleClickRow("gDeliveries", "7 Site Rd");
    EXPECT_EQ(user.Title(), "Invoice Delivery Details");
    user.Click("Cancel").DoubleClickRow("gDeliveries", "Collect the trailer");
    EXPECT_EQ(user.Title(), "Delivery Text Line");
    user.Screenshot("delivery_text_line").Click("Cancel").Click("Print");

    ASSERT_EQ(printers.jobs.size(), 1u);
    const std::string text = printers.jobs[0].Text();
    // One day gives one date in the heading; a later end date, as further down, gives both.
    EXPECT_THAT(text, HasSubstr("Delivery Manifest For 20 Mar 2024"));
    EXPECT_THAT(text, HasSubstr(QString("Vehicle : %1 - Truck").arg(truck).toStdString()));
    EXPECT_THAT(text, HasSubstr(QString("Vehicle : %1 - Van").arg(van).toStdString()));
    // Stop number, document number and customer, in the order the driver reads them.
    EXPECT_THAT(text, HasSubstr(QString("1 %1 Acme").arg(order.no).toStdString()));
    EXPECT_THAT(text, HasSubstr("Collect the trailer"));

    user.Fill("eTo", "21/03/2024").Click("Print");
    EXPECT_THAT(printers.jobs.at(1).Text(), HasSubstr("Delivery Manifest For 20 Mar 2024 to 21 Mar 2024"));
    EXPECT_EQ(user.Click("Preview").Text("ePage"), "1");
    user.CloseBox();
}

}  // namespace
}  // namespace kovra
