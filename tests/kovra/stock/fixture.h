/*
 * Gives the stock tests a company that holds one item, Slate, with the pickers and stock windows
 * registered before a test body runs, and lets a test add an archive database to it.
 */
#pragma once

#include <QDir>

#include "kovra/common/pickers/pickers.h"
#include "kovra/procs/setup/create_company.h"
#include "kovra/stock/stock.h"
#include "tests/support/office/office_fixture.h"

namespace kovra {

using namespace testing_support;
using testing::ElementsAre;

class StockTest : public OfficeTest {
protected:
    StockTest() {
        RegisterPickers(registry);
        RegisterStockWindows(registry);
    }

    // Gives the company an archive, and puts into it what `fill` does.
    void MakeArchive(const std::function<void(Database&)>& fill) {
        const QString folder = companyFolder + "/archive";
        ASSERT_TRUE(QDir().mkpath(folder));
        Database archive(installation.ConnectionTo(folder));
        CreateTables(archive);
        fill(archive);
        // Set last, so the company is pointed at the archive once its tables and rows are there.
        company.ChangeSettings(System, {{System.ArchiveDataPath, folder}});
    }

    const int slate = AddItem(company, {.description = "Slate"});
};

}  // namespace kovra
