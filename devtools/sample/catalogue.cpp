/*
 * Fills a company with settings, branches, code lists, suppliers, items, customers and clients,
 * and returns the ids and facts that later steps need. One maker object does it all in one
 * transaction, keeping the ids it creates in its members for the steps that follow. The order
 * therefore matters: codes come before the records that refer to them, and suppliers before the
 * items they supply. Names cycle through fixed lists by number, while prices, quantities and
 * addresses come from the shared dice, so one more or one fewer roll changes everything drawn
 * after it.
 */
#include "devtools/sample/catalogue.h"

#include "devtools/sample/masters.h"
#include "kovra/schema/tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// Positions matter here: makers_ and the suppliers are filled in this order and looked up by the
// same index. The last entry supplies the sundries and the others supply the tiles.
constexpr const char* kMakers[] = {"Terra Ceramics", "Ardesia Nova", "Bluewater Porcelain",
                                   "Casa Lumen",     "Monte Verde",  "Northgate Building Products"};
// The lists that make up a tile's name have 13, 11, 5 and 7 entries with the sizes, which gives
// 5005 different names. A new length must share no factor with the other three, or names repeat
// sooner.
constexpr const char* kRanges[] = {"Slate",  "Travertine", "Basalt",   "Limestone", "Marble", "Terrazzo", "Granite",
                                   "Quartz", "Sandstone",  "Concrete", "Timber",    "Cotto",  "Onyx"};
constexpr const char* kColours[] = {"Ivory", "Charcoal", "Sand",  "Ash",  "Pearl", "Mocha",
                                    "Storm", "Bone",     "Olive", "Rust", "Snow"};
constexpr const char* kFinishes[] = {"Matt", "Gloss", "Honed", "External", "Satin"};
constexpr const char* kSundries[] = {"Adhesive 20 kg", "Grout 5 kg", "Sealer 1 L", "Edge Trim 3 m", "Silicone 300 ml"};
constexpr const char* kFirstNames[] = {"Alex",  "Bianca", "Chris", "Dana", "Eli", "Farah",
                                       "Grant", "Hana",   "Ivan",  "Jo",   "Kim"};
constexpr const char* kSurnames[] = {"Abbott", "Brennan", "Costa",  "Dalton", "Evans",  "Fraser",
                                     "Gupta",  "Haddad",  "Ingram", "Jensen", "Keller", "Lowe",
                                     "Moreno", "Nguyen",  "O'Neil", "Petrov", "Quinn"};
constexpr const char* kTrades[] = {"Tiling", "Homes", "Builders", "Bathrooms", "Interiors", "Renovations", "Pools"};
constexpr const char* kStreets[] = {"Station St", "Wattle Ave", "Beach Rd", "Mill Lane", "Park Tce", "Quarry Rd"};
constexpr const char* kTowns[] = {"Eastport", "Millbrook", "Northfield", "Riverside", "Westhaven"};

// Width and length are in millimetres; AddTile divides their product by a million to get square
// metres.
struct TileSize {
    int width;
    int length;
    int inBox;
};
constexpr TileSize kSizes[] = {{300, 300, 11}, {300, 600, 8},  {600, 600, 4}, {450, 450, 6},
                               {200, 1200, 5}, {600, 1200, 2}, {100, 300, 32}};

// The lists' lengths have no common factor, so counting through several at once repeats no combination early.
template <typename Choices>
QString Nth(const Choices& choices, int n) {
    // Wraps round at the end of the list. Tile 14 takes range 1, colour 3, finish 4 and size 0,
    // which gives "Travertine Ash Satin 300x300".
    return choices[n % std::ssize(choices)];
}

// " 2", " 3", ... once `distinct` names have been used.
QString Repeat(int n, int distinct) {
    // With 119 customer names, number 118 gets no suffix and number 119, which is "Abbott Tiling"
    // again, gets " 2".
    return n < distinct ? QString() : QString(" %1").arg(n / distinct + 1);
}

