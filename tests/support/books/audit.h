#pragma once

// What the parts of the books checker share.

#include <QStringList>
#include <cmath>
#include <map>
#include <vector>

#include "kovra/procs/company/database.h"
#include "kovra/schema/tables.h"

namespace testing_support {

// Money and quantities are compared and added up in whole hundredths.
using Hundredths = long long;
inline Hundredths ToHundredths(double value) {
    return std::llround(value * 100);
}

struct StoredLine {
    int lineNo;
    kovra::ShadeKey shade;
    Hundredths ordered;
    Hundredths supplied;
    Hundredths net;
    Hundredths tax;
    Hundredths gross;
    double price;  // with tax where the company enters prices so
    double discount;
    bool inContainer;
};

struct StoredDocument {
    kovra::TranKey key;
    int accountId;
    int allocNo;
    int childTran;
    platform::Date finalised;
    bool taxExempt;
    bool fullyPaid;
    double charge;  // for delivery, or of a credit for handling
    double discount;
    Hundredths payment;
    Hundredths totalAdj;
    Hundredths gstAdj;
    Hundredths tax;
    Hundredths total;
    bool isDiscountCredit = false;  // it stands for a payment's discount, and is posted with that payment
    std::vector<StoredLine> lines;

    bool Is(std::initializer_list<const char*> kinds) const { return kovra::IsOneOf(key.type, kinds); }
};

class Audit {
public:
    explicit Audit(kovra::Database& source);

    StoredDocument* Find(const kovra::TranKey& key);

    void Fault(const QString& subject, const QString& what) { faults << subject + ": " + what + '.'; }
    // "<subject>: <what> is 5.00, but <source> 7.00."
    void Expect(const QString& subject, const char* what, Hundredths stored, const char* source, Hundredths expected,
                Hundredths tolerance = 0);

    kovra::Database& database;
    const bool pricesIncludeTax;
    std::map<std::pair<int, QString>, StoredDocument> documents;
    QStringList faults;

private:
    void ReadHeaders();
    void ReadLines();
    void MarkDiscountCredits();
};

QString NameOf(const kovra::TranKey& document);

void CheckStock(Audit& audit);
void CheckAccounts(Audit& audit);
void CheckAllocations(Audit& audit);
void CheckDocumentTotals(Audit& audit);
void CheckMonthlyTotals(Audit& audit);
void CheckSearchedTexts(Audit& audit);

}  // namespace testing_support
