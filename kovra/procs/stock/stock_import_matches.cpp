// Finding the item that a line of a supplier's price list updates, whatever blanks either part number has, and updating
// it.

#include <map>

#include "kovra/procs/company/datasets.h"
#include "kovra/procs/stock/stock_import.h"
#include "kovra/schema/tables.h"

namespace kovra {

PartNumberMatches::PartNumberMatches(Company& company) {
    for (Records& item : company.All(Stock)) {
        const QString number = item.Get(Stock.SuppPartNo);
        const QString trimmed = number.trimmed();
        if (trimmed.size() != number.size())
            blanked_.emplace(std::pair(item.Get(Stock.ManCodeId), trimmed.toCaseFolded()), item.Get(Stock.StockId));
    }
}

namespace {

// Moves `items` to the first item, as the index holds them, whose number is `number`, letter case aside. The index does
// not tell trailing blanks apart, so it may first stand on an item whose number differs from it so.
bool SeatOn(CompanyTable& items, int manCodeId, const QString& number) {
    if (!items.FindKey({manCodeId, number}))
        return false;
    const QString wanted = number.toCaseFolded();
    for (; !items.Eof() && items.Get(Stock.ManCodeId) == manCodeId; items.Next()) {
        const QString stored = items.Get(Stock.SuppPartNo).toCaseFolded();
        if (stored == wanted)
            return true;
        if (stored.trimmed() != wanted.trimmed())
            break;
    }
    return false;
}

}  // namespace

std::optional<QString> PartNumberMatches::Find(Company& company, CompanyTable& items, const ImportKey& key) const {
    const bool found = items.FindKey({key.manCodeId, key.suppPartNo});
    const QString folded = key.suppPartNo.toCaseFolded();
    const auto [first, end] = blanked_.equal_range({key.manCodeId, folded});
    if (first == end)
        return found ? std::optional(key.suppPartNo) : std::nullopt;
    // Every item that matches, as it stands now: the index's and those stored with blanks, which may have changed.
    struct Match {
        QString number;  // as stored
        QString description;
    };
    std::map<int, Match> matched;
    const auto take = [&](const Dataset& item) {
        const QString number = item.Get(Stock.SuppPartNo);
        if (item.Get(Stock.ManCodeId) == key.manCodeId && number.trimmed().toCaseFolded() == folded)
            matched.emplace(item.Get(Stock.StockId), Match{number, item.Get(Stock.Description)});
    };
    if (found) {
        while (!items.Eof() && items.Get(Stock.ManCodeId) == key.manCodeId &&
               items.Get(Stock.SuppPartNo).toCaseFolded() == folded) {
            take(items);
            items.Next();
        }
    }
    for (auto blanked = first; blanked != end; ++blanked) {
        if (const Records item = company.Find(Stock, {blanked->second}))
            take(item);
    }
    if (matched.empty())
        return std::nullopt;
    // The stored numbers, letter case aside, each with one of its items as stored.
    std::map<QString, QString> stored;
    QStringList named;
    for (const auto& [id, item] : matched) {
        stored.emplace(item.number.toCaseFolded(), item.number);
        named << QString("\"%1\" (%2)").arg(item.number, item.description);
    }
    // The line as read tells its item from those that differ from it only by blanks, and the item keeps the number
    // that tells it apart; failing that, the line's number trimmed does.
    const bool alone = stored.size() == 1;
    if (const auto own = stored.find(key.asRead.toCaseFolded()); own != stored.end())
        return SeatOn(items, key.manCodeId, own->second) ? std::optional(alone ? key.suppPartNo : key.asRead)
                                                         : std::nullopt;
    if (const auto own = stored.find(folded); own != stored.end())
        return SeatOn(items, key.manCodeId, own->second) ? std::optional(key.suppPartNo) : std::nullopt;
    if (!alone) {
        const QString last = named.takeLast();
        throw UserError(QString("The supplier part number %1 matches %2 stock items, whose part numbers differ only by "
                                "blanks: %3 and %4.")
                            .arg(key.suppPartNo)
                            .arg(matched.size())
                            .arg(named.join(", "), last));
    }
    return SeatOn(items, key.manCodeId, stored.begin()->second) ? std::optional(key.suppPartNo) : std::nullopt;
}

std::optional<int> UpdateImportedItem(Company& company, const PartNumberMatches& matches, const ImportKey& key,
                                      const QStringList& values, const ImportMapping& mapping,
                                      const ImportFormat& format, const ImportPricing& pricing) {
    Transaction transaction(company);
    CompanyTable item(company, Stock.iManSuppPart);
    item.Open();
    const std::optional<QString> number = matches.Find(company, item, key);
    if (!number)
        return std::nullopt;
    item.Edit();
    try {
        FillImportedItem(company, item, values, mapping, format, pricing);
        item.Set(Stock.SuppPartNo, *number);
        item.Post();
    } catch (...) {
        item.Cancel();
        throw;
    }
    transaction.Commit();
    return item.Get(Stock.StockId);
}

}  // namespace kovra
