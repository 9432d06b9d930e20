// The delivery of one order or invoice: its day, vehicle, address and box count. A delivery belongs to the number, so
// the invoice that an order becomes keeps it.

#include "kovra/common/kovra_window.h"
#include "kovra/posting/documents/document_changes.h"
#include "kovra/sales/deliveries/deliveries.h"
#include "kovra/sales/deliveries/delivery_runs.h"
#include "kovra/sales/order_editor.h"

namespace kovra {
namespace {

// The document of the number: the one of the kind given, else the order, else the invoice.
TranKey DocumentOf(Company& company, const TranKey& wanted) {
    // The delivery schedule passes a number with an empty kind. For number 5012 this gives order
    // 5012 if there is one, and otherwise invoice 5012 without checking that it exists.
    if (!wanted.type.isEmpty())
        return wanted;
    const TranKey order{wanted.no, TranKind::Order};
    return company.Exists(Tran, order) ? order : TranKey{wanted.no, TranKind::Invoice};
}

// Works for clients and customers alike, as both tables have these columns. "Unit 4", "Mill Road",
// "Leeds" and "LS1" become "Unit 4 Mill Road, Leeds LS1".
QString AddressOf(const Records& row, const auto& table) {
    return row.Get(table.Address1) + " " + row.Get(table.Address2) + ", " + row.Get(table.Town) + " " +
           row.Get(table.PCode);
}

// Edits the delivery row through bound editors, while the table's events do the rest: a new row
// gets its defaults, a post first settles the stop number and then passes the date on to the
// document.
class BookingDialog : public KovraWindow {
public:
    BookingDialog(Office& office, const TranKey& wanted)
        : KovraWindow(office, Windows::DeliveryBooking.name, "Invoice Delivery Details"),
          document_(DocumentOf(company_, wanted)) {
        tDelivery.SetRange({document_.no});
        tDelivery.OnNewRecord += [this] { SetDefaults(); };
        tDelivery.BeforePost += [this] { NumberStop(); };
        tDelivery.AfterPost += [this] { TakeRequiredDate(); };
        // Kept so that NumberStop can tell whether the day or vehicle has changed since the row
        // was read.
        readRun_ = RunOfRow();
        eTranNo.SetValue(document_.no);
        eCustomer.SetValue(company_.Lookup(Debtors.Company, {company_.Lookup(Tran.DebCredId, document_)}));
        for (LineEditor* shown : {&eTranNo, &eCustomer}) {
            shown->SetReadOnly();
            shown->setFocusPolicy(Qt::NoFocus);
        }
        eComments.SetLines(4);
        Stack{
            Form{
                {"Invoice No", eTranNo},
                {"Customer", eCustomer},
                {"Delivery Date", eDelDate, "Vehicle", eVehicleId},
                {"Customer Phone", Bound(tDelivery[Delivery.Phone])},
                {"Delivery Address", Bound(tDelivery[Delivery.DelAddress])},
                {"Box Count", Bound(tDelivery[Delivery.Boxes])},
                {"Comments", eComments},
            },
            Buttons{bCancelDelivery, Stretch, OkButton(), CancelButton()},
        }
            .AttachTo(this);
        SetPreferredSize(640, 0);
        SetFirstFocus(eDelDate);
        // Posts only a row that is being edited, so accepting without a change writes nothing and
        // does not touch the document's date.
        BeforeAccept += [this] {
            if (tDelivery.Editing())
                tDelivery.Post();
        };
        BeforeReject += [this] { tDelivery.Cancel(); };
    }

private:
    // A run is one vehicle on one day. The comparison covers both, so a change to either counts as
    // a move.
    struct Run {
        Date date;
        int vehicleId = 0;
        bool operator==(const Run&) const = default;
    };

    // Gives nothing if there is no row, or only a new one that has not been posted.
    std::optional<Run> RunOfRow() const {
        if (tDelivery.IsEmpty() || tDelivery.Inserting())
            return std::nullopt;
        return Run{tDelivery.Get(Delivery.DelDate), tDelivery.Get(Delivery.VehicleId)};
    }

    // The address is the document's own if it has one, else the client's, else the customer's. The
    // phone comes from the client whenever one is found, even if the address came from the
    // document.
    void SetDefaults() {
        const Records header = company_.Find(Tran, document_);
        QString address = header.Get(Tran.DeliveryAddress);
        QString phone;
        if (const Records client = company_.Find(Clients, {header.Get(Tran.ClientId)})) {
            phone = client.Get(Clients.Phone);
            if (address.isEmpty())
                address = AddressOf(client, Clients);
        } else {
            const Records customer = company_.Find(Debtors, {header.Get(Tran.DebCredId)});
            phone = customer.Get(Debtors.Phone);
            if (address.isEmpty())
                address = AddressOf(customer, Debtors);
        }
        Apply({{Delivery.TranNo, document_.no},
               {Delivery.DebtorId, header.Get(Tran.DebCredId)},
               {Delivery.DelAddress, address},
               {Delivery.Comments, header.Get(Tran.ExtraInfo)},
               {Delivery.Boxes, QString::number(BoxCount(company_, document_))},
               {Delivery.Phone, phone}},
              tDelivery);
    }

    // Keeps the stop's place unless it has moved to another run.
    void NumberStop() {
        const Run run{tDelivery.Get(Delivery.DelDate), tDelivery.Get(Delivery.VehicleId)};
        // Stop 3 keeps its number when only its comments change; given another vehicle, it takes
        // the next number of that vehicle's run.
        if (tDelivery.Inserting() || readRun_ != run)
            tDelivery.Set(Delivery.DelNo, NextStopNo(company_, run.date, run.vehicleId));
    }

    void TakeRequiredDate() {
        // The posted run becomes the one to compare with, so posting again without a move keeps
        // the number.
        readRun_ = RunOfRow();
        if (tDelivery.IsNull(Delivery.DelDate))
            return;
        const Date date = tDelivery.Get(Delivery.DelDate);
        // An open order window is offered the date first. The document is updated directly only if
        // there is no such window or it does not take the date.
        auto* editor = dynamic_cast<OrderEditor*>(office_.OpenWindow(Windows::Order.name));
        if (!editor || !editor->TakeRequiredDate(document_, date))
            UpdateTranReqDate(company_, document_, date);
    }

    void CancelDelivery() {
        // A delivery that was never stored is dropped without a question. After a delete, readRun_
        // is read again so that it no longer holds the old run.
        if (!RunOfRow()) {
            tDelivery.Cancel();
            return;
        }
        if (Question("Are you sure you want to cancel this delivery ?")) {
            tDelivery.Delete();
            readRun_ = RunOfRow();
        }
    }

    const TranKey document_;
    std::optional<Run> readRun_;
    // Has to stay above the editors, which are bound to its fields as they are constructed.
    CompanyTable& tDelivery = Table(Delivery.iTranNo);
    TextEdit eTranNo{"eTranNo"};
    TextEdit eCustomer{"eCustomer"};
    DateEdit eDelDate{"eDelDate", tDelivery[Delivery.DelDate]};
    ListLookup eVehicleId{"eVehicleId", office_, Lists::Vehicles, tDelivery[Delivery.VehicleId]};
    MemoEdit eComments{"eComments", tDelivery[Delivery.Comments]};
    Button bCancelDelivery{"bCancelDelivery", "Cancel Delivery", [this] { CancelDelivery(); }};
};

}  // namespace

void RegisterDeliveryBooking(WindowRegistry& registry) {
    registry.Add<BookingDialog>(Windows::DeliveryBooking);
}

}  // namespace kovra
