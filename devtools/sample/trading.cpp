#include "devtools/sample/trading.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <span>

#include "devtools/sample/documents.h"
#include "kovra/posting/accounts/month_end.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/accounts/balances.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/schema/tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr int kSunday = 1;
constexpr int kReorderLevel = 60;
constexpr int kLinesOfAPurchase = 12;
constexpr int kLeftOpen = 8;  // orders, and as many estimates
// Makes room for the keys of this many bytes at once, with their record numbers, when the indexes are built at the end.
constexpr qint64 kIndexBuildBudget = qint64{128} << 20;
// What each of the catalogue's tables caches of its records while the year is traded, more than they hold.
constexpr qint64 kCatalogueCache = qint64{32} << 20;

// The tables of the items and the customers, and of their sales by month, which every line or payment reads anywhere
// in. They grow with the items, the customers and the months, not with the invoices, to some 20 MB at the most, where a
// table caches 1 MB of records: the rows that fell out of it were read from the system again and again.
bool ReadAllOver(const TableSchema& table) {
    static const std::array<const TableSchema*, 6> kCatalogue = {&Stock,   &Shades,      &ShadesLoc,
                                                                 &Debtors, &DebtorSales, &StockSales};
    return std::ranges::find(kCatalogue, &table) != kCatalogue.end();
}

// The secondary indexes that the rules read while the year is traded. Each other one is deferred until the year ends,
// and then built from its table's rows at once, each page written once and full: at a million invoices a batch's new
// keys fall all over those indexes, and its commit would write, with its before-image, every page that they fall on.
// Should a rule come to read another, it raises, naming the index, rather than read one short of keys. No rule reads
// a full-text index either, so those are deferred too.
bool ReadWhileTrading(const TableIndex& index) {
    static const std::array<const TableIndex*, 9> kRead = {
        &Tran.iPaid,      &DebtorLedger.iDebtor, &CreditorLedger.iCreditor, &Allocation.iATranNo, &Codes.iTypeLamTop,
        &Codes.iTypeDesc, &Codes.iCodeType,      &DebtorDisc.iDebStockId,   &Users.iUserName};
    return index.IsPrimary() || std::ranges::find(kRead, &index) != kRead.end();
}

struct WorkingDay {
    Date day;
    int orders;
};

class Trader {
public:
    Trader(Company& company, const Catalogue& catalogue, Dice& dice, FixedClock& clock)
        : company_(company), catalogue_(catalogue), dice_(dice), clock_(clock) {}

    // Works the days in one transaction, taking on each day its number of orders, which will be invoiced by `lastDay`.
    void Work(std::span<const WorkingDay> days, Date lastDay) {
        Transaction transaction(company_);
        HoldTables();
        for (const auto& [day, orders] : days)
            Work(day, orders, lastDay);
        transaction.Commit();
    }

    void CloseMonth(Date month) {
        for (const int supplier : catalogue_.suppliers) {
            const double due =
                Round2(Outstanding(company_, kSuppliers, supplier) - company_.Lookup(CreditorFin.Out00, {supplier}));
            if (due > 0)
                PaySupplier(company_, supplier, due);
        }
        AgeLedger(company_, kCustomers, month);
        AgeLedger(company_, kSuppliers, month);
    }

    // Builds every index that was deferred, table by table, each in one write of its own. The memory that the year
    // and each table's build leave free goes back to the system first, the catalogue's cached rows with it, so that
    // the keys and pages of the next build are held beside what is in use rather than beside what was.
    void BuildIndexes() {
        for (const auto& table : tables_) {
            if (ReadAllOver(table->Schema()))
                table->SetRecordCache(0);
        }
        malloc_trim(0);
        for (const auto& table : tables_) {
            while (table->BuildDeferredIndexes(kIndexBuildBudget) > 0) {
            }
            malloc_trim(0);
        }
    }

    void LeaveWorkInHand() {
        for (int n = 0; n < kLeftOpen; ++n) {
            for (const auto add : {AddOrder, AddEstimate}) {
                const Catalogue::Customer& customer = dice_.Pick(catalogue_.customers);
                const NewLines lines = ChooseGoods();
                add(company_, customer.id, lines, HeaderFor(customer, Today() + dice_.Between(2, 20)));
            }
        }
    }

private:
    struct Sale {
        TranKey order;
        const Catalogue::Customer* customer;
        NewLine firstLine;
    };

