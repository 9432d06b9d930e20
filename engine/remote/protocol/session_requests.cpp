#include "engine/remote/protocol/session_requests.h"

#include "engine/base/values/numbers.h"

namespace dovudu {

Bytes EncodeLogin(std::string_view userName, std::string_view password, TDOVUDUPassword& cipher) {
    Bytes block;
    for (const std::string_view text : {userName.substr(0, 255), password.substr(0, 255)}) {
        block.push_back(static_cast<Byte>(text.size()));
        block.insert(block.end(), text.begin(), text.end());
    }
    block.resize(BlockOffset<std::size_t>(block.size(), 8));
    cipher.Encrypt(block);
    return block;
}

std::pair<std::string, std::string> DecodeLogin(Bytes block, TDOVUDUPassword& cipher) {
    cipher.Decrypt(block);
    const std::size_t second = block.empty() ? 0 : block[0] + 1u;
    if (second >= block.size() || second + block[second] >= block.size())
        return {};
    return {ReadShortString(block.data(), 255), ReadShortString(&block[second], 255)};
}

}  // namespace dovudu
