/*
 * Looks through ledgers, documents and shades for whatever keeps a record from being deleted or
 * archived. The checks for use ask whether a record has moved or stands in documents that count;
 * those for archiving ask about balances, bookings and recent dates. AnyOf does the walking for
 * both and ends at the first row that fits.
 */
#include "kovra/procs/in_use.h"

#include "kovra/procs/accounts/balances.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

template <typename Predicate>
bool AnyOf(Records rows, Predicate holds) {
    for (const Records& row : rows) {
        if (holds(row))
            return true;
    }
    return false;
}

// The rows are found by account or client id alone, so the kinds are what ties them to the side. A
// document of a kind in neither list does not count.
bool HasDocuments(Records documents, const AccountSide& side) {
    return AnyOf(std::move(documents), [&](const Records& document) {
        const QString kind = document.Get(Tran.TranType);
        return IsOneOf(kind, side.openKinds) || IsOneOf(kind, side.finalKinds);
    });
}

// The date applies to documents of any kind, and one dated on `since` itself counts as recent.
bool HasOpenOrRecentDocuments(Records documents, const AccountSide& side, Date since) {
    return AnyOf(std::move(documents), [&](const Records& document) {
        return IsOneOf(document.Get(Tran.TranType), side.openKinds) || document.Get(Tran.TranDate) >= since;
    });
}

}  // namespace

bool CodeIsInUse(Company& company, const TableSchema& table, const AnyColumn& column, const Value& value) {
    const Records rows = company.All(table);
    return rows && rows.Data().Locate(column, {value});
}

bool CodeIsInUse(Company& company, const TableColumn<int>& column, int value, const QStringList& kinds) {
    const Records documents = company.All(Tran);
    // Each kind is sought together with the value, since both must be in the same document.
    return std::ranges::any_of(kinds, [&](const QString& kind) {
        return documents && documents.Data().Locate({column, Tran.TranType}, {value, kind});
    });
}

// An opening balance, in any letter case, is not a movement, so an item with nothing else counts
// as unused.
bool StockIsInUse(Company& company, int stockId) {
    const auto isMovement = [](const Records& row) {
        return row.Get(StockLedger.Comment).compare(kOpeningBalance, Qt::CaseInsensitive) != 0;
    };
    return AnyOf(company.Range(StockLedger, {stockId}), isMovement) || company.Exists(TranDetail.iStock, {stockId});
}

// Finalised documents do not count, so a shade found only on those is not in live use.
bool ShadeNotInLiveUse(Company& company, const ShadeKey& shade) {
    return !AnyOf(company.Range(TranDetail.iStock, shade), [](const Records& line) {
        const QString kind = line.Get(TranDetail.TranType);
        return IsOneOf(kind, kCustomers.openKinds) || IsOneOf(kind, kSuppliers.openKinds);
    });
}

bool AccountNotInLiveUse(Company& company, const AccountSide& side, int accountId) {
    return !HasDocuments(company.Range(Tran.iDebCred, {accountId}), side);
}

bool ClientNotInLiveUse(Company& company, int clientId) {
    return !HasDocuments(company.Range(Tran.iClientId, {clientId}), kCustomers);
}

bool StockToBeArchived(Company& company, int stockId) {
    const Records item = company.Find(Stock, {stockId});
    return !item || item.Get(Stock.Archive);
}

bool AccountOkToArchive(Company& company, const AccountSide& side, int accountId, Date archiveDate) {
    return TotalBalance(company, side, accountId) == 0 &&
           !HasOpenOrRecentDocuments(company.Range(Tran.iDebCred, {accountId}), side, archiveDate);
}

bool ClientOkToArchive(Company& company, int clientId, Date archiveDate) {
    return !HasOpenOrRecentDocuments(company.Range(Tran.iClientId, {clientId}), kCustomers, archiveDate);
}

bool StockOkToArchive(Company& company, int stockId, Date archiveDate) {
    // Rounding keeps a remainder such as 0.001 from counting as a booking.
    const auto isBooked = [](const Records& shade) {
        return Round2(shade.Get(Shades.OnHold)) != 0 || Round2(shade.Get(Shades.OnOrder)) != 0;
    };
    // A line is dated by its document, so the date is looked up in the header.
    const auto isRecent = [&](const Records& line) {
        return company.Lookup(Tran.TranDate, TranKeyOf(line)) >= archiveDate;
    };
    return !AnyOf(company.Range(Shades, {stockId}), isBooked) &&
           !AnyOf(company.Range(TranDetail.iStock, {stockId}), isRecent);
}

}  // namespace kovra