    // Nobody else uses a company that is being made, so a batch's transaction locks each table whole, which spares it
    // the lock of every row that it changes. A transaction keeps those to its end, and each costs the more the more
    // are held: a day of a large company changes tens of thousands of rows.
    // They are kept open for the run, since opening a table looks for what a dead writer may have left.
    void HoldTables() {
        if (tables_.empty()) {
            for (const TableSchema* schema : CompanyTables()) {
                tables_.push_back(std::make_unique<CompanyTable>(company_, *schema));
                tables_.back()->Open();
                for (const TableIndex* index : schema->Indexes()) {
                    if (!ReadWhileTrading(*index))
                        tables_.back()->DeferIndex(index->Name());
                }
                tables_.back()->DeferTextIndex();
                if (ReadAllOver(*schema))
                    tables_.back()->SetRecordCache(kCatalogueCache);
            }
        }
        for (const auto& table : tables_) {
            table->LockTable();
            table->UnlockTable();  // it stays locked to the end of the transaction
        }
    }

    // Takes `orders` that will be invoiced by `lastDay`.
    void Work(Date day, int orders, Date lastDay) {
        clock_.Set({day, Time(8, 0)});
        const int secondsForEach = 8 * 3600 / (orders + 1);
        ReceiveGoods(day);
        for (int n = 0; n < orders; ++n) {
            clock_.Set(Now().AddSeconds(secondsForEach));
            TakeOrder(std::min(day + dice_.Between(0, 9), lastDay));
        }
        clock_.Set({day, Time(16, 30)});
        Deliver(day);
        CollectDebts(day);
        OrderGoods(day);
    }

    NewLine ChooseLine() {
        const Catalogue::Item& item = dice_.Pick(catalogue_.items);
        NewLine line{item.id, item.byTheMetre ? dice_.Between(4, 80) / 2.0 : dice_.Between(1, 12)};
        double most = -1e9;
        double onOrder = 0;
        for (const Records& shade : company_.Range(Shades, {item.id})) {
            if (shade.Get(Shades.InStock) > most) {
                most = shade.Get(Shades.InStock);
                line.shade = shade.Get(Shades.Shade);
                onOrder = shade.Get(Shades.OnOrder);
            }
        }
        line.qty = std::clamp(most, 1.0, line.qty);
        line.more = {{TranDetail.LocCodeId, dice_.Pick(catalogue_.rooms)}};
        if (most - line.qty < kReorderLevel && onOrder == 0)
            wanted_[item.supplierId][item.id] = line.shade;
        return line;
    }

    NewLines ChooseGoods() {
        NewLines lines;
        for (int n = dice_.Between(1, 4); n > 0; --n)
            lines.push_back(ChooseLine());
        if (dice_.OneIn(15))
            lines.push_back(TextLine("Cut to size", 5 * dice_.Between(6, 30)));
        return lines;
    }

