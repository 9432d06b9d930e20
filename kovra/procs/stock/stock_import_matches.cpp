// Finding the item that a line of a supplier's price list updates, whatever blanks either part number has, and updating
// it.

#include <set>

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

bool PartNumberMatches::Find(Company& company, CompanyTable& items, const ImportKey& key) const {
    const bool found = items.FindKey({key.manCodeId, key.suppPartNo});
    const QString folded = key.suppPartNo.toCaseFolded();
    const auto [first, end] = blanked_.equal_range({key.manCodeId, folded});
    if (first == end)
        return found;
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
    // The line's own number, letter case aside, tells its item from those that differ from it only by blanks.
    bool own = false;
    std::set<QString> stored;
    QStringList named;
    for (const auto& [id, item] : matched) {
        if (item.number.toCaseFolded() == folded)
            own = true;
        stored.insert(item.number.toCaseFolded());
        named << QString("\"%1\" (%2)").arg(item.number, item.description);
    }
    if (!own && stored.size() > 1) {
        const QString last = named.takeLast();
        throw UserError(QString("The supplier part number %1 matches %2 stock items, whose part numbers differ only by "
                                "blanks: %3 and %4.")
                            .arg(key.suppPartNo)
                            .arg(matched.size())
                            .arg(named.join(", "), last));
    }
    // Items stored alike give the first of them, as the index holds them.
    if (own)
        return items.FindKey({key.manCodeId, key.suppPartNo});
    return !matched.empty() && items.FindKey({key.manCodeId, matched.begin()->second.number});
}

std::optional<int> UpdateImportedItem(Company& company, const PartNumberMatches& matches, const ImportKey& key,
                                      const QStringList& values, const ImportMapping& mapping,
                                      const ImportFormat& format, const ImportPricing& pricing) {
    Transaction transaction(company);
    CompanyTable item(company, Stock.iManSuppPart);
    item.Open();
    if (!matches.Find(company, item, key))
        return std::nullopt;
    item.Edit();
    try {
        FillImportedItem(company, item, values, mapping, format, pricing);
        item.Post();
    } catch (...) {
        item.Cancel();
        throw;
    }
    transaction.Commit();
    return item.Get(Stock.StockId);
}

}  // namespace kovra
