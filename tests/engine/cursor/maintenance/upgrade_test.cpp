#include "engine/cursor/maintenance/legacy_converter.h"
#include "stock_table.h"
#include "tests/support/engine/legacy_table.h"

namespace dovudu {
namespace {

using testing::Contains;
using testing::StartsWith;

class UpgradeTest : public StockTableTest {
protected:
    void Install(const LegacyFiles& files) {
        WriteFile(folder.File("Old.dat"), files.data);
        WriteFile(folder.File("Old.idx"), files.index);
        WriteFile(folder.File("Old.blb"), files.blobs);
    }
    Row Upgrade() {
        Row log;
        const CursorPtr cursor = user.Closed("Old");
        cursor->Events().OnLog = [&](const std::string& line) { log.push_back(line); };
        cursor->UpgradeTable();
        return log;
    }
};

TEST_F(UpgradeTest, EveryOldFormatKeepsItsRecordsAndRules) {
    user.Session().AddPassword("secret");
    for (int run = 0; run < 2 * kCurrentVersion; ++run) {
        const int version = run / 2;
        const std::string password = run % 2 == 0 ? "" : "secret";
        SCOPED_TRACE(VersionToStr(version) + " " + password);
        const LegacyFiles files = MakeLegacyTable(version, password);
        Install(files);
        EXPECT_EQ(user.Closed("Old")->GetDataHeader().versionNum, version);
        EXPECT_EQ(EngineErrorOf([&] { user.Open("Old"); }), DOVUDU_OLDVERSION);

        const Row log = Upgrade();
        EXPECT_THAT(log,
                    Contains("Field name 'recordid' is a reserved field name and has been changed to '_recordid'"));
        EXPECT_THAT(log, Contains("3 records of Old upgraded to latest table version 4.00"));
        EXPECT_THAT(log, Contains("4 BLOB blocks of Old upgraded to latest table version 4.00"));
        EXPECT_THAT(log.back(), StartsWith("Upgrade of table Old to version 4.00 completed at "));
        EXPECT_EQ(Files().at("Old.dup"), files.data);
        EXPECT_THAT(Faults("Old"), IsEmpty());
        EXPECT_EQ(Rows("Old"), LegacyRows());

        const CursorPtr table = user.Open("Old");
        const TableSettings settings = table->Structure().settings;
        EXPECT_EQ(std::tie(settings.description, settings.password, settings.userMajorVersion, settings.blobBlockSize),
                  std::tuple("Old stock", password, 7, 504));
        EXPECT_EQ(table->GetFieldDefinition(4).defaultValue, "CURRENT_DATE");
        EXPECT_EQ(EngineErrorOf([&] { AppendRows(*table, {{"", "Cheap", "1"}}); }), DOVUDU_MINVALERR);
        AppendRows(*table, {{"", "Onyx", "9"}});
        table->SetIndexName("ByName");
        EXPECT_THAT(ColumnOf(*table, 1), ElementsAre("2", "4", "1"));
    }
    EXPECT_THAT(Upgrade(), ElementsAre("Old is already at the highest table version of 4.00, upgrade aborted"));
}

TEST_F(UpgradeTest, FullTextParametersComeAlong) {
    user.Closed("Words")->CreateTable(Stock(), {.text = {.stopWords = Row{"BANDED"}}});
    Install(MakeLegacyTable(kVersion300, "", Files().at("Words.idx").substr(kAlignedIndexPagesStart)));
    Upgrade();
    const CursorPtr table = user.Open("Old");
    EXPECT_THAT(table->GetTextIndexParams().stopWords, ElementsAre("BANDED"));
    table->ActivateFilter(table->AddFilter({.expression = "TEXTSEARCH('riven' IN Note)"}));
    EXPECT_EQ(table->FilterOptimizeLevel(), olFull);
    EXPECT_THAT(ColumnOf(*table, 1), ElementsAre("1"));
}

TEST_F(UpgradeTest, AFailureLeavesTheOldTableAsItWas) {
    Install(MakeLegacyTable(kVersion200, "secret"));
    const auto before = Files();
    EXPECT_EQ(EngineErrorOf([&] { Upgrade(); }), DOVUDU_NOTSUFFTABLERIGHTS);
    user.Session().AddPassword("secret");
    int error = 1;
    for (int nth = 1; error != 0; ++nth) {
        ASSERT_TRUE(Files() == before) << "call " << nth;
        faults.FailCall(FaultyFileSystem::kWrite | FaultyFileSystem::kFlush | FaultyFileSystem::kRename, nth);
        error = EngineErrorOf([&] { Upgrade(); });
        faults.Disarm();
    }
    EXPECT_FALSE(faults.Failed());
    EXPECT_EQ(Rows("Old"), LegacyRows());
}

TEST(LegacyLiterals, AreReadTheWayOfTheTablesLocale) {
    constexpr int kGerman = 0x407;
    const std::tuple<std::string, DataType, std::string> cases[] = {{"now", DataType::TimeStamp, "CURRENT_TIMESTAMP"},
                                                                    {"TIME", DataType::TimeStamp, "CURRENT_TIME"},
                                                                    {"05.03.2004", DataType::Date, "2004-03-05"},
                                                                    {"1,5", DataType::Float, "1.5"},
                                                                    {"DATE", DataType::String, "DATE"}};
    for (const auto& [old, type, converted] : cases) {
        EXPECT_EQ(ConvertExpressionToAnsi(old, type, kGerman), converted);
    }
    EXPECT_THROW(ConvertExpressionToAnsi("many", DataType::Bcd, kGerman), EConvertError);
}

}  // namespace
}  // namespace dovudu
