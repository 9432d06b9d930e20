// Damaged filters and SQL.

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/base/paths.h"
#include "engine/base/text/strings.h"
#include "engine/sql/statement_manager.h"
#include "fuzzer.h"
#include "sample_table.h"
#include "tests/support/files/locations.h"

namespace dovudu {
namespace {

using namespace testing_support;

using Texts = std::vector<std::string>;

// The set drops duplicates, so a frequent word is no likelier to be picked than a rare one, and
// its fixed order gives the same picks in each run.
Texts VocabularyOf(const Texts& texts) {
    std::set<std::string> words;
    for (const std::string& text : texts) {
        std::ranges::copy(WordsOf(text), std::inserter(words, words.end()));
    }
    return {words.begin(), words.end()};
}

class DamagedFilter : public FuzzTarget {
public:
    DamagedFilter() {
        FillSample(*table_);
        // A condition that is refused as it stands would make poor material.
        for (const std::string& condition : SampleConditions()) {
            // Runs outside Attempt, so a refusal leaves the constructor and shows as a finding.
            table_->ActivateFilter(table_->AddFilter({.expression = condition}));
            table_->DropFilter(kAllFilters);
        }
    }

    void Try(Dice& dice) override {
        const std::string& sound = dice.Pick(SampleConditions());
        const FilterDefinition filter{
            .expression = dice.OneIn(8) ? dice.DamageBytes(sound) : dice.DamageWords(sound, vocabulary_),
            .calculateCosts = dice.OneIn(2),
            .caseInsensitive = dice.OneIn(4)};
        Attempt([&] {
            table_->ActivateFilter(table_->AddFilter(filter));
            table_->RecordCount();
        });
        // Reached after a refusal too, since Attempt takes the engine's errors. The next input
        // starts without filters.
        table_->DropFilter(kAllFilters);
    }

private:
    TableUser user_{".", std::string(kMemoryDatabase)};
    const CursorPtr table_ = user_.Create("T", SampleStructure());
    const Texts vocabulary_ = VocabularyOf(SampleConditions());
};

// The statements of each of the SQL case files, without what is expected of them.
std::vector<Texts> ReadScripts() {
    std::vector<Texts> scripts;
    const std::filesystem::directory_iterator folder(SourcePath("tests/engine/sql/cases"));
    // directory_iterator promises no order. The set sorts the files, so that an index means the
    // same script in each run.
    for (const std::filesystem::path& path : std::set<std::filesystem::path>(begin(folder), end(folder))) {
        Texts& script = scripts.emplace_back();
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);) {
            // An indented line continues the statement before it, its leading space keeping the
            // words apart, so a file must not begin with one. Lines that start with neither a
            // space nor a letter are skipped.
            if (line.starts_with(' ')) {
                script.back() += line;
            } else if (!line.empty() && IsAlpha(line[0])) {
                script.push_back(ReplaceString("$FOLDER", ".", line));
            }
        }
    }
    return scripts;
}

// Goes through the scripts, and after each statement runs damaged copies of it on the tables as they then are.
class DamagedSql : public FuzzTarget {
public:
    void Try(Dice& dice) override {
        // Advance runs the sound statement outside the transaction, so its effects stay for what
        // follows, while the damaged copy below is rolled back. A statement serves for about forty
        // inputs.
        if (statement_ == script_.end() || dice.OneIn(40)) {
            Advance(dice);
        }
        const std::string text = dice.DamageWords(*statement_, dice.OneIn(2) ? ownWords_ : allWords_);
        user_->Database().StartTransaction();
        Run(text, dice.OneIn(2));
        user_->Database().RollbackTransaction();
    }

private:
    void Advance(Dice& dice) {
        // The first test guards the increment: at the beginning script_ is empty and statement_ is
        // already its end.
        if (statement_ == script_.end() || ++statement_ == script_.end()) {
            user_.reset();
            EngineManager().Reset();
            user_.emplace(".", std::string(kMemoryDatabase));
            // Assigning script_ invalidates statement_, which must therefore be set again at once.
            // The script must hold a statement, since it is run below.
            script_ = dice.Pick(scripts_);
            statement_ = script_.begin();
            ownWords_ = VocabularyOf(script_);
        }
        Run(*statement_, false);
    }

    void Run(const std::string& text, bool live) {
        Attempt([&] {
            const auto statement = CreateStatementManager(user_->Database());
            statement->wantLiveResult = live;
            statement->PrepareStatement(text);
            // The cursor is null for a statement without rows. Reading all rows also reaches
            // errors that show only when a row is fetched.
            if (TDOVUDUCursor* rows = statement->ExecuteStatement({}, {}, live).cursor) {
                AllRows(*rows);
            }
        });
    }

    Texts AllWords() const {
        Texts texts = SampleConditions();
        for (const Texts& script : scripts_) {
            texts.insert(texts.end(), script.begin(), script.end());
        }
        return VocabularyOf(texts);
    }

    const std::vector<Texts> scripts_ = ReadScripts();
    // AllWords reads scripts_, so this must be declared after it.
    const Texts allWords_ = AllWords();
    Texts ownWords_;
    Texts script_;
    // Must follow script_, whose end it takes.
    Texts::const_iterator statement_ = script_.end();
    std::optional<TableUser> user_;
};

TEST(Damaged, Filters) {
    Fuzz<DamagedFilter>(10000);
}

TEST(Damaged, Statements) {
    Fuzz<DamagedSql>(10000);
}

}  // namespace
}  // namespace dovudu
