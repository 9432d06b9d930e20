/*
 * Describes the tables of customers, their clients and the suppliers as C++ types, so that other
 * code can name columns as members instead of by text. Each column and index is given its table
 * through `this`, and one constexpr object of each type stands for the table. Members are built in
 * the order they are declared, so the columns must come before the indexes that list them. The
 * tables of balances, postings, sales, discounts and contacts point back to a customer or supplier
 * by number.
 */
#pragma once

#include "kovra/schema/table_schema.h"

namespace kovra {

// The customers.
struct DebtorsTable : TableSchema {
    constexpr DebtorsTable() : TableSchema({.name = "Debtors", .description = "Debtors Table", .version = 3}) {}

    // Numbered by the table itself; the other customer tables hold this number as a plain Integer.
    // A sales document holds it in Tran.DebCredId, where 0 means that no customer is chosen yet.
    AutoInc DebtorId{this, "DebtorId"};
    Text Company{this, "Company", 60};
    Text Surname{this, "Surname", 30};
    Text First{this, "First", 30};
    Text Address1{this, "Address1", 30};
    Text Address2{this, "Address2", 30};
    Text Town{this, "Town", 25};
    Text PCode{this, "PCode", 10};
    // The postal address has its own four columns, of the same widths as the street address above.
    Text PostAdd1{this, "PostAdd1", 30};
    Text PostAdd2{this, "PostAdd2", 30};
    Text PostTown{this, "PostTown", 25};
    Text PostPCode{this, "PostPCode", 10};
    Text Phone{this, "Phone", 15};
    Text Fax{this, "Fax", 15};
    Text Mobile{this, "Mobile", 15};
    // No default is declared, unlike FreightCharge below, so a row inserted without a limit is not
    // given 0 by the table.
    Currency CreditLimit{this, "CreditLimit"};  // 0 for no limit
    Text DebtorType{this, "DebtorType", 2};     // the letter code of a price type
    // Defaults are written as text, whatever the column's type. DateCreated uses the same place
    // for an expression, CURRENT_DATE, which is worked out when the row is added.
    Integer DebtorCodeId{this, "DebtorCodeId", "0"};
    Memo Remarks{this, "Remarks"};
    Integer BranchId{this, "BranchId", "0"};
    Integer DiscDays{this, "DiscDays", "0"};
    Float DiscAmt{this, "DiscAmt", "0"};
    Boolean UseClient{this, "UseClient", "False"};
    Text ABN{this, "ABN", 25};
    Boolean ForceClientId{this, "ForceClientId", "False"};
    Text EMail{this, "EMail", 100};
    Boolean FullyPaidToFinalise{this, "FullyPaidToFinalise", "False"};
    Boolean Archive{this, "Archive", "False"};
    Boolean ForceDebtorsOrderNo{this, "ForceDebtorsOrderNo", "False"};
    Text InvoiceTerms{this, "InvoiceTerms", 60};
    Integer StaffId{this, "StaffId", "0"};
    UpperText DebDiscGroup{this, "DebDiscGroup", 10};
    Boolean EmailStatement{this, "EmailStatement", "False"};
    DateOnly DateCreated{this, "DateCreated", "CURRENT_DATE"};
    Boolean cbAutoSendOrder{this, "cbAutoSendOrder", "False"};
    Boolean cbAutoSendInvoice{this, "cbAutoSendInvoice", "False"};
    Boolean cbAutoSendCredit{this, "cbAutoSendCredit", "False"};
    UpperText AccountType{this, "AccountType", 1};  // C cash, A account, L lay-by
    UpperText AccountCode{this, "AccountCode", 10};
    Currency FreightCharge{this, "FreightCharge", "0"};
    // The one Boolean of this table that starts as True, so a new customer has it on until someone
    // turns it off.
    Boolean IncludeTermsOnPrints{this, "IncludeTermsOnPrints", "True"};
    Boolean LoginActive{this, "LoginActive", "False"};
    Text LoginUserName{this, "LoginUserName", 64};
    Text LoginPassword{this, "LoginPassword", 64};
    UpperText strDebtorId{this, "strDebtorId", 10};
    // This and the next column are stored separately, and nothing here derives them from Phone and
    // Mobile. Code that changes a number must write both forms, or the indexes on these columns
    // would still find the old one.
    Text PhoneUnFormatted{this, "PhoneUnFormatted", 15};
    Text MobileUnFormatted{this, "MobileUnFormatted", 15};