// Made for a single call of Make, since the lists in its members only grow. It holds the company
// and the dice by reference, so both must outlive it.
class CatalogueMaker {
public:
    // Constructing the maker already writes to the company, through AddBasics.
    CatalogueMaker(Company& company, Dice& dice) : company_(company), dice_(dice), basics_(AddBasics(company)) {}

    Catalogue Make(const SamplePlan& plan) {
        AddCompanyDetails();
        AddCodeLists();
        for (const char* maker : kMakers)
            AddMaker(maker);
        // Every eighth item is a sundry, numbered on its own from 0: items 7, 15 and 23 become
        // sundries 0, 1 and 2. A plan of 120 items gives 105 tiles and 15 sundries.
        for (int n = 0; n < plan.items; ++n)
            n % 8 == 7 ? AddSundry(n / 8) : AddTile(n);
        for (int n = 0; n < plan.customers; ++n)
            AddTradeCustomer(n);
        // One client for every four customers, rounded down, so a plan of three has none. The
        // offsets start the names elsewhere in the lists than the customers' names: client 0 is
        // Dana Fraser. Clients are not part of the returned catalogue.
        for (int n = 0; n < plan.customers / 4; ++n)
            AddClient(company_, Nth(kFirstNames, n + 3), Nth(kSurnames, n + 5), Address());
        return made_;
    }

private:
    // In the columns that customers, clients and suppliers name alike.
    Changes Address() {
        // One roll decides both the town and its postcode, so the two agree: town 2 is Northfield
        // with 2410 + 14 = 2424. The rolls in the braces below run from left to right, as the
        // language guarantees for such lists.
        const int town = dice_.Between(0, std::ssize(kTowns) - 1);
        const int house = dice_.Between(1, 180);
        return {{Debtors.Address1, QString("%1 %2").arg(house).arg(dice_.Pick(kStreets))},
                {Debtors.Town, kTowns[town]},
                {Debtors.PCode, QString::number(2410 + 7 * town)},
                {Debtors.Phone, QString("02 5550 %1").arg(dice_.Between(1000, 9999))}};
    }

    // Returns every code of the kind, not just the new ones, so codes that were there before can
    // be picked as well.
    std::vector<int> AddCodes(const char* kind, std::initializer_list<const char*> names) {
        for (const char* name : names)
            AddListCode(company_, kind, name);
        std::vector<int> all;
        for (const Records& code : company_.Range(Codes.iCodeType, {kind}))
            all.push_back(code.Get(Codes.CodeId));
        return all;
    }

    void AddCompanyDetails() {
        constexpr char kAbn[] = "00 123 456 789";
        company_.ChangeSettings(
            System, {{System.UseWarehouse, true}, {System.CostPriceUpdate, "A"}, {System.HandlingFee, 10.0}});
        company_.ChangeSettings(Regist, {{Regist.Address1, "12 Wharf Rd"},
                                         {Regist.Town, "Eastport"},
                                         {Regist.PCode, "2410"},
                                         {Regist.Phone, "02 5550 0100"},
                                         {Regist.ABN, kAbn}});
        const auto details = [&](const char* street, const char* town, const char* phone) {
            return Changes{{Branch.Add1, street}, {Branch.Add2, town}, {Branch.Phone, phone}, {Branch.Abn, kAbn}};
        };
        // The branch that came with the basics is given its details here, and only the second one
        // is new. Customers are later spread over both.
        company_.Find(Branch, {basics_.branch}).Update(details("12 Wharf Rd", "Eastport 2410", "02 5550 0100"));
        branches_ = {basics_.branch, AddBranch(company_, "Westhaven Showroom",
                                               details("88 Beach Rd", "Westhaven 2438", "02 5550 0200"))};
    }

