/*
 * Shows the window that connects a company to the accounting service and then links item types,
 * customer groups and the bulk supplier to accounts and contacts there. The first page runs in
 * order: Connect waits for the browser, RetrieveTokens stores the tokens, GetConnections lists the
 * organisations, and Choose stores one and opens the second page. The passes over item types and
 * customer groups look in a freshly downloaded local copy and ask the service only for what is not
 * found, so they can be run again. SetupInterface sets the buttons from the stored connection.
 */
#include <QJsonObject>
#include <QScopeGuard>

#include "kovra/accounting/accounting.h"
#include "kovra/accounting/document_run.h"
#include "kovra/accounting/service/connection.h"
#include "kovra/accounting/service/json_text.h"
#include "kovra/accounting/service/service_calls.h"
#include "kovra/accounting/service/service_settings.h"
#include "kovra/accounting/service/sign_in.h"
#include "kovra/common/kovra_window.h"
#include "kovra/schema/accounting_tables.h"
#include "kovra/schema/list_tables.h"
#include "kovra/schema/settings_tables.h"

namespace kovra {
namespace {

// DownloadContacts stores only numbers that begin this way or with "VQ_SUPP_"; with another prefix
// ContactNumbered would find no contact made earlier.
constexpr char kCustomerPrefix[] = "VQ_CUST_";
constexpr char kBulkSupplier[] = "VQ_SUPP_BULK";

// One pass of "Create" over the item types: a sales or a purchases account for each that has none.
struct AccountPass {
    const char* type;
    int firstCode;
    const char* namePrefix;
    const char* descriptionSuffix;
    const char* taxType;
    // The column of Codes that keeps the account id; an item type with text here is skipped by the
    // pass.
    const Column<QString>& field;
};

const AccountPass kSalesPass{"CURRENT",      640, "Sales - ", " stock group from Kovra Zandor for sales", "OUTPUT",
                             Codes.AccountID};
const AccountPass kPurchasesPass{
    "DIRECTCOSTS", 310, "Purchases - ", " stock group from Kovra Zandor for purchases", "INPUT", Codes.AccountID2};

class ServiceSetup : public KovraWindow {
public:
    explicit ServiceSetup(Office& office) : KovraWindow(office, "fAcctXero", "Accounting Setup - Xero") {
        pcPages.Add("Connection", Stack{
                                      Across{bConnect, Stretch},
                                      Form{{"Organisation", Across{cbTenants, bChoose, Stretch}}},
                                      Across{bDisconnect, bRefresh, Stretch},
                                      Stretch,
                                  });
        pcPages.Add("Setup", Form{
                                 {"Chart of accounts", bAcctCodes},
                                 {"Sales and purchases accounts for each item type", bCrStock},
                                 {"A contact for each customer group", bCrCustomers},
                                 {"The bulk supplier contact", bCrSupplier},
                             });
        Stack{
            pcPages,
            Across{pb, bStop, Stretch, CloseButton()},
        }
            .AttachTo(this);
        DocumentRun::Prepare(*this, pb, bStop);
        SetPreferredSize(560, 300);
        SetupInterface();
    }

private:
    void SetupInterface() {
        const std::optional<ServiceConnection> connection = ReadConnection(company_);
        // Tokens count as a connection for under 50 days, while Refresh stays open for under 59.
        // At 55 days both Connect and Refresh can be pressed, but Disconnect and the buttons of
        // the second page cannot.
        const bool connected = connection && !connection->accessToken.isEmpty() && DaysSinceTokens(*connection) < 50;
        const bool tenant = connected && !connection->tenant.isEmpty();
        bConnect.setEnabled(!connected);
        bDisconnect.setEnabled(connected);
        for (Button* button : {&bAcctCodes, &bCrStock, &bCrCustomers, &bCrSupplier})
            button->setEnabled(tenant);
        cbTenants.SetChoices(connection && !connection->tenantName.isEmpty() ? Choices{connection->tenantName}
                                                                             : Choices{});
        cbTenants.SetIndex(connection && !connection->tenantName.isEmpty() ? 0 : -1);
        cbTenants.SetWidth(40);
        // The list only shows the stored name here; choosing needs tenants_, which GetConnections
        // fills after a sign-in.
        cbTenants.setEnabled(false);
        bChoose.setEnabled(false);
        bRefresh.setEnabled(connection && DaysSinceTokens(*connection) < 59);
        SetFirstFocus(connected ? static_cast<QWidget&>(CloseButton()) : bConnect);
        // The constructor also comes through here before the window is shown, when SetFirstFocus
        // alone applies.
        if (!connected && isVisible())
            bConnect.setFocus();
    }

    void Connect() {
        if (Options::ServiceClientId.Get().trimmed().isEmpty())
            throw UserError(
                "The program's client id with the accounting service is not set: enter it as AcctServiceClientId in "
                "section [fOptions] of Kovra.ini first.");
        // A second Connect replaces the earlier SignIn, which closes its listener and frees the
        // port before Listen asks for it again.
        signIn_ = std::make_unique<SignIn>();
        // Comes before the browser is opened, so a taken port ends the attempt here and the
        // callback finds someone listening.
        signIn_->Listen();
        signIn_->CodeArrived += [this](const QString& code) { RetrieveTokens(code); };
        OpenInBrowser(signIn_->AuthorizationUrl());
    }

