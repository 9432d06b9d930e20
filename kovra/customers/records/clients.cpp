/*
 * Lists the clients of a company and edits one of them at a time. The list hands the record to the
 * dialog through Windows::ClientRecord, the name under which the dialog is registered below. The
 * dialog ties its boxes to the columns of tRecord and checks the whole record just before it is
 * posted, so the rules hold for each save it makes. Which fields are compulsory depends on a
 * company setting and on what else has been filled in.
 */
#include "kovra/common/dialogs/contact_log.h"
#include "kovra/common/frames/list_window.h"
#include "kovra/common/frames/record_dialog.h"
#include "kovra/customers/records/records.h"

namespace kovra {
namespace {

class ClientList : public ListWindow {
public:
    ClientList(Office& office, const char* name) : ListWindow(office, name, "Clients List") {
        SetRows(tClients, Clients.ClientId);
        for (const AnyColumn& column :
             std::initializer_list<AnyColumn>{Clients.Company, Clients.Surname, Clients.Phone, Clients.ClientId})
            gList.Add(column);
        // These columns are in the grid but start hidden, unlike the four above.
        for (const AnyColumn& column : std::initializer_list<AnyColumn>{Clients.First, Clients.Town, Clients.Mobile,
                                                                        Clients.EMail, Clients.Archive})
            gList.Add(column).Hide();
        gList.Add(Clients.DateCreated, "Date Created").Hide();
        // Each search column is paired with the index that is ordered by it, which is what lets a
        // prefix be found by position. A new entry needs an index that begins with its column.
        SearchByPrefix({{"Company", Clients.Company, &Clients.iCompany},
                        {"Clent Id", Clients.ClientId, &Clients.primary},
                        {"Surname", Clients.Surname, &Clients.iSurnameFirst},
                        {"Phone", Clients.Phone, &Clients.iPhone},
                        {"Archive", Clients.Archive, &Clients.iArchive}});
        EditWith(Windows::ClientRecord);
        AddRowButton("bArchive", "&Archive", [this] { MarkForArchiving("client", tClients.Get(Clients.Company)); });
        AddRowButton("bContact", "Con&tact", [this] {
            ShowContactLog(office_, {"fClientContact", "Client Contacts", "C"}, tClients, Clients.ClientId);
        });
        SetPreferredSize(760, 460);
        Arrange();
        // Without the right the New button is hidden, not just disabled.
        bNew.setVisible(May(Rights.NewClient));
    }

private:
    CompanyTable& tClients = Table(Clients.iCompany);
};

class ClientDialog : public RecordDialog {
public:
    ClientDialog(Office& office, const RecordArgs& args)
        : RecordDialog(office, Windows::ClientRecord.name, "Client Maintenance", Clients.Company, args) {
        tRecord.BeforePost += [this] { CheckClient(); };
        // The false turns the link round: ticking the box disables the delivery group, and
        // clearing it opens the group for typing.
        cbDeliverySame.Enables(gDelivery, false);
        SetPreferredSize(660, 0);
        Arrange(Stack{
            Form{
                {"Company", Box(Clients.Company)},
                {"Surname", Box(Clients.Surname), "First", Box(Clients.First)},
                {"Phone", Box(Clients.Phone), "Fax", Box(Clients.Fax)},
                {"Mobile", Box(Clients.Mobile), "EMail", Box(Clients.EMail)},
                {"", cbDeliverySame},
            },
            SideBySide{
                Group{"Client's Address", Address(Clients.Address1, Clients.Address2, Clients.Town, Clients.PCode)},
                gDelivery.With(Address(Clients.DelAddress1, Clients.DelAddress2, Clients.DelTown, Clients.DelPCode)),
            },
            Across{Check("Archive This Client", Clients.Archive), Stretch,
                   "Date Created :", new Label("lDateCreated", tRecord[Clients.DateCreated])},
        });
    }

private:
    // Both address groups are built here from their own four columns, so they keep the same
    // layout.
    Form Address(const AnyColumn& line1, const AnyColumn& line2, const AnyColumn& town, const AnyColumn& postCode) {
        return {
            {"Address", Box(line1)}, {"", Box(line2)}, {"Town", Box(town)}, {"Post Code", &Box(postCode)->SetWidth(8)}};
    }

    // Stops at the first rule that fails. With the setting off, surname, first name and email are
    // all needed. With it on, a company name alone will do, or a surname where the company is
    // blank. The delivery and phone rules apply in both cases.
    void CheckClient() {
        const auto empty = [this](const Column<QString>& column) { return tRecord.Get(column).isEmpty(); };
        if (!company_.Setting(System.cbClientDetailsOptional)) {
            RequireField(tRecord[Clients.Surname], "A surname (or company contact) must be entered.");
            RequireField(tRecord[Clients.First], "A first name (or company contact) must be entered.");
            RequireField(tRecord[Clients.EMail], "An email address must be entered.");
        } else if (empty(Clients.Company)) {
            RequireField(tRecord[Clients.Surname], "A surname or company must be entered.");
        }
        // Matches the delivery group on screen: its fields are asked for only while the box is
        // clear and they can be typed in.
        if (!tRecord.Get(Clients.DeliverySame)) {
            RequireField(tRecord[Clients.DelAddress1], "A delivery address must be entered.");
            RequireField(tRecord[Clients.DelTown], "A delivery town/suburb must be entered.");
            RequireField(tRecord[Clients.DelPCode], "A delivery post code must be entered.");
        }
        // One of the two numbers is enough, so the phone is required only when the mobile is
        // blank.
        if (empty(Clients.Mobile))
            RequireField(tRecord[Clients.Phone], "A phone number or mobile number must be entered.");
        // Comes last because it works on the names, which the checks above have by then required,
        // and because a company filled in earlier would hide a blank one from those checks.
        NameCompanyAfterPerson(tRecord);
    }

    CheckBox cbDeliverySame{"cbDeliverySame", "Delivery Address same as Client's Address",
                            tRecord[Clients.DeliverySame]};
    GroupBox gDelivery{"gDelivery", "Delivery Address"};
};

}  // namespace

void RegisterClients(WindowRegistry& registry) {
    registry.AddChild<ClientList>("fClients");
    registry.Add<ClientDialog>(Windows::ClientRecord);
}

}  // namespace kovra