    void AddCodeLists() {
        made_.staff = AddCodes(CodeKind::Staff, {"Robin Marsh", "Sam Okafor", "Terry Lind"});
        made_.paymentTypes = AddCodes(CodeKind::PaymentType, {"Bank Transfer", "Card", "Cheque"});
        made_.rooms = AddCodes(CodeKind::Location, {"Bathroom", "Ensuite", "Kitchen", "Laundry", "Living", "Patio"});
        tileTypes_ = AddCodes(CodeKind::ItemType, {"Wall Tile"});
        customerGroups_ = AddCodes(CodeKind::CustomerGroup, {"Project Builder"});
        AddCodes(CodeKind::Adjustment, {"Breakage"});
        AddCodes(CodeKind::Vehicle, {"Truck 1", "Van"});
        AddCodes(CodeKind::Problem, {"Cracked Tile", "Lifting Tiles", "Grout Failure", "Wrong Shade"});
        // Added after tileTypes_ was read, and on purpose kept out of it: both are item types, and
        // a tile picks its type at random from that list.
        sundryType_ = AddListCode(company_, CodeKind::ItemType, "Sundry");
        sundryGroup_ = AddListCode(company_, CodeKind::StockGroup, "Fixing Materials");

        const int yard = AddListCode(company_, CodeKind::Warehouse, "Westhaven Yard");
        // Each warehouse gets one bay with four racks named after its letter, B1 to B4 and Y1 to
        // Y4.
        for (const auto& [warehouse, letter] : {std::pair(basics_.warehouse, 'B'), std::pair(yard, 'Y')}) {
            const int bay = AddBay(company_, warehouse, QString("Bay ") + letter);
            for (int rack = 1; rack <= 4; ++rack)
                AddLocation(company_, bay, letter + QString::number(rack));
        }
        // With no names to add, this only reads the list back, so it has to follow the loop that
        // adds the locations.
        locations_ = AddCodes(CodeKind::WarehouseLocation, {});
    }

    void AddMaker(const QString& name) {
        // The first maker takes over the manufacturer that the basics brought, and the others get
        // a code of their own. One entry is added here and one to the suppliers on each call,
        // which keeps the two lists in step.
        makers_.push_back(makers_.empty() ? basics_.manufacturer : AddListCode(company_, CodeKind::Manufacturer, name));
        const QString email = "orders@" + name.section(' ', 0, 0).toLower() + ".example";
        made_.suppliers.push_back(AddSupplier(company_, name, Address() + Changes{{Creditors.EMail, email}}));
    }

