#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "tests/support/files/locations.h"

namespace kovra {
namespace {

// The folders of posting include each other only downwards: a file includes those of its own folder and of folders
// ranked below it. The files at the top include no folder, and a new folder must be given its place here.
TEST(PostingLayout, EachFolderIncludesOnlyTheFoldersBelowIt) {
    const std::map<std::string, int> rank{
        {"", 0}, {"stock", 1}, {"archive", 1}, {"documents", 2}, {"accounts", 3}, {"finalising", 4},
    };
    const std::filesystem::path root = testing_support::SourcePath("kovra/posting");
    const std::regex include(R"re(^#include "kovra/posting/([^"]+)")re");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const std::string folder = entry.path().parent_path().lexically_relative(root).generic_string();
        const std::string from = folder == "." ? "" : folder;
        ASSERT_TRUE(rank.contains(from)) << "a folder without a place: " << from;
        ++files;
        std::ifstream source(entry.path());
        for (std::string line; std::getline(source, line);) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            const std::string to = std::filesystem::path(match[1].str()).parent_path().generic_string();
            ASSERT_TRUE(rank.contains(to)) << entry.path() << " includes a folder without a place: " << to;
            EXPECT_TRUE(to == from || rank.at(to) < rank.at(from)) << entry.path() << " includes " << match[1];
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace kovra
