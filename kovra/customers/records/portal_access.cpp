// What the outside web portal needs of a customer: a log-in, mailed to the customer, and the manufacturers whose goods
// it offers. The portal reads the log-in from the customer's row, so the password is kept as typed.

#include <QFile>

#include "kovra/common/kovra_window.h"
#include "kovra/common/mail/body_files.h"
#include "kovra/common/mail/emailer.h"
#include "kovra/common/mail/mail_settings.h"
#include "kovra/customers/records/records.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

// Shows and mails the log-in of the customer that the record dialog holds. Its fields are bound to
// the caller's row, so closing the window has nothing to copy back, and the table must outlive the
// window.
class CustomerLogin : public KovraWindow {
public:
    // The changes stay in the customer's edit until the record dialog's OK or Cancel.
    CustomerLogin(Office& office, CompanyTable& customer)
        : KovraWindow(office, Windows::CustomerLogin.name, "Customer Login Information"), tCustomer(customer) {
        cbLoginActive.Enables(eLoginUserName);
        cbLoginActive.Enables(eLoginPassword);
        Stack{
            Form{{"Customer Id", platform::Shown(tCustomer[Debtors.DebtorId])},
                 {"Company", platform::Shown(tCustomer[Debtors.Company])}},
            &cbLoginActive,
            Form{{"Customer User Name", &eLoginUserName.SetWidth(32)},
                 {"Customer Password", &eLoginPassword.SetWidth(32)}},
            Buttons{bEmail, Stretch, CloseButton()},
        }
            .AttachTo(this);
    }

private:
    void MailCredentials() {
        // Posting stores the whole row, so the record dialog's other pending changes are written
        // along with the log-in.
        if (tCustomer.Editing()) {  // the portal reads what is stored
            tCustomer.Post();
            office_.RefreshLists();
        }
        const QString html = BodyFilePath(company_, kPortalCredentialsKind, "BodyH_");
        // Without the HTML body no design has been set up, which the user can put right, so this
        // is a message and a return. A missing text body beside an existing HTML one raises an
        // error instead.
        if (!QFile::exists(html)) {
            return ErrorInfo(
                "Please setup your customer web portal credentials email design in the system options screen first.");
        }
        if (const QString text = BodyFilePath(company_, kPortalCredentialsKind, "BodyT_"); !QFile::exists(text))
            throw UserError("The file " + text + " could not be read.");
        if (tCustomer.Get(Debtors.EMail).trimmed().isEmpty())
            Stop(tCustomer[Debtors.EMail], "The customer does not have an email address entered.");

        // Carries no log-in, since the subject is filled from it and so gets no user name or
        // password. Only the body is given `withLogin`.
        const EmailVariables customer{.tranType = TranKind::PortalOrder,
                                      .accountId = tCustomer.Get(Debtors.DebtorId),
                                      .company = tCustomer.Get(Debtors.Company),
                                      .first = tCustomer.Get(Debtors.First),
                                      .surname = tCustomer.Get(Debtors.Surname)};
        EmailVariables withLogin = customer;
        withLogin.portalUser = tCustomer.Get(Debtors.LoginUserName);
        withLogin.portalPassword = tCustomer.Get(Debtors.LoginPassword);

        // Any copy addresses that NewMessage supplies are dropped, so that the password goes to
        // the customer's own address only.
        EMailDetails message = NewMessage(company_);
        message.ToCC.clear();
        message.ToBCC.clear();
        message.ToName = customer.company;
        message.ToAddress = tCustomer.Get(Debtors.EMail);
        message.Subject = ReplaceEmailVariables(company_.Setting(System.WPOCredSubject), customer);
        message.details = "Web portal log-in";
        LoadBodyTemplates(company_, message, kPortalCredentialsKind, withLogin);
        if (ReadEmailOptions(company_).route == MailRoute::Smtp)
            CleverSendEMail(company_, message);
        else
            MapiSendEMail(company_, message);
    }

