#pragma once

#include "kovra/schema/table_schema.h"

namespace kovra {

// A copy of the accounting service's accounts.
struct AcctChartOfAccountsTable : TableSchema {
    constexpr AcctChartOfAccountsTable() : TableSchema({.name = "AcctChartOfAccounts"}) {}

    Text AccountID{this, "AccountID", 128};
    Text Code{this, "Code", 10};
    Text AcctName{this, "AcctName", 128};
    Text Status{this, "Status", 16};
    Text AcctType{this, "AcctType", 32};
    Text Description{this, "Description", 128};
    Text AcctClass{this, "AcctClass", 32};

    Index primary{this, "", {AccountID}, kTrailing | kAnyCase};
    Index iDescription{this, "iDescription", {Description}, kTrailing | kAnyCase};
    Index iCode{this, "iCode", {Code}, kTrailing | kAnyCase};
    Index iAcctType{this, "iAcctType", {AcctType}, kTrailing | kAnyCase};
};
inline constexpr AcctChartOfAccountsTable AcctChartOfAccounts;

// A copy of the accounting service's contacts.
struct AcctContactsTable : TableSchema {
    constexpr AcctContactsTable() : TableSchema({.name = "AcctContacts"}) {}

    Text ContactID{this, "ContactID", 128};
    Text Name{this, "Name", 255};
    Text ContactNumber{this, "ContactNumber", 50};
    Text AccountNumber{this, "AccountNumber", 50};

    Index primary{this, "", {ContactID}, kTrailing};
    Index iName{this, "iName", {Name}, kTrailing};
};
inline constexpr AcctContactsTable AcctContacts;

// The connection to the accounting service.
struct AcctXeroTable : TableSchema {
    constexpr AcctXeroTable() : TableSchema({.name = "AcctXero"}) {}

    Text AcctId{this, "AcctId", 15};
    Memo IDToken{this, "IDToken"};
    Memo AccessToken{this, "AccessToken"};
    Memo RefreshToken{this, "RefreshToken"};
    Timestamp DateToken{this, "DateToken"};
    Text Tenant{this, "Tenant", 128};
    Text TenantName{this, "TenantName", 128};

    Index primary{this, "", {AcctId}, kTrailing | kAnyCase};
};
inline constexpr AcctXeroTable AcctXero;

// The named queries of the text-file export.
struct AcctExportTable : TableSchema {
    constexpr AcctExportTable()
        : TableSchema({.name = "AcctExport", .description = "Accounting Export", .version = 3}) {}

    AutoInc AcctID{this, "AcctID"};
    Text Name{this, "Name", 60};
    Text Description{this, "Description", 80};
    Memo SQL{this, "SQL"};
    Integer OrderNo{this, "OrderNo", "-1"};
    DateOnly Date1{this, "Date1"};
    DateOnly Date2{this, "Date2"};
    Text String1{this, "String1", 30};
    Text String2{this, "String2", 30};
    Text String3{this, "String3", 30};

    Index primary{this, "", {AcctID}};
    Index iName{this, "iName", {Name}, kTrailing};
    Index iDescription{this, "iDescription", {Description}, kTrailing | kAnyCase};
    Index iOrderNo{this, "iOrderNo", {OrderNo}};
};
inline constexpr AcctExportTable AcctExport;

// The file format of the text-file export, in one row.
struct SystemAcctExportTable : TableSchema {
    constexpr SystemAcctExportTable()
        : TableSchema({.name = "SystemAcctExport", .description = "Account Export Options"}) {}

    Integer AeoId{this, "AeoId", "1"};
    Boolean ColumnTitles{this, "ColumnTitles", "True"};
    Text FieldDelimeter{this, "FieldDelimeter", 5, ","};
    Text TextQualifier{this, "TextQualifier", 1, "'"};
    Text DateFormat{this, "DateFormat", 3, "DMY"};
    Text DateDelimeter{this, "DateDelimeter", 1, "/"};
    Boolean UseCurrencySymbol{this, "UseCurrencySymbol", "False"};
    Text CurrencySymbol{this, "CurrencySymbol", 1, "$"};
    Text LogicalValueTrue{this, "LogicalValueTrue", 10, "True"};
    Text LogicalValueFalse{this, "LogicalValueFalse", 10, "False"};
    Text FileLocation{this, "FileLocation", 512};
    Text FileExtension{this, "FileExtension", 5, "csv"};
    Boolean AddDateTimeToFileName{this, "AddDateTimeToFileName", "True"};

    Index primary{this, "", {AeoId}};
};
inline constexpr SystemAcctExportTable SystemAcctExport;

}  // namespace kovra
