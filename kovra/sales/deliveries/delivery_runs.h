#pragma once

// The rules of delivery runs. A run is the stops of one vehicle on one day, numbered from 1 in DelNo; the primary key
// (DelDate, VehicleId, DelNo) is unique, so a swap parks one stop at kParkedStop while the other takes its number.

#include "kovra/procs/company.h"
#include "platform/core/date_time.h"

namespace kovra {

inline constexpr int kParkedStop = 9999;

// One stop of a run.
struct StopKey {
    Date date;
    int vehicleId = 0;
    int delNo = 0;
};

// The highest number of the run plus 1, or 1 for an empty run.
int NextStopNo(Company& company, Date date, int vehicleId);

// How many boxes the lines of a document fill: each line's pieces over the pieces per box of its shade, else of its
// item, rounded up. Lines of the same item, shade and unit are counted together when the picking slip merges them.
int BoxCount(Company& company, const TranKey& document);

// Numbers the stops of the run 1, 2, 3... in their order, in one transaction.
void RenumberRun(Company& company, Date date, int vehicleId);

// Swaps the stop with the one before it (step -1) or after it (+1) in its run, in one transaction. Gives the stop's
// new number, which is its old one when it has no neighbour that way.
int MoveStop(Company& company, const StopKey& stop, int step);

// Gives the stop to the end of another vehicle's run on the same day, and gives its new key.
StopKey MoveStopToVehicle(Company& company, const StopKey& stop, int vehicleId);

}  // namespace kovra