    Index primary{this, "", {DebtorId}};
    Index iCompany{this, "iCompany", {Company}, kTrailing | kAnyCase};
    // Serves a search by surname, or by surname and first name, but not by first name alone, since
    // the surname leads.
    Index iSurnameFirst{this, "iSurnameFirst", {Surname, First}, kTrailing | kAnyCase};
    // The number as second column puts the customers of one type in a fixed order; iDebtorCode,
    // iStaff and iAccountType do the same.
    Index iDebtorType{this, "iDebtorType", {DebtorType, DebtorId}, kTrailing};
    Index iDebtorCode{this, "iDebtorCode", {DebtorCodeId, DebtorId}, kTrailing};
    Index iBranch{this, "iBranch", {BranchId}, kTrailing};
    Index iArchive{this, "iArchive", {Archive}};
    Index iStaff{this, "iStaff", {StaffId, DebtorId}, kTrailing};
    Index iDebDiscGroup{this, "iDebDiscGroup", {DebDiscGroup}, kTrailing};
    Index iDateCreated{this, "iDateCreated", {DateCreated}};
    Index iAccountType{this, "iAccountType", {AccountType, DebtorId}};
    Index iAccountCode{this, "iAccountCode", {AccountCode}, kTrailing};
    Index iMobile{this, "iMobile", {Mobile}, kTrailing | kAnyCase};
    Index iPhone{this, "iPhone", {Phone}, kTrailing | kAnyCase};
    Index iPhoneUnF{this, "iPhoneUnF", {PhoneUnFormatted}, kTrailing | kAnyCase};
    Index iMobileUnF{this, "iMobileUnF", {MobileUnFormatted}, kTrailing | kAnyCase};
};
// As an inline variable this is one object for the whole program, so the address of a column is
// the same in each source file. Policies rely on that where they hold columns by address, such as
// &Tran.RequiredDate.
inline constexpr DebtorsTable Debtors;

// A customer's balance by age.
struct DebtorFinTable : TableSchema {
    constexpr DebtorFinTable() : TableSchema({.name = "DebtorFin", .description = "Debtor Financials", .version = 3}) {}

    // The customer's number from Debtors, to be supplied by whoever adds the row.
    Integer DebtorId{this, "DebtorId", "0"};
    Currency Out00{this, "Out00", "0"};
    Currency Out30{this, "Out30", "0"};
    Currency Out60{this, "Out60", "0"};
    Currency Out90{this, "Out90", "0"};
    // Kept apart from the aged amounts, and without a counterpart in the monthly balances of
    // DebtorBal.
    Currency Forward{this, "Forward", "0"};

    // One row for each customer, so it holds only the present state; earlier months are found in
    // DebtorBal.
    Index primary{this, "", {DebtorId}, kFull};
};
inline constexpr DebtorFinTable DebtorFin;

// A customer's balances at each month end.
struct DebtorBalTable : TableSchema {
    constexpr DebtorBalTable()
        : TableSchema({.name = "DebtorBal", .description = "Debtors Monthly Balance", .version = 3}) {}

    Integer DebtorId{this, "DebtorId", "0"};
    // Year and month are two numbers instead of a date, so a period is found by equality on both.
    SmallInt DYear{this, "DYear", "0"};
    SmallInt DMonth{this, "DMonth", "0"};
    // Stored in its own right; nothing here makes it equal the sum of the aged amounts beside it,
    // so they must be written together.
    Currency CloseBal{this, "CloseBal", "0"};
    Currency Out00{this, "Out00", "0"};
    Currency Out30{this, "Out30", "0"};
    Currency Out60{this, "Out60", "0"};
    Currency Out90{this, "Out90", "0"};

