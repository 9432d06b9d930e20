#pragma once

// What the sample company has before it trades: its settings, codes, items and accounts.

#include <vector>

#include "devtools/sample/dice.h"
#include "devtools/sample/sample_company.h"

namespace kovra {

struct Catalogue {
    struct Item {
        int id;
        int supplierId;
        bool byTheMetre;
    };
    struct Customer {
        int id;
        int branchId;
        QString address;
        int promptness;  // pays at one in this many reminders
    };

    std::vector<int> staff;
    std::vector<int> paymentTypes;
    std::vector<int> rooms;
    std::vector<int> suppliers;
    std::vector<Item> items;
    std::vector<Customer> customers;
};

Catalogue AddCatalogue(Company& company, const SamplePlan& plan, Dice& dice);

}  // namespace kovra
