#pragma once

// The small company on a disk whose calls a test can make fail.

#include "tests/support/company/company_fixture.h"
#include "tests/support/engine/write_failures.h"

namespace testing_support {

// The faults come first, since they must be in place before the company opens its files.
struct WithFaults {
    FaultyFileSystem faults;
};

class CompanyOnAFailingDisk : protected WithFaults, public CompanyTest {
protected:
    // The company's tables as they are stored.
    std::map<std::string, std::string> Tables() const { return StoredFiles(companyFolder.toStdString()); }
};

}  // namespace testing_support
