/*
 * Gives tests a folder of their own, whole-file reading and writing, and hashes of a folder tree.
 * Failures to create, open or write are thrown as system errors carrying the path.
 */
#include "tests/support/files/temp_folder.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace testing_support {

TempFolder::TempFolder() : path_(std::filesystem::temp_directory_path() / "kovra-test-XXXXXX") {
    // mkdtemp replaces the six X characters inside path_ itself, so path_ then holds the real
    // name.
    if (!mkdtemp(path_.data()))
        throw std::system_error(errno, std::generic_category(), path_);
}

TempFolder::~TempFolder() {
    // A destructor must not throw, so a failed removal is ignored and may leave files behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::system_error(errno, std::generic_category(), path);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary);
    // Flushing here brings a late write error, such as a full disk, into the check instead of
    // losing it in the stream's destructor.
    if (!(file << bytes << std::flush))
        throw std::system_error(errno, std::generic_category(), path);
}

std::map<std::string, std::string> FileHashes(const std::filesystem::path& folder) {
    std::map<std::string, std::string> hashes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        const std::string bytes = ReadFile(entry.path());
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
        std::string& hex = hashes[std::filesystem::relative(entry.path(), folder).string()];
        // Two digits per byte, with a leading zero: 10 becomes "0a", and the 32 bytes give 64
        // digits.
        for (unsigned int i = 0; i < size; ++i)
            hex += fmt::format("{:02x}", digest[i]);
    }
    return hashes;
}

}  // namespace testing_support
