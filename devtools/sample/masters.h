#pragma once

// Plain ways to put codes, items and accounts into a company, for tests and for the sample company. What a description
// leaves out is the company's first of that kind; `more` sets any other column. Each gives the new row's id.

#include <vector>

#include "kovra/procs/company.h"

namespace kovra {

// What AddBasics made.
struct Basics {
    int branch = 0;         // "Head Office"
    int staff = 0;          // "Pat Seller"
    int tax = 0;            // "GST", 10 per cent
    int manufacturer = 0;   // "Terra Ceramics"
    int itemType = 0;       // "Floor Tile"
    int stockGroup = 0;     // "Tiles"
    int customerGroup = 0;  // "Trade"
    int cash = 0;           // the payment type "Cash"
    int adjustment = 0;     // the adjustment code "Correction"
    int warehouse = 0;      // "Main Warehouse"
    int bay = 0;            // "Bay A"
    int location = 0;       // "A1"
    int otherLocation = 0;  // "A2"
};

// One of everything that a document needs, and 10 per cent tax on everything. Warehouses stay switched off.
Basics AddBasics(Company& company);

int AddBranch(Company& company, const QString& name, const Changes& more = {});
int AddListCode(Company& company, const QString& kind, const QString& description, const Changes& more = {});
int AddBay(Company& company, int warehouseId, const QString& name);
int AddLocation(Company& company, int bayId, const QString& name);

// The lowest id among the codes of a kind; 0 when there are none.
int FirstCode(Company& company, const QString& kind);

struct NewShade {
    QString shade = "A1";
    double qty = 0;
    int locationId = 0;  // used where the company uses warehouses
};

// Counted in square metres, it is 500 x 500 (four pieces to the metre), four to a box of 20 kg, 40 boxes to a pallet.
struct NewItem {
    QString description;
    double cost = 20;  // prices are without tax
    double retail = 50;
    double wholesale = 40;
    QString unit = QtyUnit::Metres;  // or Pieces
    std::vector<NewShade> shades = {{"A1", 100}};
    Changes more;
};
int AddItem(Company& company, const NewItem& item);
// With its opening stock.
void AddShade(Company& company, int stockId, const NewShade& shade);

// An account customer who pays retail prices.
int AddCustomer(Company& company, const QString& name, const Changes& more = {});
int AddClient(Company& company, const QString& first, const QString& surname, const Changes& more = {});
int AddSupplier(Company& company, const QString& name, const Changes& more = {});

}  // namespace kovra
