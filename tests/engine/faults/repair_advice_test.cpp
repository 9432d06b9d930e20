// A damaged table's message advises REPAIR TABLE only where the repair mends it, and then as a statement that runs.

#include <fmt/format.h>

#include <filesystem>

#include "engine/remote/client/factories.h"
#include "engine/sql/statement_manager.h"
#include "engine/storage/format/file_headers.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;

// The statement that the message advises, if any.
std::string AdvisedStatement(const std::string& message) {
    // Both markers must be present, or the result is empty, which the test reads as no advice.
    // Adding 3 skips the " - " and keeps the words REPAIR TABLE, and the length drops the same 3,
    // so the statement ends just before " mends it".
    const std::size_t from = message.find(" - REPAIR TABLE ");
    const std::size_t to = message.find(" mends it");
    return from == std::string::npos || to == std::string::npos ? "" : message.substr(from + 3, to - from - 3);
}

TEST_F(TableTest, TheAdviceToRepairIsAStatementThatMends) {
    // Overwrites as many bytes as it is given, so the file keeps its length and only the content
    // is damaged.
    const auto patch = [&](const std::string& table, std::size_t at, std::string_view bytes) {
        std::string data = ReadFile(folder.File(table + ".dat"));
        data.replace(at, bytes.size(), bytes);
        WriteFile(folder.File(table + ".dat"), data);
    };
    // Each `bytes` is a view made from a literal and so ends at the first NUL; a patch with a zero
    // byte in it would need an explicit length.
    const struct {
        const char* what;
        std::size_t at;
        std::string_view bytes;
        bool mended;
    } damages[] = {
        {"a field's offset", kFileHeaderSize + 768 + 172, "\x07", true},
        {"a record's values", kFileHeaderSize + 2 * 768 + 48 + 26, "\xFF\xFF", true},
        {"a field count beyond any table's", 47, "\x01\x04", false},
        {"a field of no known type", kFileHeaderSize + 164, "\xEE", false},
    };
    const std::vector<Row> rows{{"1", "one"}, {"2", "two"}, {"3", "three"}};
    // The names with a space and with a double quote run only if the advice quotes them properly.
    for (const std::string table : {"x", "my debtors", "Two\"Quotes"}) {
        for (const auto& damage : damages) {
            const std::string at = fmt::format("{}, {}", table, damage.what);
            {
                // The maker's session ends with this block, before the file is patched behind its
                // back.
                TableUser maker(folder.Path());
                AppendRows(*maker.Create(table, StructureOf({FieldOf("Id", DataType::Integer),
                                                             FieldOf("Name", DataType::String, 10)},
                                                            IndexOn("", {1}))),
                           rows);
            }
            patch(table, damage.at, damage.bytes);
            TableUser session(folder.Path());
            std::string message;
            try {
                // Reads the rows as well as opening the table, so damage inside a record is met
                // too. If nothing throws, the message stays empty and counts as no advice.
                AllRows(*session.Open(table));
            } catch (const EDOVUDUEngineError& error) {
                message = error.what();
            }
            const std::string advice = AdvisedStatement(message);
            EXPECT_EQ(advice.empty(), !damage.mended) << at << ": " << message;
            if (!advice.empty()) {
                const auto statement = NewStatement(session.Database());
                statement->PrepareStatement(advice);
                statement->ExecuteStatement();
                const std::vector<Row> held = AllRows(*session.Open(table));
                // One of the three rows may be lost to the damage, but no more.
                EXPECT_GE(held.size(), 2u) << at;
                EXPECT_EQ(FaultsOf(*session.Closed(table)), std::vector<std::string>{}) << at;
            } else {
                // Without advice the repair is tried all the same, and must either throw or leave
                // faults behind. This shows that the advice was withheld for good reason.
                bool sound = false;
                try {
                    session.Closed(table)->RepairTable({});
                    sound = FaultsOf(*session.Closed(table)).empty();
                } catch (const EDOVUDUEngineError&) {
                }
                EXPECT_FALSE(sound) << at;
            }
            // The next damage creates a table of the same name, so both files have to go first.
            for (const char* extension : {".dat", ".idx"}) {
                std::filesystem::remove(folder.File(table + extension));
            }
        }
    }
}

}  // namespace
}  // namespace dovudu
