#include "engine/base/text/patterns.h"

#include "engine/base/text/strings.h"

namespace dovudu {
namespace {

// A zero means that the syntax has no such character.
struct Syntax {
    char anyRun;
    char anyOne = 0;
    char escape = 0;
};

// One backtrack point is enough: a later run wildcard can absorb whatever an earlier one could.
template <typename Equal>
bool Match(std::string_view value, std::string_view pattern, Syntax syntax, Equal equal) {
    std::size_t at = 0;
    std::size_t patternAt = 0;
    std::size_t resumeAt = 0;
    std::size_t resumePatternAt = 0;
    while (at < value.size() || patternAt < pattern.size()) {
        if (patternAt < pattern.size()) {
            const bool escaped = syntax.escape && pattern[patternAt] == syntax.escape && patternAt + 1 < pattern.size();
            const char wanted = pattern[patternAt + escaped];
            patternAt += 1 + escaped;
            if (!escaped && wanted == syntax.anyRun) {
                if (patternAt == pattern.size()) {
                    return true;
                }
                resumeAt = at;
                resumePatternAt = patternAt;
                continue;
            }
            const bool anyOne = !escaped && syntax.anyOne && wanted == syntax.anyOne;
            if (at < value.size() && (anyOne || wanted == value[at] || equal(wanted, value[at]))) {
                ++at;
                continue;
            }
        }
        if (resumePatternAt == 0 || resumeAt == value.size()) {
            return false;
        }
        at = ++resumeAt;
        patternAt = resumePatternAt;
    }
    return true;
}

}  // namespace

bool LikeString(const TDOVUDULocale& locale, std::string_view value, std::string_view pattern, char escape,
                bool caseInsensitive) {
    return Match(value, pattern, {'%', '_', escape}, [&](char first, char second) {
        if (locale.ID() == 0) {
            return caseInsensitive && UpperChar(first) == UpperChar(second);
        }
        return locale.Compare({&first, 1}, {&second, 1}, caseInsensitive) == 0;
    });
}

bool MatchString(std::string_view value, std::string_view mask) {
    return Match(value, mask, {'*'}, [](char first, char second) { return UpperChar(first) == UpperChar(second); });
}

}  // namespace dovudu
