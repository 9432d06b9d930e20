#pragma once

// An amount and its tax at a rate in per cent, worked out to the cent. Every sum of tax goes through these, so that a
// price, a line, a document and a charge agree to the cent.

namespace kovra {

double WithTax(double amount, double rate);
double WithoutTax(double amount, double rate);
// The tax held in an amount that includes it.
double TaxWithin(double amount, double rate);

}  // namespace kovra
