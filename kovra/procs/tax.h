#pragma once

// An amount and its tax at a rate in per cent, worked out to the cent. Every sum of tax goes through these, so that a
// price, a line, a document and a charge agree to the cent.

namespace kovra {

// The tax on an amount that excludes it, in long double and not yet rounded: a document adds the tax of its charges to
// that of its lines before it rounds the sum.
long double TaxOn(long double amount, long double rate);

double WithTax(double amount, double rate);
double WithoutTax(double amount, double rate);
// The tax held in an amount that includes it.
double TaxWithin(double amount, double rate);

}  // namespace kovra