    // Completes an item that its caller has described and costed. A cost of 12.00 gives a retail
    // price of 26.40 and a wholesale price of 20.40. Each shade gets its own opening quantity of
    // 40 to 240 and its own location.
    void AddPricedItem(NewItem item, int maker, const std::vector<QString>& shades) {
        item.retail = Round2(item.cost * 2.2);
        item.wholesale = Round2(item.cost * 1.7);
        item.shades.clear();
        for (const QString& shade : shades) {
            const double qty = dice_.Between(40, 240);
            item.shades.push_back({shade, qty, dice_.Pick(locations_)});
        }
        // Counts the items made so far, so it must be read before this one is added to the list.
        // The first item gets 1, and with it part number TE10001 if it comes from the first maker.
        const auto serial = static_cast<qint64>(made_.items.size()) + 1;
        item.more = item.more + Changes{{Stock.ManCodeId, makers_[maker]},
                                        {Stock.SuppPartNo,
                                         QString(kMakers[maker]).left(2).toUpper() + QString::number(10'000 + serial)},
                                        {Stock.BarCode, QString::number(2'000'000'000'000 + serial)},
                                        {Stock.MinLevel, 30},
                                        {Stock.MaxLevel, 400}};
        made_.items.push_back({AddItem(company_, item), made_.suppliers[maker], item.unit == QtyUnit::Metres});
    }

    void AddTile(int n) {
        const TileSize& size = kSizes[n % std::ssize(kSizes)];
        // For 300 by 600 this is 0.18, which makes 5.5556 pieces to the square metre and a box
        // weight of 8 * 0.18 * 21 = 30.24.
        const double area = size.width * size.length / 1e6;
        const int distinct = std::ssize(kRanges) * std::ssize(kColours) * std::ssize(kFinishes) * std::ssize(kSizes);
        const QString name = QString("%1 %2 %3 %4x%5")
                                 .arg(Nth(kRanges, n), Nth(kColours, n), Nth(kFinishes, n))
                                 .arg(size.width)
                                 .arg(size.length);
        const Changes packing{{Stock.TypeCodeId, dice_.Pick(tileTypes_)},
                              {Stock.Measure1, size.width * 1.0},
                              {Stock.Measure2, size.length * 1.0},
                              {Stock.PConv, fltRound(1 / area, 4)},
                              {Stock.QtyInBox, size.inBox},
                              {Stock.BoxWeight, Round2(size.inBox * area * 21)}};
        std::vector<QString> shades;
        // Takes the first one, two or three letters, so no two shades of a tile share a letter and
        // their names cannot clash.
        for (const char batch : std::string_view("ABC", dice_.Between(1, 3)))
            shades.push_back(batch + QString::number(dice_.Between(10, 99)));
        // Rolled before the call because the cost rolls the dice too, and C++ does not fix the
        // order in which arguments are evaluated. The upper bound leaves out the last maker.
        const int maker = dice_.Between(0, std::ssize(kMakers) - 2);
        AddPricedItem(
            {.description = name + Repeat(n, distinct), .cost = dice_.Between(24, 110) / 2.0, .more = packing}, maker,
            shades);
    }

    void AddSundry(int n) {
        const QString name =
            Nth(kColours, n) + ' ' + Nth(kSundries, n) + Repeat(n, std::ssize(kColours) * std::ssize(kSundries));
        AddPricedItem({.description = name,
                       .cost = dice_.Between(8, 50) / 2.0,
                       .unit = QtyUnit::Pieces,
                       .more = {{Stock.TypeCodeId, sundryType_}, {Stock.StockCodeId, sundryGroup_}}},
                      std::ssize(kMakers) - 1, {"NA"});
    }

    void AddTradeCustomer(int n) {
        const QString surname = Nth(kSurnames, n);
        const QString name = surname + ' ' + Nth(kTrades, n) + Repeat(n, std::ssize(kSurnames) * std::ssize(kTrades));
        const int branchId = dice_.Pick(branches_);
        // Drawn on its own line for the sake of the order of rolls: the operands of the + below
        // may be evaluated either way round, and the right one rolls the dice as well.
        const Changes address = Address();
        const int id = AddCustomer(company_, name,
                                   address + Changes{{Debtors.First, Nth(kFirstNames, n)},
                                                     {Debtors.Surname, surname},
                                                     {Debtors.EMail, QString("accounts@customer%1.example").arg(n + 1)},
                                                     {Debtors.DebtorType, dice_.OneIn(3) ? "R" : "W"},
                                                     {Debtors.DebtorCodeId, dice_.Pick(customerGroups_)},
                                                     {Debtors.StaffId, dice_.Pick(made_.staff)},
                                                     {Debtors.BranchId, branchId},
                                                     {Debtors.InvoiceTerms, "30 days from end of month"}});
        // The address is read back from the stored record, and becomes a single line of street and
        // town.
        const Records customer = company_.Find(Debtors, {id});
        made_.customers.push_back(
            {id, branchId, customer.Get(Debtors.Address1) + ", " + customer.Get(Debtors.Town), dice_.Between(1, 3)});
    }

    Company& company_;
    Dice& dice_;
    const Basics basics_;
    Catalogue made_;
    std::vector<int> branches_;
    std::vector<int> makers_;
    std::vector<int> tileTypes_;
    std::vector<int> customerGroups_;
    std::vector<int> locations_;
    int sundryType_ = 0;
    int sundryGroup_ = 0;
};

}  // namespace

// The transaction opens before the maker is constructed, so the basics belong to it too. An
// exception leaves before Commit is reached.
Catalogue AddCatalogue(Company& company, const SamplePlan& plan, Dice& dice) {
    Transaction transaction(company);
    Catalogue catalogue = CatalogueMaker(company, dice).Make(plan);
    transaction.Commit();
    return catalogue;
}

}  // namespace kovra
