#include "kovra/suppliers/suppliers.h"

namespace kovra {

void RegisterSupplierWindows(WindowRegistry& registry) {
    RegisterSupplierRecords(registry);
    RegisterSupplierFinancials(registry);
}

}  // namespace kovra
