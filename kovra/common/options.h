#pragma once

// The options of the person at this computer. Read one when it is needed, so that a saved change takes effect at once:
//
//     if (Options::StockWarn.Get()) ...
//     const QString host = Options::SmtpServer.Get(company);
//
// The company's own settings are the columns of the table System.

#include <type_traits>

#include "kovra/procs/company.h"

namespace kovra {

enum class OptionStore {
    Registry,    // under Software\Kovra\UserOptions
    Ini,         // in section "fOptions" of Kovra.ini
    CompanyIni,  // in the company's own section of it
};

// T is bool, int or QString. Options of the third store need the company; the others ignore it.
template <typename T>
struct Option {
    OptionStore store;
    const char* key;
    const char* label;
    std::conditional_t<std::is_same_v<T, QString>, const char*, T> usual{};

    T Get() const { return Read(nullptr); }
    T Get(const Company& company) const { return Read(&company); }
    void Set(const T& value) const { Write(nullptr, value); }
    void Set(const Company& company, const T& value) const { Write(&company, value); }

private:
    T Read(const Company* company) const;
    void Write(const Company* company, const T& value) const;
};

// Kept sealed with the user's key. One that an earlier version kept in clear is read as it stands.
struct SecretOption {
    Option<QString> sealed;

    QString Get(const Company& company) const;
    void Set(const Company& company, const QString& secret) const;
};

inline constexpr int kSearchOnlyOnF5 = 1;  // a SearchDelay

// Values of CustomerProducts and SupplierProducts.
inline constexpr int kShowStockId = 1;
inline constexpr int kShowStockIdAndManufacturer = 2;
inline constexpr int kShowSupplierPartNo = 3;

namespace Options {

using enum OptionStore;

// clang-format off
inline constexpr Option<bool>
    PriceWarn{Registry, "PriceWarn", "Show warning when stock under cost price"},
    StockWarn{Registry, "StockWarn", "Show warning when not enough stock available"},
    CreditLimit{Registry, "CreditLimit", "Show warning if customer's credit limit has been exceeded"},
    FastEntry{Registry, "FastEntry", "Use fast entry when bar code scanning"},
    FastEntryOrders{Registry, "FastEntryOrders", "Use fast entry for estimates and sales orders"},
    OpenStockSearch{Registry, "OpenStockSearch", "Auto open stock search screen in estimates and orders"},
    OpenCalculator{Registry, "OpenCalculator", "Auto open quantity calculator in estimates and orders"},
    Backup{Registry, "Backup", "Prompt for Kovra Zandor data backup on program exit"},
    WebUpdate{Registry, "WebUpdate", "This computer performs web updates"},
    CheckUpdate{Registry, "CheckUpdate", "Check web for updates at startup", true},
    CheckWebPortalOrders{Registry, "CheckWebPortalOrders", "Check for web portal orders"};
inline constexpr Option<int>
    ItemUsage{Registry, "ItemUsage", "Number Of Days To Include"},  // 0 for no limit
    FormColour{Registry, "FormColour", ""},                         // as it was at the last save
    CheckFrequency{Registry, "CheckFrequency", "every", 2},         // a place in the list of intervals
    NotificationDisplay{Registry, "NotificationDisplay", "Show notification for", 1};  // the minutes, less one

inline constexpr Option<QString>
    PdfFolder{Ini, "ePDF_Text", "PDF Files"},
    AttachmentFolder{Ini, "eAttatchments_Text", "Email Attatchment Files"};

// Searches, and which of them open on the row that was last chosen
inline constexpr Option<int> SearchDelay{Ini, "eSearchDelay_EditValue", "Search Delay", 500};  // in milliseconds
inline constexpr Option<bool>
    RememberClients{Ini, "cbClients_Checked", "Clients"},
    RememberCustomers{Ini, "cbCustomers_Checked", "Customers"},
    RememberCustomerTransactions{Ini, "cbCustomerTransactions_Checked", "Customer Transactions"},
    RememberColourSelections{Ini, "cbColourSelections_Checked", "Colour Selections"},
    RememberSuppliers{Ini, "cbSuppliers_Checked", "Suppliers"},
    RememberSupplierTransactions{Ini, "cbSupplierTransactions_Checked", "Supplier Transactions"},
    RememberStock{Ini, "cbStock_Checked", "Stock"};

// How document lines show their product
inline constexpr Option<int>
    CustomerProducts{Ini, "rgCustomers_ItemsValue", "Customer Transaction Screens", kShowStockIdAndManufacturer},
    SupplierProducts{Ini, "rgSuppliers_ItemsValue", "Supplier Transaction Screens", kShowSupplierPartNo};

// Style
inline constexpr Option<int>
    Styling{CompanyIni, "rgStyling_ItemIndex", "Style Kovra Zandor Using ..."},  // 0 native, 1 skinned
    ColourFactor{CompanyIni, "eColFactor_Value", "Colour Adjustment Factor", 10};
inline constexpr Option<QString> Skin{CompanyIni, "Skin", "Application Theme", "Caramel"};

// E-mail
inline constexpr Option<int>
    MailMethod{CompanyIni, "rgEmail_ItemIndex", "Send Emails Using"},  // 0 SMTP, 1 the desktop's mail program
    SmtpPort{CompanyIni, "ePort_Value", "Port", 25};
inline constexpr SecretOption SmtpPassword{{CompanyIni, "ePassword_Text", "Password"}};
inline constexpr Option<QString>
    MailPrefix{CompanyIni, "ePrefix_Text", "Prefix"},
    SmtpServer{CompanyIni, "eServer_Text", "SMTP Server"},
    SmtpUser{CompanyIni, "eUserName_Text", "User Name"},
    FromName{CompanyIni, "eFromName_Text", "From Name"},
    FromAddress{CompanyIni, "eFromAddress_Text", "From Address"},
    MailSubject{CompanyIni, "eSubject_Text", "EMail Subject"},
    MailOutput{CompanyIni, "eOutPut_Text", "Send Output As"},  // "JPG Picture File", "HTML File", or else PDF
    MailCC{CompanyIni, "eEmailCC_Text", "Email CC"},
    MailBCC{CompanyIni, "eEmailBCC_Text", "EMail BCC"},
    StatementSubject{CompanyIni, "eStateSubject_Text", "Subject"},
    TestMailTo{Ini, "eTo_Text", "To Address"};
inline constexpr Option<bool>
    SmtpEhlo{CompanyIni, "cbEhlo_Checked", "Use Ehlo", true},
    SmtpTls{CompanyIni, "cbSSL_Checked", "Use SSL/TLS", true},
    ReadReceipt{CompanyIni, "cbReceipt_Checked", "Request Read Receipt", true},
    ShowMailDialog{CompanyIni, "cbShowEMailDlg_Checked", "Show EMail Dialog", true},
    TestMailAttachment{Ini, "cbAttach_Checked", "Include An Attachment", true},
    MailDebug{Ini, "cbEmailDebug_Checked", "Show Debug Information"};
// clang-format on

}  // namespace Options
}  // namespace kovra