    void RetrieveTokens(const QString& code) {
        const HttpReply reply = TokenRequest(signIn_->TokenFields(code));
        if (reply.status == 0)
            throw UserError("Error: " + reply.error);
        // A body that is no JSON gives an empty object, which the check for access_token then
        // turns into an error.
        const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
        if (reply.status != 200 || !answer.contains("access_token")) {
            const QJsonValue error = answer.value("error");
            throw UserError("Error: " + (error.isUndefined() ? RefusalReason(reply.status, reply.body)
                                                             : QString::fromUtf8(JsonText(error))));
        }
        const Tokens tokens{.access = answer.value("access_token").toString(),
                            .refresh = answer.value("refresh_token").toString(),
                            .id = answer.value("id_token").toString()};
        // Stored before the organisations are fetched, so if that call throws, the tokens are kept
        // and Refresh can be pressed.
        StoreTokens(company_, tokens);
        bConnect.setEnabled(false);
        bRefresh.setEnabled(true);
        GetConnections(tokens.access);
    }

    void GetConnections(const QString& accessToken) {
        tenants_ = FetchTenants(accessToken);
        // The position in tenants_ is each choice's value, by which Choose finds the tenant again.
        Choices names;
        for (const Tenant& tenant : tenants_)
            names.push_back({tenant.name, static_cast<int>(names.size())});
        cbTenants.setEnabled(true);
        cbTenants.SetChoices(names);
        cbTenants.SetWidth(40);
        // A single organisation is picked in advance; with several, nothing is, and Choose insists
        // on a choice.
        cbTenants.SetIndex(tenants_.size() == 1 ? 0 : -1);
        bChoose.setEnabled(!tenants_.empty());
        cbTenants.setFocus();
    }

    void Choose() {
        CommitEditor();
        const int index = cbTenants.Index();
        if (index < 0 || index >= static_cast<int>(tenants_.size()))
            return cbTenants.Refuse("Choose an organisation first.");
        StoreTenant(company_, tenants_[index].id, tenants_[index].name);
        cbTenants.setEnabled(false);
        bChoose.setEnabled(false);
        bDisconnect.setEnabled(true);
        for (Button* button : {&bAcctCodes, &bCrStock, &bCrCustomers, &bCrSupplier})
            button->setEnabled(true);
        pcPages.setCurrentIndex(1);
        bAcctCodes.setFocus();
    }

    void Refresh() {
        RefreshTokens(company_);
        SetupInterface();
    }

    // The bar shows while the rows of a download are stored.
    DownloadProgress Shown() {
        // An answer with no rows still starts the bar with a length of 1.
        return {.start = [this](int rows) { pb.show(), pb.Start(std::max(rows, 1)); }, .step = [this] { pb.Step(); }};
    }

    void RetrieveChart() {
        {
            // Hides the bar on leaving the block, also when DownloadChart throws; the message
            // below is then not reached.
            const auto hide = qScopeGuard([this] { pb.hide(); });
            DownloadChart(company_, Shown());
        }
        office_.RefreshLists();
        Information("The Chart of Accounts has been retrieved successfully.");
    }

    // The account of one item type, found in the chart by its name or else made.
    void CreateAccounts(const AccountPass& pass, DocumentRun& run) {
        // Moves on only after an account is made, so a refused number is offered again for the
        // next item type. Starting at 640: once 640 is made, 641 is next; if 640 is refused, 640
        // is tried again.
        int nextCode = NextAccountCode(company_, pass.type, pass.firstCode);
        for (Records& code : company_.Range(Codes.iCodeType, {QString(CodeKind::ItemType)})) {
            if (!code.Get(Codes.Active))
                continue;
            if (run.Stopped())
                return;
            // Steps for item types that already have an account as well, to match the count from
            // ActiveCodes that the run was given.
            run.Step();
            if (!code.Get(pass.field).isEmpty())
                continue;
            const QString description = code.Get(Codes.Description);
            const QString name = pass.namePrefix + description;
            QString id;
            // Type and name must both match; an account found here is linked without a call to the
            // service and uses up no code.
            for (const Records& account : company_.All(AcctChartOfAccounts))
                if (account.Get(AcctChartOfAccounts.AcctType) == pass.type &&
                    account.Get(AcctChartOfAccounts.AcctName) == name)
                    id = account.Get(AcctChartOfAccounts.AccountID);
            if (id.isEmpty()) {
                const Created created = CreateAccount(company_, QString::number(nextCode), name, pass.type,
                                                      description + pass.descriptionSuffix, pass.taxType);
                if (!created.refusal.isEmpty()) {
                    run.Refused(name, created.refusal);
                    continue;
                }
                id = created.id;
                ++nextCode;
            }
            code.Update({{pass.field, id.left(128)}});
        }
    }

    int ActiveCodes(const char* kind) {
        int count = 0;
        for (const Records& code : company_.Range(Codes.iCodeType, {QString(kind)}))
            count += code.Get(Codes.Active) ? 1 : 0;
        return count;
    }