    // Has to stay ahead of the controls below: they bind to its columns in their initialisers, and
    // members are built in the order of declaration.
    CompanyTable& tCustomer;
    CheckBox cbLoginActive{"cbLoginActive", "Customer's Login Is Active", tCustomer[Debtors.LoginActive]};
    TextEdit eLoginUserName{"eLoginUserName", tCustomer[Debtors.LoginUserName]};
    TextEdit eLoginPassword{"eLoginPassword", tCustomer[Debtors.LoginPassword]};
    Button bEmail{"bEmail", "&Email", [this] { MailCredentials(); }};
};

// Replaces the customer's manufacturers by these.
void SaveWebManufacturers(Company& company, int debtorId, const Values& manufacturers) {
    // Deletes and inserts are one transaction, so a failure part way does not leave the customer
    // with half a list. With 3 and 7 stored and 7 and 9 ticked, both old rows go and 7 and 9 are
    // inserted; with nothing ticked, no rows remain.
    Transaction transaction(company);
    company.Range(DebtorWebManufacturers, {debtorId}).DeleteAll();
    for (const Value& manufacturer : manufacturers)
        company.Insert(DebtorWebManufacturers, {{DebtorWebManufacturers.DebtorId, debtorId},
                                                {DebtorWebManufacturers.ManCodeId, manufacturer.AsInteger()}});
    transaction.Commit();
}

class WebManufacturers : public KovraWindow {
public:
    WebManufacturers(Office& office, int debtorId)
        : KovraWindow(office, Windows::CustomerManufacturers.name, "Customer's Web Manufacturers"), pDebtor(debtorId) {
        bAll.SetIcon("edit-select-all").SetHint("Select All Locations");
        bNone.SetIcon("edit-select-none").SetHint("DeSelect All Locations");
        // Each manufacturer code becomes a line whose value is its CodeId, ticked if the customer
        // already has it. CheckedValues() later gives those ids to Save().
        for (const Records& code : company_.Range(Codes.iTypeDesc, {CodeKind::Manufacturer})) {
            const int codeId = code.Get(Codes.CodeId);
            lbManufacturers.Add(code.Get(Codes.Description), codeId,
                                company_.Exists(DebtorWebManufacturers, {pDebtor, codeId}));
        }
        BeforeAccept += [this] { Save(); };
        Stack{lbManufacturers, Buttons{bAll, bNone, Stretch, OkButton(), CancelButton()}}.AttachTo(this);
        SetPreferredSize(420, 460);
    }

private:
    void Save() {
        // Tells the user and throws on, so that BeforeAccept fails and the window is not accepted
        // as though the list were stored.
        try {
            SaveWebManufacturers(company_, pDebtor, lbManufacturers.CheckedValues());
        } catch (const std::exception&) {
            ErrorInfo("An error occured saving manufacturers. Everything has been reversed, so you can try again.");
            throw;
        }
    }

    const int pDebtor;
    CheckList lbManufacturers{"lbManufacturers"};
    // This button and the next only change ticks; the table is written on OK.
    Button bAll{"bAll", {}, [this] { lbManufacturers.CheckAll(true); }};
    Button bNone{"bNone", {}, [this] { lbManufacturers.CheckAll(false); }};
};

}  // namespace

void RegisterPortalAccess(WindowRegistry& registry) {
    // The empty result means that the window was not shown. Otherwise the window lives for the one
    // modal call, and Nothing is returned because the changes are already in the customer's row.
    registry.Add(Windows::CustomerLogin, [](Office& office, CompanyTable* customer) -> std::optional<Nothing> {
        if (!customer)  // only a record dialog opens it
            return std::nullopt;
        CustomerLogin(office, *customer).ShowModal();
        return Nothing{};
    });
    registry.Add<WebManufacturers>(Windows::CustomerManufacturers);
}

}  // namespace kovra
