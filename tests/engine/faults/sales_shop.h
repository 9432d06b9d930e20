#pragma once

// A shop whose every commit adds a sale, its lines and their sum to three tables, one of them with a memo; and what
// a later session finds of it.

#include <functional>
#include <string>

#include "tests/support/engine/tables.h"

namespace testing_support {

void CreateShop(TableUser& user);

// Commits the sales from first to last, one a transaction, and acknowledges each once its commit has returned.
void Sell(TableUser& user, int firstSale, int lastSale, const std::function<void(int)>& acknowledge,
          bool toDisk = false);

struct ShopState {
    bool sound = true;         // every table opens and verifies as it is, with no repair
    bool whole = true;         // the sales, their lines and the sum agree: no commit is there in part
    int sales = 0;             // the sum
    bool salesInOrder = true;  // each sale up to the sum is there, with its lines
};

// Looks at the shop from a fresh session.
ShopState InspectShop(const std::string& folder);

}  // namespace testing_support
