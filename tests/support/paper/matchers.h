#pragma once

#include <gmock/gmock.h>

namespace testing_support {

// Whether a printout holds each of the texts, or none of them.
template <typename... Texts>
auto Shows(Texts... texts) {
    return testing::AllOf(testing::HasSubstr(texts)...);
}
template <typename... Texts>
auto Lacks(Texts... texts) {
    return testing::Not(testing::AnyOf(testing::HasSubstr(texts)...));
}

}  // namespace testing_support
