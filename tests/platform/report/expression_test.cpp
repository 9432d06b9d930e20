/*
 * Evaluates expressions and scripts by printing them and compares the text or the error message.
 * Shown puts one text into a small design, prepares it and returns the last mark, which the tables
 * of cases rely on. The later tests print whole bands, to see in which order band scripts, host
 * events and items act on each other, and how values enter rich text.
 */
#include "tests/support/paper/sales_fixture.h"

namespace platform::report {
namespace {

class Expressions : public SalesFixture {
protected:
    std::string Shown(const QString& text, const QString& startScript = {}) {
        // The master band is empty and has no height, so it goes through the rows without showing
        // them. The summary follows it, and its text is therefore the last mark.
        Design design = Small({Line(BandKind::Master, "", 0), Line(BandKind::Summary, text)});
        design.startScript = startScript;
        const auto marks = report.Prepare(design).sheets[0].marks;
        return marks.empty() ? "" : marks.back().text.toStdString();
    }
};

TEST_F(Expressions, GiveTheirValues) {
    Sell("North", "Slate", 12.5);
    // Brackets, a quote and script code within a value must come out unchanged, both alone and as
    // part of an expression.
    report.SetVariable("Label", "Trade's [Amount] \"); throw 1; //");
    report.SetVariable("Nothing", Value());
    // Names ignore case, and a single | starts a format while || stays an operator. A division by
    // zero prints nothing, a bracket in quotes does not end the expression, and Join skips empty
    // values. The sum is 12.5 - 1 + 12.5 = 24. A doubled [ stands for one, and [ ] or an unclosed
    // [ stays as written.
    const std::pair<QString, std::string> cases[] = {
        {"[Product] at [sales.amount]", "Slate at $12.50"},
        {"[Sales.Sold On|d mmm yyyy]", "5 Mar 2024"},
        {"[Amount * 2|0.000] [Amount / 0]", "25.000 "},
        {"[Region == 'South' || Amount > 12 ? 'big]' : 'small']", "big]"},
        {"[Format(Field('Sold On'), 'mmmm') + Product.length]", "March5"},
        {"[Join(', ', Region, Nothing, Parts.Part, Sales.Product.toUpperCase())]", "North, SLATE"},
        {"[Sum(Amount) - Count() + Max(Amount)|Money]", "$24.00"},
        {"[Label]|[Label + '']", "Trade's [Amount] \"); throw 1; //|Trade's [Amount] \"); throw 1; //"},
        {"[[literal] [ ] [open", "[literal] [ ] [open"},
        {"[Today]", "15/03/2024"},
        {"[typeof require + typeof XMLHttpRequest + typeof Qt + typeof host]", "undefinedundefinedundefinedundefined"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Shown(text), expected) << text.toStdString();
}

TEST_F(Expressions, FaultsAreNamedEvenWithoutRows) {
    // Short, because two of the cases loop for ever and run until this limit.
    report.SetScriptTimeLimit(std::chrono::milliseconds(100));
    // No sale is made, so faults must show without a row. Sales.Prise is found even behind "false
    // &&", which would never evaluate it, and a catch inside the script cannot swallow the time
    // limit.
    const std::tuple<QString, QString, std::string> cases[] = {
        {"[Prise]", "", "unknown field \"Prise\""},
        {"[Sales.Prise]", "", "unknown field \"Sales.Prise\""},
        {"[false && Sales.Prise > 1]", "", "unknown field \"Sales.Prise\""},
        {"[Sum(Prise)]", "", "unknown field \"Prise\""},
        {"[Prise * 2]", "", "Prise is not defined"},
        {"[1 +]", "", "error in [1 +]"},
        {"", "throw 'no stock'", "no stock"},
        {"[Fail()]", "function Fail() { throw 'no stock' }", "no stock"},
        {"", "for (;;) try { for (;;); } catch (e) {}", "the start script ran for too long"},
        {"[Spin()]", "function Spin() { for (;;); }", "[Spin()] ran for too long"},
    };
    for (const auto& [text, script, message] : cases)
        EXPECT_THAT([&] { Shown(text, script); }, ThrowsMessage<UserError>(HasSubstr(message)));
}

TEST_F(Expressions, ScriptsAndTheHostSteerThePrint) {
    SellMany("N", 3);
    Band rows = Line(BandKind::Master, "[Product] [Seen]");
    rows.name = "Row";
    rows.items[0].name = "Cell";
    // Row 1 finds printed empty and keeps its text, then afterPrint stores N1. Row 2 is hidden and
    // its afterPrint does not run, so row 3 shows "after N1" and not "after N2".
    rows.beforePrint = "Item('Row').visible = Line# != 2; if (printed) Item('Cell').text = 'after ' + printed";
    rows.afterPrint = "printed = Sales.Product";
    Design design = Small({rows});
    design.startScript = "var printed = ''";
    report.SetVariable("Seen", "");
    report.BeforePrint += [&](const Band& band) { report.SetVariable("Seen", band.name); };
    EXPECT_THAT(Print(design).Lines(1), ElementsAre("N1 Row", "after N1"));
}

TEST_F(Expressions, ValuesAreNotMarkupInRichText) {
    Sell("N", "<b>1 < 2</b>", 0);
    Band band = Line(BandKind::Master, "<i>[Product]</i>");
    band.items[0].kind = ItemKind::RichText;
    // The amount is 0, so hideZero leaves this item out and the text has only the one line.
    band.items.push_back({.box = {150, 0, 30, 5}, .text = "[Amount]", .hideZero = true});
    EXPECT_EQ(Print(Small({band})).Text(), "<b>1 < 2</b>\n");
}

}  // namespace
}  // namespace platform::report