    void CreateStockAccounts() {
        // The lookup in CreateAccounts reads the local chart, so it is brought up to date first.
        DownloadChart(company_);
        {
            // Two passes go over the same item types: with 5 active ones the run counts to 10.
            DocumentRun run(*this, pb, bStop, 2 * ActiveCodes(CodeKind::ItemType));
            CreateAccounts(kSalesPass, run);
            // CreateAccount does not write to the local chart; downloading again brings in the
            // accounts of the sales pass before the purchases pass begins.
            DownloadChart(company_);
            if (!run.Stopped())
                CreateAccounts(kPurchasesPass, run);
            // Runs after a stop too, so accounts made until then are in the local chart.
            DownloadChart(company_);
            run.Report("These accounts were not created:");
        }
        office_.RefreshLists();
    }

    QString ContactNumbered(const QString& number) {
        for (const Records& contact : company_.All(AcctContacts))
            if (contact.Get(AcctContacts.ContactNumber) == number)
                return contact.Get(AcctContacts.ContactID);
        return {};
    }

    void CreateCustomerContacts() {
        DownloadContacts(company_);
        {
            DocumentRun run(*this, pb, bStop, ActiveCodes(CodeKind::CustomerGroup));
            for (Records& code : company_.Range(Codes.iCodeType, {QString(CodeKind::CustomerGroup)})) {
                if (!code.Get(Codes.Active))
                    continue;
                // A stop leaves only the loop, so the download and the report below still follow.
                if (run.Stopped())
                    break;
                run.Step();
                if (!code.Get(Codes.AccountID).isEmpty())
                    continue;
                // Built from the id of the code and not its description, so a renamed group still
                // finds its contact: id 12 gives "VQ_CUST_12".
                const QString number = kCustomerPrefix + QString::number(code.Get(Codes.CodeId));
                QString id = ContactNumbered(number);
                if (id.isEmpty()) {
                    const QString name = code.Get(Codes.Description) + " (Kovra Zandor)";
                    const Created created = CreateContact(company_, name, number);
                    if (!created.refusal.isEmpty()) {
                        run.Refused(name, created.refusal);
                        continue;
                    }
                    id = created.id;
                }
                code.Update({{Codes.AccountID, id.left(128)}});
            }
            DownloadContacts(company_);
            run.Report("These contacts were not created:");
        }
        office_.RefreshLists();
    }

    void CreateBulkSupplier() {
        // Asked for without looking first. A refusal leaves created.id empty and clears the
        // setting for the moment; the lookup after the download then fills in a contact that is
        // already there, and only when that fails too is the refusal shown.
        const Created created = CreateContact(company_, "Bulk Supplier (Kovra Zandor)", kBulkSupplier);
        company_.ChangeSettings(System, {{System.SupplierAcctId, created.id.left(128)}});
        DownloadContacts(company_);
        if (company_.Setting(System.SupplierAcctId).isEmpty())
            company_.ChangeSettings(System, {{System.SupplierAcctId, ContactNumbered(kBulkSupplier).left(128)}});
        if (company_.Setting(System.SupplierAcctId).isEmpty())
            Information("The bulk supplier contact was not created: " + created.refusal);
        office_.RefreshLists();
    }

    void Disconnect() {
        // Without the service's confirmation the stored connection and the buttons stay as they
        // are.
        if (!RevokeConnection(company_))
            return;
        DeleteConnection(company_);
        SetupInterface();
    }

    // Kept as a member because the browser's answer comes after Connect has returned.
    std::unique_ptr<SignIn> signIn_;
    // In the same order as the choices in cbTenants once GetConnections has run; empty until then.
    std::vector<Tenant> tenants_;

    Tabs pcPages{"pcPages"};
    Button bConnect{"bConnect", "Co&nnect", [this] { Connect(); }};
    ComboBox cbTenants{"cbTenants"};
    Button bChoose{"bChoose", "C&hoose", [this] { Choose(); }};
    Button bDisconnect{"bDisconnect", "Cl&ose", [this] { Disconnect(); }};
    Button bRefresh{"bRefresh", "&Refresh Tokens", [this] { Refresh(); }};
    Button bAcctCodes{"bAcctCodes", "R&etrieve", [this] { RetrieveChart(); }};
    Button bCrStock{"bCrStock", "Create", [this] { CreateStockAccounts(); }};
    Button bCrCustomers{"bCrCustomers", "Create", [this] { CreateCustomerContacts(); }};
    Button bCrSupplier{"bCrSupplier", "Create", [this] { CreateBulkSupplier(); }};
    ProgressBar pb{"pb"};
    Button bStop{"bStop", "&Stop"};
};

}  // namespace

void RegisterServiceSetup(WindowRegistry& registry) {
    registry.AddChild<ServiceSetup>("fAcctXero");
}

void RegisterAccountingWindows(WindowRegistry& registry) {
    RegisterServiceSetup(registry);
    RegisterInvoiceExport(registry);
    RegisterTextExport(registry);
    RegisterAccountCodesWizard(registry);
}

}  // namespace kovra
