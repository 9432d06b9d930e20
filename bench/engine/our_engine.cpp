// Our side: shared tables with default settings, through the table and query components.

#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/engine/contender.h"
#include "engine/components/database.h"
#include "engine/components/query.h"
#include "engine/components/session.h"
#include "engine/components/table.h"

namespace engine_bench {
namespace {

using namespace dovudu;
using platform::Column;

// Runs the benchmark's workloads on the engine, with one session and one database under all the
// tables. The constructor creates the tables and leaves those for lines and commits open, so the
// timed methods start from open tables; Load is just Post inside a transaction. The reading
// methods fold values into a checksum in column order, and that order has to match the SQLite
// side's for the two sums to agree.
constexpr Column<int> Id{"Id"};
constexpr Column<int> ItemId{"ItemId"};
constexpr Column<int> Shade{"Shade"};
constexpr Column<double> Qty{"Qty"};
constexpr Column<QString> Note{"Note"};

// Needs text that is not empty, because it reads the last character. Thirty letters ending in 'a'
// (97) add 30 * 256 + 97 = 7777. The length is in UTF-16 units and SQLite's side counts bytes, so
// the two agree for ASCII text.
void AddText(Checksum& sum, const QString& text) {
    sum.AddText(text.size(), text.back().unicode());
}

class Ours final : public Contender {
public:
    explicit Ours(const std::string& folder) : database_(session_, "Bench", QString::fromStdString(folder)) {
        database_.Execute(
            "CREATE TABLE Lines (Id INTEGER, ItemId INTEGER, Shade INTEGER, Qty FLOAT, Note VARCHAR(30), "
            "PRIMARY KEY (Id));"
            "CREATE INDEX ByItem ON Lines (ItemId, Shade);"
            "CREATE TABLE Items (Id INTEGER, Name VARCHAR(30), PRIMARY KEY (Id))");
        for (const char* name : kCommitTables) {
            database_.Execute(QStringLiteral("CREATE TABLE %1 (Id INTEGER, ItemId INTEGER, Shade INTEGER, Qty FLOAT, "
                                             "Note VARCHAR(30), PRIMARY KEY (Id));"
                                             "CREATE INDEX ByItem ON %1 (ItemId, Shade)")
                                  .arg(QLatin1String(name)));
            // Kept in the order of kCommitTables, which Commit relies on to send a line to the
            // right table.
            committed_.push_back(std::make_unique<TDOVUDUTable>(database_, name));
            committed_.back()->Open();
        }
        lines_.Open();
    }

    void LoadItems(std::span<const Item> items) override {
        TDOVUDUTable table(database_, "Items");
        table.Open();
        database_.StartTransaction();
        for (const Item& item : items)
            table.AppendRecord({item.id, QString::fromStdString(item.name)});
        database_.Commit(false);
    }

    void Load(std::span<const Line> lines) override {
        database_.StartTransaction();
        Post(lines);
        database_.Commit(false);
    }

    void Post(std::span<const Line> lines) override {
        for (const Line& line : lines)
            Append(lines_, line);
    }

    void Commit(std::span<const Line> lines) override {
        database_.StartTransaction();
        // Deals the lines out in rotation: 20 lines make 7 for Heads, 7 for Rows and 6 for Moves.
        for (std::size_t n = 0; n < lines.size(); ++n)
            Append(*committed_[n % committed_.size()], lines[n]);
        // True asks for the flush to disk that the loads forgo by passing false.
        database_.Commit(true);
    }

    Checksum Find(std::span<const int> ids) override {
        Checksum sum;
        for (const int id : ids) {
            // A successful find leaves the table on the row, and AddLine reads from there.
            if (!lines_.FindKey(id))
                throw std::runtime_error("A line is missing");
            AddLine(sum);
        }
        return sum;
    }

    Checksum Scan(Order order) override {
        Checksum sum;
        lines_.SetIndexName(order == Order::Secondary ? "ByItem" : "");
        for (lines_.First(); !lines_.Eof(); lines_.Next())
            AddLine(sum);
        // The same table object serves Find and Post, so the choice of index must not outlast the
        // scan.
        lines_.SetIndexName("");
        return sum;
    }

    Checksum Select(const std::string& sql) override {
        Checksum sum;
        TDOVUDUQuery query(database_, QString::fromStdString(sql));
        for (query.Open(); !query.Eof(); query.Next()) {
            for (const platform::Field* field : query.Fields()) {
                // A field that is neither text nor float is read as an integer, as a key or a
                // count is.
                if (field->Type() == platform::FieldType::String)
                    AddText(sum, field->AsString());
                else if (field->Type() == platform::FieldType::Float)
                    sum.AddFloat(field->AsFloat());
                else
                    sum.Add(field->AsInteger());
            }
        }
        return sum;
    }

private:
    static void Append(TDOVUDUTable& table, const Line& line) {
        table.Append();
        table.Set(Id, line.id);
        table.Set(ItemId, line.itemId);
        table.Set(Shade, line.shade);
        table.Set(Qty, line.qty);
        table.Set(Note, QString::fromLatin1(line.note.data(), std::ssize(line.note)));
        table.Post();
    }

    // The order of these calls is part of the result, since the checksum multiplies by 31 before
    // each value: 1 then 2 gives 33, but 2 then 1 gives 63.
    void AddLine(Checksum& sum) const {
        sum.Add(lines_.Get(Id));
        sum.Add(lines_.Get(ItemId));
        sum.Add(lines_.Get(Shade));
        sum.AddFloat(lines_.Get(Qty));
        AddText(sum, lines_.Get(Note));
    }

    // Session, database and tables are each built from the one before, so they must be declared in
    // this order, which also destroys the tables first.
    TDOVUDUSession session_{"Bench", TDOVUDUSession::Naming::Automatic};
    TDOVUDUDatabase database_;
    TDOVUDUTable lines_{database_, "Lines"};
    std::vector<std::unique_ptr<TDOVUDUTable>> committed_;
};

}  // namespace

std::unique_ptr<Contender> OurEngine(const std::string& folder) {
    return std::make_unique<Ours>(folder);
}

}  // namespace engine_bench
