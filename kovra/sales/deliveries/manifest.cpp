/*
 * Lays out the delivery manifest as a list report with a heading for each vehicle and its stops as
 * rows.
 */
#include "kovra/sales/deliveries/manifest.h"

#include "platform/report/builders/list_design.h"

namespace kovra {

using namespace platform::report;

// Datasets, columns and variables are named in plain strings, so renaming one elsewhere means
// changing it here by hand.
Design ManifestDesign() {
    return ListDesign({
        .title = "Delivery Manifest For [DateHeader]",
        .dataset = "Delivery",
        .groups = {{.by = "VehicleId", .heading = "Vehicle : [Delivery.VehicleId] - [Vehicles.Description]"}},
        .columns = {NumberColumn("#", "DelNo", 8).Formatted("0"), NumberColumn("Tran #", "TranNo", 16).Formatted("0"),
                    TextColumn("Customer", "Company", 36), TextColumn("Phone", "Phone", 24),
                    TextColumn("Delivery Address", "DelAddress"), TextColumn("Boxes", "Boxes", 12),
                    TextColumn({}, "Comments", 30), DateColumn("Delivery Date", "DelDate", 22)},
    });
}

}  // namespace kovra