    // One row for each customer and month: months 6 and 7 of a year are two rows for customer 12,
    // and writing month 6 again has to change the existing row.
    Index primary{this, "", {DebtorId, DYear, DMonth}, kTrailing};
    // The primary index leads with the customer, so this one and the next serve reading a year or
    // a month across customers.
    Index iDYear{this, "iDYear", {DYear}};
    Index iDMonth{this, "iDMonth", {DMonth}};
};
inline constexpr DebtorBalTable DebtorBal;

// Every posting to a customer's account, with the balance after it.
struct DebtorLedgerTable : TableSchema {
    constexpr DebtorLedgerTable()
        : TableSchema({.name = "DebtorLedger", .description = "Debtor Ledger", .version = 3}) {}

    // Has no default, so each posting must bring its document's number.
    Integer TransNo{this, "TransNo"};  // the document's number
    Integer DebtorId{this, "DebtorId", "0"};
    DateOnly LDate{this, "LDate"};
    TimeOnly LTime{this, "LTime"};
    Text Type{this, "Type", 15};
    Text Comments{this, "Comments", 35};
    Currency Amount{this, "Amount", "0"};
    // A running figure: with 100 owing, an Amount of 50 stores 150 and a following one of -30
    // stores 120. Changing or removing an earlier row would leave the balances after it wrong.
    Currency Balance{this, "Balance", "0"};

    // The time is part of the key because one document may post to the same customer twice in a
    // day; such postings need different times.
    Index primary{this, "", {TransNo, DebtorId, LDate, LTime}, kFull};
    Index iDate{this, "iDate", {LDate, LTime, DebtorId}, kFull};
    // Gives one customer's postings in the order they were made, so the last row carries the
    // latest balance. iDate gives the same order across customers.
    Index iDebtor{this, "iDebtor", {DebtorId, LDate, LTime}, kFull};
};
inline constexpr DebtorLedgerTable DebtorLedger;

// Sales to a customer by month.
struct DebtorSalesTable : TableSchema {
    constexpr DebtorSalesTable() : TableSchema({.name = "DebtorSales", .description = "Debtor Sales By Month"}) {}

    Integer DebtorId{this, "DebtorId", "0"};
    Integer Year{this, "Year", "0"};
    Integer Month{this, "Month", "0"};
    Currency Sales{this, "Sales", "0"};
    // Kept beside the sales so that the margin can be had from one row: sales of 500 at a cost of
    // 350 leave 150.
    Currency Cost{this, "Cost", "0"};

    // Holds a single row for a customer's month, so further sales in that month must be added to
    // it rather than stored as another row.
    Index primary{this, "", {DebtorId, Year, Month}, kTrailing};
    Index iYear{this, "iYear", {Year}};
    Index iMonth{this, "iMonth", {Month}};
    // Picks out one month of one year across customers, which iYear or iMonth alone would not
    // narrow down.
    Index iYearMonth{this, "iYearMonth", {Year, Month}};
};
inline constexpr DebtorSalesTable DebtorSales;

// The log of contacts with customers and clients.
struct DebtorContactTable : TableSchema {
    // The only table of this header that sets its own block size for memos and its own locale.
    // Remarks and Action are the memos concerned.
    constexpr DebtorContactTable()
        : TableSchema({.name = "DebtorContact",
                       .description = "Debtor Contacts",
                       .version = 3,
                       .blobBlockSize = 128,
                       .locale = kAustralianEnglish}) {}

    // The number alone does not tell whose contact it is, as customer 12 and client 12 can both
    // exist. A query must test ContactType as well.
    Integer DebtorId{this, "DebtorId", "0"};  // a client when ContactType is C
    DateOnly ContactDate{this, "ContactDate", "CURRENT_DATE"};
    // Filled in with the date when the row is added; with both in the key, two contacts of one
    // customer on the same day are told apart by their time.
    TimeOnly ContactTime{this, "ContactTime", "CURRENT_TIME"};
    Text Contact{this, "Contact", 30};
    Memo Remarks{this, "Remarks"};
    DateOnly PayDate{this, "PayDate"};
    Memo Action{this, "Action"};
    // A row added without a type counts as a customer's contact, so code that logs a client's must
    // set C itself.
    UpperText ContactType{this, "ContactType", 1, "D", "D = Debtor, C = Client"};

