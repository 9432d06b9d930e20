#pragma once

#include "platform/report/design/design.h"

namespace kovra {

// What the driver takes: the stops of each vehicle's run, in order, over the datasets "Delivery" and "Vehicles" and the
// variable DateHeader.
platform::report::Design ManifestDesign();

}  // namespace kovra
