/*
 * Keeps a vehicle's stops for a day in order and counts the boxes a document fills. The run
 * methods reach the Delivery table by key, through RunKey for a whole run or Of for one stop.
 * Since DelNo is part of that key, the methods that change it work in a transaction. BoxCount
 * stands apart and works on a document's lines.
 */
#include "kovra/sales/deliveries/delivery_runs.h"

#include "kovra/procs/stock/units.h"
#include "kovra/schema/tables.h"

namespace kovra {
namespace {

Key RunKey(Date date, int vehicleId) {
    return {date, vehicleId};
}

Key Of(const StopKey& stop) {
    return {stop.date, stop.vehicleId, stop.delNo};
}

// A row of the working list that counts the boxes.
struct BoxLine {
    int stockId = 0;
    QString shade;
    QString unit;
    double qty = 0;
};

int Boxes(Company& company, const BoxLine& line) {
    const int perBox = GetQtyInBox(company, {line.stockId, line.shade});
    // An item without a box size adds no boxes, which also keeps zero out of the division.
    if (perBox == 0)
        return 0;
    const int pieces = PieceQty(company, line.stockId, line.qty);
    // A part box counts as a whole one: 25 pieces at 10 a box give 2 + 1 = 3, while 20 give 2.
    return pieces / perBox + (pieces % perBox != 0 ? 1 : 0);
}

}  // namespace

int NextStopNo(Company& company, Date date, int vehicleId) {
    const Records last = company.Last(Delivery, RunKey(date, vehicleId));
    return last ? last.Get(Delivery.DelNo) + 1 : 1;
}

int BoxCount(Company& company, const TranKey& document) {
    const bool merge = company.Setting(System.cbAmalPickSlip);
    std::vector<BoxLine> lines;
    for (const Records& line : company.Range(TranDetail, document)) {
        const int stockId = line.Get(TranDetail.StockId);
        const QString shade = line.Get(TranDetail.Shade);
        const QString unit = line.Get(TranDetail.Unit);
        const double qty = DefaultQty(company, {stockId, shade}, unit, line.Get(TranDetail.Qty));
        auto same = std::ranges::find_if(lines, [&](const BoxLine& each) {
            return each.stockId == stockId && each.shade == shade && each.unit == unit;
        });
        // Merging can lower the count: two lines of 5 pieces at 10 a box make 1 box together but 2
        // apart.
        if (merge && stockId != kTextItem && same != lines.end())
            same->qty += qty;
        else
            lines.push_back({stockId, shade, unit, qty});
    }
    int boxes = 0;
    for (const BoxLine& line : lines)
        boxes += Boxes(company, line);
    return boxes;
}

void RenumberRun(Company& company, Date date, int vehicleId) {
    Transaction transaction(company);
    // Read in full before the first update, since renumbering changes the key the range is walked
    // by. Stops 2, 5, 6 become 1, 2, 3.
    std::vector<int> numbers;
    for (const Records& stop : company.Range(Delivery, RunKey(date, vehicleId)))
        numbers.push_back(stop.Get(Delivery.DelNo));
    // The numbers only fall, each to one that no later stop holds, so the key stays unique at every step.
    int counter = 1;
    for (const int number : numbers) {
        if (number != counter)
            company.Find(Delivery, {date, vehicleId, number}).Update({{Delivery.DelNo, counter}});
        ++counter;
    }
    transaction.Commit();
}

int MoveStop(Company& company, const StopKey& stop, int step) {
    Transaction transaction(company);
    Records neighbour = company.Find(Delivery, Of(stop));
    if (!neighbour)
        return stop.delNo;
    const bool moved = step < 0 ? neighbour.Prior() : neighbour.Next();
    // The table runs on into other vehicles and days, so a step out of the run counts as no
    // neighbour.
    if (!moved || neighbour.Get(Delivery.DelDate) != stop.date || neighbour.Get(Delivery.VehicleId) != stop.vehicleId)
        return stop.delNo;
    const int other = neighbour.Get(Delivery.DelNo);
    // Stop 3 with step -1 and neighbour 2: 2 goes to 9999, 3 to 2, 9999 to 3, and 2 is returned.
    neighbour.Update({{Delivery.DelNo, kParkedStop}});
    company.Find(Delivery, Of(stop)).Update({{Delivery.DelNo, other}});
    company.Find(Delivery, {stop.date, stop.vehicleId, kParkedStop}).Update({{Delivery.DelNo, stop.delNo}});
    transaction.Commit();
    return other;
}

StopKey MoveStopToVehicle(Company& company, const StopKey& stop, int vehicleId) {
    Transaction transaction(company);
    const StopKey moved{stop.date, vehicleId, NextStopNo(company, stop.date, vehicleId)};
    // Both fields change in one update, as the old number may be taken in the other run. The run
    // it leaves keeps a gap until it is renumbered.
    company.Find(Delivery, Of(stop)).Update({{Delivery.VehicleId, vehicleId}, {Delivery.DelNo, moved.delNo}});
    transaction.Commit();
    return moved;
}

}  // namespace kovra
