#include <set>

#include "kovra/procs/company.h"
#include "kovra/procs/search/document_words.h"
#include "kovra/procs/search/invoice_words.h"
#include "kovra/procs/search/item_words.h"
#include "kovra/procs/search/name_cache.h"
#include "kovra/schema/kinds.h"
#include "platform/core/clock.h"
#include "platform/dataset/field.h"
#include "tests/support/company/company_fixture.h"

namespace kovra {
namespace {

using platform::FieldType;
using platform::FormatValue;

constexpr const char* kDatePicture = "dd/mm/yyyy";
constexpr const char* kNumberPicture = "0;-0";

// Whether each word stands, whatever its case, in one of the texts that a row shows, as a list's search has it.
bool HoldsEvery(const QStringList& words, const QStringList& shown) {
    return std::ranges::all_of(words, [&](const QString& word) {
        return std::ranges::any_of(shown,
                                   [&](const QString& text) { return text.contains(word, Qt::CaseInsensitive); });
    });
}

// Each run of digits in the text: a number, or the day, the month and the year of a date.
QStringList RunsOfDigits(const QString& text) {
    QStringList runs;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (end > i)
            runs << text.mid(i, end - i);
        i = std::max(end, i + 1);
    }
    return runs;
}

// Many searches: each word of the values and each run of digits in them, a piece of it, in another case, and pairs of
// words of different rows.
std::vector<QStringList> SearchesIn(const std::vector<QStringList>& rows) {
    std::vector<QString> words;
    std::set<QString> seen;
    const auto add = [&](const QString& word) {
        if (!word.isEmpty() && seen.insert(word).second)
            words.push_back(word);
    };
    for (const QStringList& values : rows) {
        for (const QString& text : values) {
            for (const QString& word : text.split(' ', Qt::SkipEmptyParts) + RunsOfDigits(text)) {
                add(word);
                add(word.toUpper());
                add(word.left(2).toLower());
                add(word.mid(1, 3));
            }
        }
    }
    std::vector<QStringList> searches;
    for (const QString& word : words)
        searches.push_back({word});
    for (std::size_t i = 0; i + 7 < words.size(); i += 3)
        searches.push_back({words[i], words[i + 7]});
    for (const char* missing : {"nosuchword", "zz", "Ωmega"})
        searches.push_back({missing});
    return searches;
}

class SearchRows : public testing_support::CompanyTest {
protected:
    // A row of the table as a search reads it: its number in the file, the texts that its list shows, and those values
    // as the table stores them, where that is otherwise.
    struct Read {
        int record = 0;
        QStringList shown;
        QStringList stored;
        bool listed = true;  // whether the list shows it, whatever the words
    };

    // Fails where a row that the list shows with every word of a search, or that it hides, is not among those that
    // `mayHold` gives for it; answers for how many of the searches it gave any.
    static int ExpectNoRowLeftOut(const std::vector<Read>& rows,
                                  const std::function<std::optional<RecordSet>(const QStringList&)>& mayHold) {
        int told = 0;
        for (const QStringList& search : SearchesIn(Values(rows))) {
            const std::optional<RecordSet> found = mayHold(search);
            if (!found)
                continue;
            ++told;
            for (const Read& row : rows) {
                EXPECT_TRUE((row.listed && !HoldsEvery(search, row.shown)) || found->Has(row.record))
                    << search.join(' ').toStdString() << " in " << row.record;
            }
        }
        return told;
    }
    // Each row that `read` gives, which is none for a row that the list's table passes over.
    static std::vector<Read> ReadEvery(CompanyTable& table, const std::function<std::optional<Read>()>& read) {
        std::vector<Read> rows;
        table.Open();
        table.ForEach([&] {
            if (std::optional<Read> row = read()) {
                row->record = table.RecordID();
                rows.push_back(std::move(*row));
            }
        });
        return rows;
    }
    static std::vector<QStringList> Values(const std::vector<Read>& rows) {
        std::vector<QStringList> values;
        for (const Read& row : rows)
            values.push_back(row.shown + row.stored);
        return values;
    }

