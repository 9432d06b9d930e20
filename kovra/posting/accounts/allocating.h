#pragma once

// Allocating by hand. Each change is one transaction, which checks the payer again and keeps Tran.FullyPaid right.

#include <functional>

#include "kovra/procs/company.h"

namespace kovra {

// The document whose value is being spread. Number 0 is the clean-up, which sets open documents against each other and
// has no value of its own.
struct Allocator {
    TranKey document;
    double value = 0;

    bool IsCleanup() const { return document.no == 0; }
};

inline constexpr char kOverAllocated[] = "You have over allocated. Please deallocate before finalising.";

// What a stored order, invoice or credit has to spread: its total, but for a credit without what has been refunded or
// taken up by other documents.
double ValueToAllocate(Company& company, const TranKey& document);

double Unallocated(Company& company, const Allocator& payer);
// Whether it has allocations, and they come to more than its value.
bool OverAllocated(Company& company, const Allocator& payer);

// Settles as much of `paid` as the payer has left; nothing when that document is not open. False when the two are
// linked already.
bool Allocate(Company& company, const Allocator& payer, const TranKey& paid);

// Runs `write`, which changes or removes the link to `paid`. Throws VQ_Error, before that, when the link's amount rises
// by more than the payer has left.
void ChangeAllocation(Company& company, const Allocator& payer, const TranKey& paid, double rise,
                      const std::function<void()>& write);

void DeleteEmptyAllocations(Company& company, const Allocator& payer);

}  // namespace kovra