    Index primary{this, "", {DebtorId, ContactDate, ContactTime}};
    Index iDate{this, "iDate", {ContactDate}};
    // Newest first, for reading back through the contacts; iDebDateDesc does the same within one
    // customer.
    Index iDateDesc{this, "iDateDesc", {ContactDate}, kDescending};
    Index iContact{this, "iContact", {Contact}, kTrailing};
    Index iPayDate{this, "iPayDate", {PayDate}};
    Index iDebDateDesc{this, "iDebDateDesc", {DebtorId, ContactDate}, kTrailing | kDescending};
    Index iContactType{this, "iContactType", {ContactType}};
};
inline constexpr DebtorContactTable DebtorContact;

// A customer's discounts and fixed prices, by item or by manufacturer and item type.
struct DebtorDiscTable : TableSchema {
    constexpr DebtorDiscTable()
        : TableSchema({.name = "DebtorDisc", .description = "Debtor Discounts", .version = 3}) {}

    Integer DebtorId{this, "DebtorId", "0"};
    // Tells a customer's rows apart, since the columns below cannot: a row for an item and a row
    // for a manufacturer each leave some of them at 0.
    AutoInc DiscId{this, "DiscId"};
    // Used with TypeCodeId for a discount on a manufacturer's type of item, while StockId below
    // names a single item.
    Integer ManCodeId{this, "ManCodeId", "0"};
    Integer TypeCodeId{this, "TypeCodeId", "0"};
    Integer StockId{this, "StockId", "0"};
    Float Discount{this, "Discount", "0"};
    Currency Price{this, "Price", "0"};
    // Starts as D, so a discount meant for a group must set G explicitly.
    UpperText DebDiscType{this, "DebDiscType", 1, "D", "D = Debtor, G = Group"};
    Currency PriceInc{this, "PriceInc", "0"};

    Index primary{this, "", {DebtorId, DiscId}, kTrailing};
    // Narrows from customer to manufacturer to item type, so it also serves a search by the first
    // one or two. Discounts on a single item are found through iDebStockId.
    Index iMan{this, "iMan", {DebtorId, ManCodeId, TypeCodeId}, kTrailing};
    Index iDDType{this, "iDDType", {DebDiscType}, kTrailing};
    Index iDebStockId{this, "iDebStockId", {DebtorId, StockId}};
};
inline constexpr DebtorDiscTable DebtorDisc;

// A customer's e-mail addresses by purpose.
struct DebtorEmailsTable : TableSchema {
    constexpr DebtorEmailsTable()
        : TableSchema({.name = "DebtorEmails", .description = "Debtors Table", .version = 3}) {}

    Integer DebtorId{this, "DebtorId", "0"};
    // Counts within one customer, and the table does not assign it, so code that adds an address
    // must choose a number the customer has not used yet.
    Integer LineNo{this, "LineNo", "0"};
    // The purpose is free text of up to 20 characters, so a lookup finds an address only if it
    // uses the same wording as the row.
    Text UsedFor{this, "UsedFor", 20};
    Text EMail{this, "EMail", 100};

    Index primary{this, "", {DebtorId, LineNo}, kTrailing};
    // Finds a customer's address for a purpose directly, without reading through the numbered
    // lines.
    Index iUsedFor{this, "iUsedFor", {DebtorId, UsedFor}, kTrailing};
};
inline constexpr DebtorEmailsTable DebtorEmails;

// The largest piece that a customer allows in each part of a room.
struct DebtorSpecsTable : TableSchema {
    constexpr DebtorSpecsTable() : TableSchema({.name = "DebtorSpecs"}) {}

    Integer DebtorId{this, "DebtorId", "0"};
    Integer RoomLocationId{this, "RoomLocationId", "0"};
    Float MaxArea{this, "MaxArea", "0"};
    Text WarningMsg{this, "WarningMsg", 256};