    // Customers, one known by a surname alone, and 120 invoices of theirs with texts, numbers and dates of several
    // lengths, some of them naming no customer's row. Gives the customers, the one known by a surname first.
    std::vector<int> AddInvoices() {
        const int nguyen = AddCustomer(company, "", {{Debtors.Surname, "Nguyen"}});
        std::vector<int> customers = {nguyen, AddCustomer(company, "Café Élan"),
                                      AddCustomer(company, "Zeta 99123 Floors")};
        for (int i = 0; i < 70; ++i)
            customers.push_back(AddCustomer(company, QString("Firm%1x Tiling").arg(i)));
        for (int i = 0; i < 120; ++i) {
            const TranKey invoice =
                AddInvoice(company, customers[std::size_t(i * 7) % customers.size()], {TextLine("Laying", 100)});
            Changes changes = {{Tran.TranNo, i % 9 == 4 ? 112345 + i * 1000 : 3000 + i * 13},
                               {Tran.TranDate, platform::Today() - i % 40 * 11},
                               {Tran.JobNo, kTexts[i % kTexts.size()]},
                               {Tran.OrderNo, kTexts[(i + 2) % kTexts.size()]}};
            if (i % 11 == 3)
                changes.push_back({Tran.DebCredId, 700000 + i});
            company.Find(Tran, invoice).Update(changes);
        }
        return customers;
    }
    // A document as its list shows it, with its date as the table stores it, a count of days.
    Read Document(CompanyTable& documents) {
        const platform::Date date = documents.Get(Tran.TranDate);
        return {.shown = {documents.Get(Tran.JobNo), documents.Get(Tran.OrderNo),
                          company.Lookup(Debtors.Company, {documents.Get(Tran.DebCredId)}),
                          FormatValue(documents.Get(Tran.TranNo), FieldType::Integer, kNumberPicture),
                          FormatValue(date, FieldType::Date, kDatePicture)},
                .stored = {QString::number(date.Days())}};
    }
    // The columns of those texts. A number and a date show no letters, as their grid columns tell.
    static std::vector<SearchColumn> DocumentColumns() {
        SearchColumn number = SearchColumn::Number(Tran.primary, kNumberPicture);
        SearchColumn date = SearchColumn::Date(kDatePicture);
        number.letters = date.letters = "";
        date.longest = 10;
        return {SearchColumn::TextOf(Tran, Tran.JobNo.Name()), SearchColumn::TextOf(Tran, Tran.OrderNo.Name()),
                SearchColumn::NameThrough(Tran.iDebCred, Debtors.Company), number, date};
    }

    static inline const QStringList kTexts = {"PO-Quartz", "JOB-77 Rear", "Marb Arble Crème", "J-612345",
                                              "",          "Slate Kew"};

