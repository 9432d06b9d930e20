#pragma once

// Delivery bookings of orders and invoices, the schedule of delivery runs, and its text lines.

#include "kovra/common/window_registry.h"
#include "kovra/schema/kinds.h"
#include "platform/core/date_time.h"

namespace kovra {

// A free-text stop of a run; `delNo` 0 adds one.
struct DeliveryTextArgs {
    Date date;
    int vehicleId = 0;
    int delNo = 0;
};

namespace Windows {
inline constexpr ChildKey<> Deliveries{"fDeliveries"};
inline constexpr DialogKey<DeliveryTextArgs> DeliveryText{"fDeliveriesText"};
}  // namespace Windows

void RegisterDeliveryWindows(WindowRegistry& registry);

// Its parts.
void RegisterDeliveryBooking(WindowRegistry& registry);
void RegisterDeliveryText(WindowRegistry& registry);
void RegisterDeliverySchedule(WindowRegistry& registry);

}  // namespace kovra