    // Allows one limit for each customer and part of a room. iRoomLocId turns the order round, for
    // reading one part of a room across customers.
    Index primary{this, "", {DebtorId, RoomLocationId}};
    Index iRoomLocId{this, "iRoomLocId", {RoomLocationId, DebtorId}};
};
inline constexpr DebtorSpecsTable DebtorSpecs;

// Whose goods a customer may order through the web portal.
struct DebtorWebManufacturersTable : TableSchema {
    constexpr DebtorWebManufacturersTable()
        : TableSchema({.name = "DebtorWebManufacturers", .description = "Debtor's Manufacturers for Web App"}) {}

    // The pair of numbers is the whole content: a row's presence lists the manufacturer for the
    // customer, and taking it away means deleting the row.
    Integer DebtorId{this, "DebtorId", "0"};
    Integer ManCodeId{this, "ManCodeId", "0"};

    // A manufacturer can be listed only once for a customer, so adding one that is already there
    // would clash with this key.
    Index primary{this, "", {DebtorId, ManCodeId}, kTrailing | kAnyCase};
    Index iManCode{this, "iManCode", {ManCodeId}, kTrailing | kAnyCase};
};
inline constexpr DebtorWebManufacturersTable DebtorWebManufacturers;

// The people for whom a customer buys.
struct ClientsTable : TableSchema {
    constexpr ClientsTable() : TableSchema({.name = "Clients", .description = "Client Details Table", .version = 3}) {}

    // Numbered apart from the customers, and no column here links a client to one customer;
    // documents name both, in ClientId and DebCredId.
    AutoInc ClientId{this, "ClientId"};
    Text Company{this, "Company", 60};
    Text Surname{this, "Surname", 30};
    Text First{this, "First", 30};
    Text Address1{this, "Address1", 30};
    Text Address2{this, "Address2", 30};
    Text Town{this, "Town", 25};
    Text PCode{this, "PCode", 10};
    Text Phone{this, "Phone", 15};
    Text Fax{this, "Fax", 15};
    Text Mobile{this, "Mobile", 15};
    Text EMail{this, "EMail", 100};
    Boolean Archive{this, "Archive", "False"};
    DateOnly DateCreated{this, "DateCreated", "CURRENT_DATE"};
    // Starts as True. The delivery address has its own columns below, whose street lines hold 50
    // characters against 30 in the main address.
    Boolean DeliverySame{this, "DeliverySame", "True"};
    Text DelAddress1{this, "DelAddress1", 50};
    Text DelAddress2{this, "DelAddress2", 50};
    Text DelTown{this, "DelTown", 25};
    Text DelPCode{this, "DelPCode", 10};
    UpperText strClientId{this, "strClientId", 10};

    Index primary{this, "", {ClientId}, kFull};
    Index iCompany{this, "iCompany", {Company}, kFull | kAnyCase};
    Index iSurnameFirst{this, "iSurnameFirst", {Surname, First}, kFull | kAnyCase};
    // Works on the number as it was typed, spaces included, as clients have no unformatted columns
    // like those of Debtors.
    Index iPhone{this, "iPhone", {Phone}, kFull};
    Index iArchive{this, "iArchive", {Archive}};
    Index iDateCreated{this, "iDateCreated", {DateCreated}};
};
inline constexpr ClientsTable Clients;

// The suppliers.
struct CreditorsTable : TableSchema {
    constexpr CreditorsTable() : TableSchema({.name = "Creditors", .description = "Creditors Table", .version = 3}) {}

    // Counted separately from DebtorId, so the same number can be a customer and a supplier. An
    // account number means something only together with the kind of account.
    AutoInc CreditorId{this, "CreditorId"};
    Text Company{this, "Company", 60};
    Text Surname{this, "Surname", 30};
    Text First{this, "First", 30};
    Text Address1{this, "Address1", 30};
    Text Address2{this, "Address2", 30};
    Text Town{this, "Town", 25};
    Text PCode{this, "PCode", 10};
    Text PostAdd1{this, "PostAdd1", 30};
    Text PostAdd2{this, "PostAdd2", 30};
    Text PostTown{this, "PostTown", 25};
    Text PostPCode{this, "PostPCode", 10};
    Text Phone{this, "Phone", 15};
    Text Fax{this, "Fax", 15};
    Text Mobile{this, "Mobile", 15};
    Currency CreditLimit{this, "CreditLimit"};
    Memo Remarks{this, "Remarks"};
    Text ABN{this, "ABN", 25};
    Text EMail{this, "EMail", 100};
    Boolean Archive{this, "Archive", "False"};
    DateOnly DateCreated{this, "DateCreated", "CURRENT_DATE"};
    UpperText AccountCode{this, "AccountCode", 10};
    Boolean UseOSPriceForPO{this, "UseOSPriceForPO", "False"};
    UpperText strCreditorId{this, "strCreditorId", 10};

