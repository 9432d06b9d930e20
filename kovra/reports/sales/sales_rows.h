#pragma once

// What the sales reports share in working out their rows.

#include <unordered_map>

#include "kovra/reports/declarations.h"

namespace kovra {

// The letter of the account type chosen in eAcctType; empty for all customers.
QString ChosenAccountType(const FilterPanel& filters);

// What a report needs of each customer, read once.
class CustomerFacts {
public:
    struct Facts {
        int group = 0;
        QString accountType;
        QString company;
        QString phone;
        bool exists = false;
    };

    explicit CustomerFacts(Company& company) : company_(company) {}
    const Facts& Of(int debtorId);
    // A customer that no longer exists has no account type.
    bool HasAccountType(int debtorId, const QString& accountType) {
        return accountType.isEmpty() || Of(debtorId).accountType == accountType;
    }

private:
    Company& company_;
    std::unordered_map<int, Facts> facts_;
};

// What a report needs of each stock item, read once. An item that does not exist, such as that of a text line, costs
// nothing and has no unit.
class ItemFacts {
public:
    struct Facts {
        double costPrice = 0;
        QString unit;
        int stockGroup = 0;
        QString description;
    };

    explicit ItemFacts(Company& company) : company_(company) {}
    const Facts& Of(int stockId);

private:
    Company& company_;
    std::unordered_map<int, Facts> facts_;
};

// The description of each code.
class CodeNames {
public:
    explicit CodeNames(Company& company) : company_(company) {}
    const QString& Of(int codeId);

private:
    Company& company_;
    std::unordered_map<int, QString> names_;
};

// The present cost price of each item.
class ItemCosts {
public:
    explicit ItemCosts(Company& company) : items_(company) {}
    double Of(int stockId) { return items_.Of(stockId).costPrice; }

private:
    ItemFacts items_;
};

}  // namespace kovra
