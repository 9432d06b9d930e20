#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace dovudu {

// The text that tells how a statement ran. It takes nothing in unless it is wanted.
class PlanText {
public:
    explicit PlanText(bool wanted) : wanted_(wanted) {}

    bool Wanted() const { return wanted_; }
    const std::string& Text() const { return text_; }

    // One entry, wrapped at 80 columns.
    void Plan(std::string_view entry = {});
    // Entries, each followed by an empty line.
    void Paragraphs(std::initializer_list<std::string_view> entries);
    // An underlined title and an empty line.
    void Section(std::string_view title);
    void Rule(char character);
    // A title between two rules, then the statement.
    void Heading(char rule, std::string_view title, std::string_view sql);
    // "The expression:", its text, and what is done with it.
    void Expression(std::string_view text, std::string_view verdict);

private:
    bool wanted_;
    std::string text_;
};

}  // namespace dovudu