    Index primary{this, "", {CreditorId}};
    Index iCompany{this, "iCompany", {Company}, kFull | kAnyCase};
    Index iSurnameFirst{this, "iSurnameFirst", {Surname, First}, kFull | kAnyCase};
    Index iArchive{this, "iArchive", {Archive}};
    Index iDateCreated{this, "iDateCreated", {DateCreated}};
    Index iAccountCode{this, "iAccountCode", {AccountCode}, kTrailing};
};
inline constexpr CreditorsTable Creditors;

// A supplier's balance by age.
struct CreditorFinTable : TableSchema {
    constexpr CreditorFinTable()
        : TableSchema({.name = "CreditorFin", .description = "Creditor Financials", .version = 3}) {}

    // The aged columns match those of DebtorFin, so a change to one of the two tables usually
    // concerns the other.
    Integer CreditorId{this, "CreditorId", "0"};
    Currency Out00{this, "Out00", "0"};
    Currency Out30{this, "Out30", "0"};
    Currency Out60{this, "Out60", "0"};
    Currency Out90{this, "Out90", "0"};
    Currency Forward{this, "Forward", "0"};

    // Again a single row for each supplier, with the present balance only.
    Index primary{this, "", {CreditorId}, kFull};
};
inline constexpr CreditorFinTable CreditorFin;

// A supplier's balances at each month end.
struct CreditorBalTable : TableSchema {
    constexpr CreditorBalTable()
        : TableSchema({.name = "CreditorBal", .description = "Creditor Monthly Balances", .version = 3}) {}

    Integer CreditorId{this, "CreditorId", "0"};
    SmallInt CYear{this, "CYear", "0"};
    SmallInt CMonth{this, "CMonth", "0"};
    Currency CloseBal{this, "CloseBal", "0"};
    Currency Out00{this, "Out00", "0"};
    Currency Out30{this, "Out30", "0"};
    Currency Out60{this, "Out60", "0"};
    Currency Out90{this, "Out90", "0"};

    // The only index, and it leads with the supplier. Reading one month across suppliers has no
    // index to help it, unlike DebtorBal with its iDYear and iDMonth.
    Index primary{this, "", {CreditorId, CYear, CMonth}, kFull};
};
inline constexpr CreditorBalTable CreditorBal;

// Every posting to a supplier's account, with the balance after it.
struct CreditorLedgerTable : TableSchema {
    constexpr CreditorLedgerTable()
        : TableSchema({.name = "CreditorLedger", .description = "Creditor Ledger", .version = 3}) {}

    Integer TransNo{this, "TransNo"};  // the document's number
    Integer CreditorId{this, "CreditorId", "0"};
    DateOnly LDate{this, "LDate"};
    TimeOnly LTime{this, "LTime"};
    Text Type{this, "Type", 15};
    Text Comments{this, "Comments", 35};
    Currency Amount{this, "Amount", "0"};
    // The balance left after this posting, so rows must be added in the order they happen and
    // later ones depend on those before.
    Currency Balance{this, "Balance", "0"};

    // As in DebtorLedger, two postings of one document to the same supplier on one day need
    // different times.
    Index primary{this, "", {TransNo, CreditorId, LDate, LTime}, kFull};
    Index iDate{this, "iDate", {LDate, LTime, CreditorId}, kFull};
    // The supplier's counterpart of iDebtor, giving one account's postings in order of date and
    // time.
    Index iCreditor{this, "iCreditor", {CreditorId, LDate, LTime}, kFull};
};
inline constexpr CreditorLedgerTable CreditorLedger;

}  // namespace kovra
