#pragma once

#include <gmock/gmock.h>

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/dataset/memory_dataset.h"
#include "platform/report/builders/list_design.h"
#include "platform/report/report.h"
#include "tests/support/paper/printout.h"

namespace platform::report {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;
using testing_support::Printout;

// A report over a list of sales, each of which may have parts.
class SalesFixture : public testing::Test {
protected:
    static constexpr Column<QString> kRegion{"Region"};
    static constexpr Column<QString> kProduct{"Product"};
    static constexpr Column<double> kAmount{"Amount", FieldType::Currency};
    static constexpr Column<Date> kSold{"Sold On"};
    static constexpr Column<QString> kPart{"Part"};

    SalesFixture() {
        parts.LinkTo(sales, kProduct, kProduct);
        report.AddDataset("Sales", sales);
        report.AddDataset("Parts", parts);
    }

    void Sell(const QString& region, const QString& product, double amount) {
        sales.AppendRecord({region, product, amount, Date(2024, 3, 5)});
    }
    // Products "<region>1", "<region>2"... at $1 each.
    void SellMany(const QString& region, int count) {
        for (int i = 1; i <= count; ++i)
            Sell(region, region + QString::number(i), 1);
    }

    // A band of one line of text; the data bands walk the sales or their parts.
    static Band Line(BandKind kind, const QString& text, double height = 5) {
        const QString dataset = kind == BandKind::Master ? "Sales" : kind == BandKind::Detail ? "Parts" : "";
        return {.kind = kind, .height = height, .dataset = dataset, .items = {look::Text({0, 0, 150, 5}, text)}};
    }
    static Band RegionHeader() {
        Band header = Line(BandKind::GroupHeader, "Region [Region]");
        header.groupBy = "Region";
        return header;
    }

    // On a page with room for ten lines.
    static Design Small(std::vector<Band> bands) {
        return {.pages = {{.paper = {.width = 210, .height = 70}, .bands = std::move(bands)}}};
    }
    Printout Print(const Design& design) { return Printout(report.Prepare(design)); }

    FixedClock clock{DateTime(Date(2024, 3, 15), Time(14, 5))};
    MemoryDataset sales{kRegion, kProduct, kAmount, kSold};
    MemoryDataset parts{kProduct, kPart, kAmount};
    Report report{"Sales", {}};
};

}  // namespace platform::report
