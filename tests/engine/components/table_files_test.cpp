// What a folder's files say of its tables, and which file an error names.

#include <QFile>
#include <filesystem>

#include "shop_test.h"

namespace dovudu {
namespace {

using TableFiles = ShopTest;

TEST_P(TableFiles, TellWhichTablesLackADataFileAndWhoseIndexFileIsMadeAgain) {
    for (const char* name : {"Cut", "Emptied", "Gone"}) {
        TDOVUDUTable table(database, name);
        table.FieldDefs() = stock.FieldDefs();
        table.IndexDefs() = stock.IndexDefs();
        table.CreateTable();
    }
    std::filesystem::resize_file(shop.Folder().File("Cut.idx"), 4096);
    std::filesystem::resize_file(shop.Folder().File("Emptied.idx"), 0);
    std::filesystem::remove(shop.Folder().File("Gone.idx"));

    const TableFileFacts facts = database.LookAtTableFiles({"Stock", "Cut", "Never", "Emptied", "Gone"});
    if (GetParam() != testing_support::Link::Local) {
        // A server's client sees none of its files.
        EXPECT_TRUE(facts.withoutData.isEmpty());
        EXPECT_TRUE(facts.indexLost.isEmpty());
        return;
    }
    EXPECT_EQ(facts.withoutData, QStringList{"Never"});
    EXPECT_EQ(facts.indexLost, (QStringList{"Cut", "Emptied", "Gone"}));

    // The open that the answer foretells makes the file again, with the engine's own primary index alone.
    TDOVUDUTable cut(database, "Cut");
    cut.Open();
    EXPECT_EQ(cut.IndexDefs().size(), 1);
    cut.Close();
    EXPECT_EQ(database.LookAtTableFiles({"Cut"}).indexLost, QStringList{});
}

// An error that names one of a table's files says which.
TEST_P(TableFiles, AnErrorNamesTheKindOfFileThatIsDamaged) {
    if (GetParam() != testing_support::Link::Local)
        GTEST_SKIP() << "A server's message carries only the code and text.";
    stock.Close();
    for (const auto& [file, kind] :
         {std::pair{"Stock.idx", EngineFile::Index}, std::pair{"Stock.dat", EngineFile::Data}}) {
        SCOPED_TRACE(file);
        const QString path = QString::fromStdString(shop.Folder().File(file));
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        const QByteArray header = damaged.read(16);
        damaged.seek(0);
        damaged.write(QByteArray(16, '\x5a'));
        damaged.close();
        try {
            stock.Open();
            ADD_FAILURE() << "opened";
        } catch (const EDOVUDUEngineError& error) {
            EXPECT_EQ(error.Context().file, kind);
            EXPECT_THAT(error.ErrorCode(),
                        testing::AnyOf(DOVUDU_HEADERCORRUPT, DOVUDU_BADSIGNATURE, DOVUDU_OLDVERSION));
        }
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        damaged.write(header);
        damaged.close();
    }
    stock.Open();
    EXPECT_EQ(stock.RecordCount(), 5);
}

INSTANTIATE_TEST_SUITE_P(, TableFiles, testing_support::kEveryLink, testing_support::LinkName);

}  // namespace
}  // namespace dovudu