    // The words of the documents, with the names of the customers that a list has shown so far, as a search keeps
    // them: two of those of `customers`, and one whose row is gone.
    struct ShownNames {
        ShownNames(Company& company, CompanyTable& documents, const std::vector<int>& customers)
            : names(company), words(company, documents, [this](const auto& name, const auto& visit) {
                  names.ForEachKnown(name, visit);
              }) {
            const NameCache::Slot customer = names.Add(Debtors.Company);
            for (const int id : {customers[5], customers[0], 700003})
                customer.Of(id);
        }
        NameCache names;
        DocumentWords words;
    };
};

// For each of many searches, what the indexes and the names say may hold the words leaves out no invoice that shows
// them, in its own texts, its customer's name (one known by a surname alone has none), its number or its date.
TEST_F(SearchRows, TheDocumentsThatMayHoldTheWordsAreEveryOneThatReadingFindsTheWordsIn) {
    const std::vector<int> customers = AddInvoices();
    CompanyTable documents(company, Tran);
    const std::vector<Read> rows = ReadEvery(documents, [&] { return Document(documents); });
    ShownNames shown(company, documents, customers);
    DocumentWords& words = shown.words;
    const std::vector<SearchColumn> columns = DocumentColumns();
    ASSERT_EQ(columns[0].shows, SearchColumn::Shows::Text);

    const int told =
        ExpectNoRowLeftOut(rows, [&](const QStringList& search) { return words.MayHold(search, columns); });
    EXPECT_GT(told, 200) << "the searches that the indexes can tell";

    // The invoices whose customer row is gone are those that may name no row; a surname alone is a row's.
    const std::optional<RecordSet> ownerless = words.WithoutRow(Tran.iDebCred, Debtors.Company);
    ASSERT_TRUE(ownerless);
    for (const Read& row : rows) {
        CompanyTable one(company, Tran);
        one.Open();
        ASSERT_TRUE(one.FindKey({row.shown[3].toInt(), TranKind::Invoice}));
        const int id = one.Get(Tran.DebCredId);
        EXPECT_EQ(ownerless->Has(row.record), id >= 700000) << id;
    }
}

// The same for a list of invoices loaded before the table changed under it: besides each invoice that it shows with
// the words, every one that it hides may hold them, whether it has come since the loading, was an order or an estimate
// then, or names no customer's row. A word that no row has gives those alone.
TEST_F(SearchRows, TheInvoicesThatMayHoldTheWordsAreThoseThatReadingFindsTheWordsInAndThoseThatTheListHides) {
    const std::vector<int> customers = AddInvoices();
    std::vector<TranKey> unfinished;
    for (std::size_t i = 0; i < 3; ++i) {
        unfinished.push_back(
            AddOrder(company, customers[i * 2 + 1], {TextLine("Laying", 50)}, {{Tran.JobNo, kTexts[i]}}));
    }
    unfinished.push_back(AddEstimate(company, customers[4], {TextLine("Laying", 50)}, {{Tran.OrderNo, "PO-Quartz"}}));
    // The documents' numbers go on from the last invoice's, as they are issued: the counter holds the last one.
    const int last = company.Last(Tran.iTranType, {TranKind::Invoice}).Get(Tran.TranNo);
    company.ChangeSettings(SysNexts, {{SysNexts.NextInvoiceNo, last}});

    CompanyTable documents(company, Tran);
    std::set<int> loaded;
    documents.Open();
    documents.ForEach([&] {
        if (documents.Get(Tran.TranType) == TranKind::Invoice)
            loaded.insert(documents.RecordID());
    });
    ShownNames shown(company, documents, customers);
    DocumentWords& words = shown.words;
    InvoiceWords invoices(company, documents, words, Tran.iDebCred);
    invoices.Load();

    AddInvoice(company, customers[6], {TextLine("Laying", 100)}, {{Tran.JobNo, "JOB-77 Rear"}});
    Finalise(company, unfinished[0]);
    Finalise(company, unfinished[1]);
    Finalise(company, Finalise(company, unfinished[3]));  // an order first
    const TranKey moved = AddInvoice(company, customers[7], {TextLine("Laying", 100)}, {{Tran.OrderNo, "J-612345"}});
    company.Find(Tran, moved).Update({{Tran.DebCredId, 700777}});
    company.Find(Tran, {3000 + 13, TranKind::Invoice}).Update({{Tran.DebCredId, 700778}});

    // As the list's table passes them: the invoices, as they are now.
    const std::vector<Read> rows = ReadEvery(documents, [&]() -> std::optional<Read> {
        if (documents.Get(Tran.TranType) != TranKind::Invoice)
            return std::nullopt;
        Read row = Document(documents);
        row.listed = loaded.contains(documents.RecordID()) && company.Exists(Debtors, {documents.Get(Tran.DebCredId)});
        return row;
    });
    ASSERT_EQ(std::ranges::count(rows, false, &Read::listed), 11 + 1 + 3 + 2)
        << "those whose customer row is gone, "
           "those finalised and those added since";

    const std::vector<SearchColumn> columns = DocumentColumns();
    const int told =
        ExpectNoRowLeftOut(rows, [&](const QStringList& search) { return invoices.MayHold(search, columns); });
    EXPECT_GT(told, 200) << "the searches that the indexes can tell";
    const std::optional<RecordSet> none = invoices.MayHold({"nosuchword"}, columns);
    ASSERT_TRUE(none);
    for (const Read& row : rows)
        EXPECT_EQ(none->Has(row.record), !row.listed) << row.shown[3].toStdString();
}

// The same for the items, whose descriptions and supplier part numbers have indexes and whose size has none: a word
// that may stand in the size is not looked for, and the items that may hold the others are all those that do.
TEST_F(SearchRows, TheItemsThatMayHoldTheWordsAreEveryOneThatReadingFindsTheWordsIn) {
    std::map<int, QString> sizes;
    const QStringList descriptions = {"Ivory Matt", "Beige matt", "Crème Brûlée", "Slate", "Grout, Ivory"};
    for (int i = 0; i < 200; ++i) {
        const int item = AddItem(company, {.description = QString("%1 Tile%2x").arg(descriptions[i % 5]).arg(i),
                                           .more = {{Stock.SuppPartNo, QString("IV-%1").arg(i * 37)}}});
        sizes[item] = QString("%1x%2").arg(300 + i % 3 * 150).arg(600);
    }
    CompanyTable items(company, Stock.iDescription);
    const std::vector<Read> rows = ReadEvery(items, [&] {
        return Read{
            .shown = {items.Get(Stock.Description), items.Get(Stock.SuppPartNo), sizes[items.Get(Stock.StockId)]}};
    });
    SearchColumn size;
    size.letters = "x";
    const std::vector<SearchColumn> columns = {SearchColumn::TextOf(Stock, Stock.Description.Name()),
                                               SearchColumn::TextOf(Stock, Stock.SuppPartNo.Name()), size};

    const int told = ExpectNoRowLeftOut(
        rows, [&](const QStringList& search) { return ItemsThatMayHold(company, items, search, columns); });
    EXPECT_GT(told, 100) << "the searches that the indexes can tell";
    EXPECT_FALSE(ItemsThatMayHold(company, items, {"300x"}, columns)) << "a word that may stand in the size alone";
    EXPECT_FALSE(ItemsThatMayHold(company, items, {"matt"}, columns)) << "too many to read one at a time";
}

// A customer known by a surname alone is a row whose company name is empty, before and after the customers' table is
// read whole; an id of no row keeps a null name.
TEST_F(SearchRows, TheNameCacheTellsARowWithoutANameFromNoRow) {
    const int nguyen = AddCustomer(company, "", {{Debtors.Surname, "Nguyen"}});
    std::vector<int> firms;
    for (int i = 0; i < 70; ++i)
        firms.push_back(AddCustomer(company, QString("Firm%1x").arg(i)));
    NameCache names(company);
    const NameCache::Slot customer = names.Add(Debtors.Company);
    const NameCache::Slot surname = names.Add(Debtors.Surname);
    for (const int round : {0, 1}) {
        EXPECT_TRUE(names.HasRow(Debtors, nguyen)) << round;
        EXPECT_EQ(customer.Of(nguyen).AsString(), "");
        EXPECT_EQ(surname.Of(nguyen).AsString(), "Nguyen");
        EXPECT_FALSE(names.HasRow(Debtors, 900000)) << round;
        EXPECT_TRUE(customer.Of(900000).IsNull());
        for (std::size_t i = 0; i < firms.size(); ++i)
            EXPECT_EQ(customer.Of(firms[i]).AsString(), QString("Firm%1x").arg(i));
    }
    int known = 0;
    names.ForEachKnown(Debtors.Company, [&](int, const platform::Value&) { ++known; });
    EXPECT_EQ(known, 72);
    names.Forget();
    names.ForEachKnown(Debtors.Company, [&](int, const platform::Value&) { ++known; });
    EXPECT_EQ(known, 72);
}

}  // namespace
}  // namespace kovra
