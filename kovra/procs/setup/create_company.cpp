/*
 * Builds a company's database and fills it with the rows it starts from. Tables are made from
 * their schema when they do not exist, and a security table gets its first rows only in the run
 * that creates it. The other rows are added in one transaction, where each seeding step first
 * looks at what is stored. CreateCompany runs the whole chain, and its order matters: folder,
 * tables, then rows, since the seeding reads and writes tables that must exist by then.
 */
#include "kovra/procs/setup/create_company.h"

#include "kovra/procs/company/datasets.h"
#include "kovra/procs/company/login.h"
#include "kovra/schema/definitions.h"
#include "kovra/schema/rights.h"
#include "kovra/schema/tables.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

constexpr int kFullAccessGroup = 1;
constexpr int kAdministratorId = 1;
constexpr int kMoneyGreen = 0xC0DCC0;

// Picks the rows by the address of the table, so callers must pass the schema objects themselves
// and not copies. Access and GrpColl share the loop at the end: each right gives one row in either
// table, with its name in Access and the full access group in GrpColl. Together they grant that
// group every seeded right. Another table added to SecurityTables() needs a case of its own, or it
// would be given GrpColl's columns.
std::vector<Changes> SeedRowsOf(const TableSchema& table, const QString& administratorPassword) {
    if (&table == &Groups)
        return {{{Groups.Group_ID, kFullAccessGroup}, {Groups.Group_Name, "Full Access"}}};
    if (&table == &UserAcc) {
        return {{{UserAcc.User_ID, kAdministratorId},
                 {UserAcc.Access_ID, kFullAccessGroup},
                 {UserAcc.Type, UserAcc.kGroup}}};
    }
    if (&table == &Users) {
        return {{{Users.User_ID, kAdministratorId},
                 {Users.User_Name, kAdministratorName},
                 {Users.User_Password, administratorPassword},
                 {Users.User_Enabled, true},
                 {Users.User_Admin, true}}};
    }
    std::vector<Changes> rows;
    for (const Right& right : SeededRights()) {
        rows.push_back(
            {{Access.Access_ID, right.id},
             &table == &Access ? Change{Access.Access_Name, right.name} : Change{GrpColl.Group_ID, kFullAccessGroup}});
    }
    return rows;
}

void SeedSettings(Database& database) {
    if (!database.All(System))
        database.Insert(System, {{System.CompanyBackground, kMoneyGreen}, {System.DatabaseType, "LIVE"}});

    // Read after the insert above, so that a row made just now is found too.
    Records settings = database.All(System);
    // Fills a supplier value only when it is 0 and the customer one is not. With CurrMonth 7 and
    // CredCurrMonth 0 the suppliers get 7; with CredCurrMonth 6 they keep 6.
    const auto follow = [&](const Column<int>& suppliers, const Column<int>& customers) {
        if (settings.Get(suppliers) == 0 && settings.Get(customers) != 0)
            settings.Update({{suppliers, settings.Get(customers)}});
    };
    follow(System.CredCurrMonth, System.CurrMonth);
    follow(System.CredCurrYear, System.CurrYear);
}

void SeedPriceTypes(Database& database) {
    static constexpr std::pair<const char*, const char*> kPriceTypes[] = {
        {"C", "Cost Price"}, {"P1", "Price 1"},           {"P2", "Price 2"},     {"P3", "Price 3"},
        {"P4", "Price 4"},   {"Q", "Debtor In Question"}, {"R", "Retail Price"}, {"W", "Wholesale Price"}};
    // The code "C" stands for the whole set: while it is there, another price type that has been
    // deleted is not added again.
    if (database.Exists(Codes.iTypeLamTop, {CodeKind::PriceType, "C"}))
        return;
    for (const auto& [letters, name] : kPriceTypes) {
        database.Insert(
            Codes, {{Codes.CodeType, CodeKind::PriceType}, {Codes.LamTopLabel, letters}, {Codes.Description, name}});
    }
}

