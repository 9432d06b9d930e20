/*
 * Builds the plan's text line by line; the other methods all write through Plan(), which wraps the
 * lines and drops everything when no plan is wanted.
 */
#include "engine/sql/plan/plan_text.h"

#include "engine/base/text/strings.h"

namespace dovudu {
namespace {

constexpr std::size_t kWidth = 80;
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

void PlanText::Plan(std::string_view entry) {
    if (!wanted_) {
        return;
    }
    // Runs at least once, so an empty entry gives an empty line.
    do {
        std::string_view line = Extract(entry, '\n');
        line = line.substr(0, line.find_last_not_of('\r') + 1);
        while (line.size() > kWidth) {
            // Breaks after the last space, comma or hyphen among the first 80 characters and keeps
            // it on the line: one at index 74 gives 75 characters. Without one the line is cut at
            // 80.
            const std::size_t lastBreak = line.find_last_of(" ,-", kWidth - 1);
            const std::size_t length = lastBreak == std::string_view::npos ? kWidth : lastBreak + 1;
            text_.append(line.substr(0, length)).append(kLineEnd);
            line.remove_prefix(length);
        }
        text_.append(line).append(kLineEnd);
    } while (!entry.empty());
}

void PlanText::Paragraphs(std::initializer_list<std::string_view> entries) {
    for (const std::string_view entry : entries) {
        Plan(entry);
        Plan();
    }
}

void PlanText::Section(std::string_view title) {
    Plan(title);
    Paragraphs({std::string(title.size(), '-')});
}

void PlanText::Rule(char character) {
    Plan(std::string(kWidth, character));
}

void PlanText::Heading(char rule, std::string_view title, std::string_view sql) {
    Rule(rule);
    Plan(title);
    Rule(rule);
    Plan();
    Paragraphs({Trim(sql)});
}

void PlanText::Expression(std::string_view text, std::string_view verdict) {
    Paragraphs({"The expression:", text, verdict});
}

}  // namespace dovudu
