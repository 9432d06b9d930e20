#include "kovra/procs/tax.h"

#include "platform/core/xprocs.h"

namespace kovra {

// In long double, as the amounts of documents are added up.
long double TaxOn(long double amount, long double rate) {
    return amount * rate / 100;
}

double WithTax(double amount, double rate) {
    return Round2(amount + TaxOn(amount, rate));
}

double WithoutTax(double amount, double rate) {
    return Round2(amount / (static_cast<long double>(rate) / 100 + 1));
}

double TaxWithin(double amount, double rate) {
    const long double total = amount;
    return Round2(total - total / (static_cast<long double>(rate) / 100 + 1));
}

}  // namespace kovra