void SeedRoomLocations(Database& database) {
    // One room location of any name is enough to skip the list, so a company's own choice of
    // places is left alone.
    if (database.Exists(Codes.iCodeType, {CodeKind::RoomLocation}))
        return;
    int place = 0;
    for (const char* name : {"Wall", "Decor", "Listello", "Skirting", "Floor Covering", "Soap Holder", "Taps", "Basin",
                             "Bath", "Laminate Top", "Laminate Facing"}) {
        // Amount numbers the places in the order of the list, from 1 for Wall to 11 for Laminate
        // Facing.
        database.Insert(Codes,
                        {{Codes.CodeType, CodeKind::RoomLocation}, {Codes.Description, name}, {Codes.Amount, ++place}});
    }
}

// Earlier versions kept the counters in the settings, under the same names.
void SeedCounters(Database& database) {
    if (database.All(SysNexts))
        return;
    const Records settings = database.All(System);
    Changes counters;
    for (const ColumnLayout* counter : SysNexts.Columns()) {
        // A counter without a column of its name in the settings, or with 0 there, is left out of
        // the new row.
        const Field* former = settings.Data().FindField(counter->column->Name());
        if (former && former->AsInteger() != 0)
            counters.emplace_back(*counter->column, *former);
    }
    database.Insert(SysNexts, counters);
}

}  // namespace

// The table is asked for exclusively before the check. Definitions are assigned only when it does
// not exist, so an existing table is not altered here; that is the work of RestructureTable.
bool CreateMissingTable(Database& database, const TableSchema& table) {
    CompanyTable component(database, table);
    component.SetExclusive(true);
    if (component.Exists())
        return false;
    component.FieldDefs() = FieldDefsOf(table);
    component.IndexDefs() = IndexDefsOf(table);
    component.CreateTable(OptionsOf(table, database.TablePassword()));
    return true;
}

void CreateTables(Database& database, const TableProgress& progress) {
    const int total = static_cast<int>(CompanyTables().size());
    int done = 0;
    for (const TableSchema* table : CompanyTables()) {
        // The count goes up before the call, so with 40 tables the first report is 1 of 40 and the
        // last 40 of 40.
        if (progress)
            progress(++done, total);
        CreateMissingTable(database, *table);
    }
}

void CreateSecurityTables(Database& database, const QString& administratorPassword) {
    for (const TableSchema* table : SecurityTables()) {
        // A table that was there already gets no rows, which keeps the users, passwords and rights
        // it holds.
        if (!CreateMissingTable(database, *table))
            continue;
        Transaction transaction(database);
        for (const Changes& row : SeedRowsOf(*table, administratorPassword))
            database.Insert(*table, row);
        transaction.Commit();
    }
}

// The settings come first because SeedCounters reads their row for the former counter values.
void CheckPriceTypes(Database& database) {
    Transaction transaction(database);
    SeedSettings(database);
    SeedPriceTypes(database);
    SeedRoomLocations(database);
    SeedCounters(database);
    transaction.Commit();
}

void CreateCompany(const Connection& connection, const NewCompany& company, const TableProgress& progress) {
    EnsureFolder(connection.folder);
    Database database(connection);
    CreateTables(database, progress);
    CreateSecurityTables(database, company.administratorPassword);

    Transaction transaction(database);
    CheckPriceTypes(database);
    // The month is set only while the customer ledger has none, so a second run does not move a
    // ledger in use. Any day in March 2024 gives month 3 and year 2024 to both ledgers.
    if (company.ledgerMonth && database.Setting(System.CurrMonth) == 0) {
        const int month = company.ledgerMonth->Month();
        const int year = company.ledgerMonth->Year();
        database.ChangeSettings(System, {{System.CurrMonth, month},
                                         {System.CurrYear, year},
                                         {System.CredCurrMonth, month},
                                         {System.CredCurrYear, year}});
    }
    if (!database.All(Regist))
        database.Insert(Regist, {{Regist.Name, company.name}});
    transaction.Commit();
}

}  // namespace kovra