    Changes HeaderFor(const Catalogue::Customer& customer, Date required) {
        const bool delivered = dice_.OneIn(3);
        return {{Tran.BranchId, customer.branchId},
                {Tran.StaffId, dice_.Pick(catalogue_.staff)},
                {Tran.RequiredDate, required},
                {Tran.OrderNo, QString("PO-%1").arg(dice_.Between(1000, 99'999))},
                {Tran.DeliveryAddress, delivered ? customer.address : QString()},
                {Tran.DeliveryCharge, delivered ? 65.0 : 0.0}};
    }

    Changes PaymentBy(const Catalogue::Customer& customer) {
        return {{Tran.BranchId, customer.branchId}, {Tran.ReceiptTypeId, dice_.Pick(catalogue_.paymentTypes)}};
    }

    void TakeOrder(Date required) {
        const Catalogue::Customer& customer = dice_.Pick(catalogue_.customers);
        const NewLines lines = ChooseGoods();
        const Changes header = HeaderFor(customer, required);
        const TranKey order = dice_.OneIn(8) ? Finalise(company_, AddEstimate(company_, customer.id, lines, header))
                                             : AddOrder(company_, customer.id, lines, header);
        if (dice_.OneIn(12))
            TakeDeposit(company_, order, std::ceil(company_.Lookup(Tran.TranTotal, order) / 4), PaymentBy(customer));
        deliveries_.insert({required, {order, &customer, lines.front()}});
    }

    void Deliver(Date day) {
        for (const Sale& sale : TakeDue(deliveries_, day)) {
            const TranKey invoice = Finalise(company_, sale.order);
            if (dice_.OneIn(25))
                TakeBack(sale, invoice);
            Remind(*sale.customer, day);
        }
    }

    void TakeBack(const Sale& sale, const TranKey& invoice) {
        NewLine line = sale.firstLine;
        line.qty = std::ceil(line.qty / 5);
        const TranKey credit =
            AddCredit(company_, sale.customer->id, {line},
                      {{Tran.BranchId, sale.customer->branchId}, {Tran.HandFee, company_.Setting(System.HandlingFee)}});
        AddAllocation(company_, credit, invoice, company_.Lookup(Tran.TranTotal, credit));
        Finalise(company_, credit);
    }

    void Remind(const Catalogue::Customer& customer, Date day) {
        if (reminded_.insert(customer.id).second)
            reminders_.insert({day + dice_.Between(20, 45), &customer});
    }

    void CollectDebts(Date day) {
        for (const Catalogue::Customer* customer : TakeDue(reminders_, day)) {
            reminded_.erase(customer->id);
            const double owed = Outstanding(company_, kCustomers, customer->id);
            if (!dice_.OneIn(customer->promptness))
                Remind(*customer, day);
            else if (owed > 0)
                ReceivePayment(company_, customer->id, owed, PaymentBy(*customer));
        }
    }

    void OrderGoods(Date day) {
        for (const auto& [supplier, shades] : std::exchange(wanted_, {})) {
            NewLines lines;
            std::size_t left = shades.size();
            for (const auto& [stockId, shade] : shades) {
                const double qty = 20 * dice_.Between(6, 14);
                const double price = company_.Lookup(Stock.CostPrice, {stockId}) * dice_.Between(96, 106) / 100;
                lines.push_back({stockId, qty, shade, Round2(price)});
                if (--left > 0 && lines.size() < kLinesOfAPurchase)
                    continue;
                const Date expected = day + dice_.Between(7, 21);
                arrivals_.insert({expected, AddPurchaseOrder(company_, supplier, std::exchange(lines, {}),
                                                             {{Tran.RequiredDate, expected}})});
            }
        }
    }

    void ReceiveGoods(Date day) {
        for (const TranKey& purchase : TakeDue(arrivals_, day))
            Finalise(company_, purchase);
    }

    template <typename T>
    static std::vector<T> TakeDue(std::multimap<Date, T>& diary, Date day) {
        std::vector<T> due;
        while (!diary.empty() && diary.begin()->first <= day)
            due.push_back(diary.extract(diary.begin()).mapped());
        return due;
    }

    Company& company_;
    const Catalogue& catalogue_;
    Dice& dice_;
    FixedClock& clock_;
    std::vector<std::unique_ptr<CompanyTable>> tables_;
    std::multimap<Date, Sale> deliveries_;
    std::multimap<Date, TranKey> arrivals_;
    std::multimap<Date, const Catalogue::Customer*> reminders_;
    std::set<int> reminded_;
    std::map<int, std::map<int, QString>> wanted_;  // by supplier and item, the shade that runs low
};

}  // namespace

void TradeForAYear(Company& company, const SamplePlan& plan, const Catalogue& catalogue, Dice& dice, FixedClock& clock,
                   const std::function<void(Date)>& monthDone) {
    std::vector<Date> days;
    for (Date day = plan.FirstDay(); day <= plan.lastDay; day = day + 1) {
        if (day.DayOfWeek() != kSunday || day == plan.lastDay)
            days.push_back(day);
    }

    Trader trader(company, catalogue, dice, clock);
    const auto ordersBefore = [&](std::size_t n) { return static_cast<int>(plan.invoices * n / days.size()); };
    std::vector<WorkingDay> batch;
    int ordersInBatch = 0;
    for (std::size_t n = 0; n < days.size(); ++n) {
        batch.push_back({days[n], ordersBefore(n + 1) - ordersBefore(n)});
        const bool last = n + 1 == days.size();
        const bool monthEnds = last || days[n + 1].Month() != days[n].Month();
        ordersInBatch += batch.back().orders;
        if (monthEnds || ordersInBatch >= plan.ordersOfABatch) {
            trader.Work(std::exchange(batch, {}), plan.lastDay);
            ordersInBatch = 0;
        }
        if (!monthEnds)
            continue;
        last ? trader.LeaveWorkInHand() : trader.CloseMonth(days[n].StartOfMonth());
        if (monthDone)
            monthDone(days[n].StartOfMonth());
    }
    trader.BuildIndexes();
}

}  // namespace kovra
