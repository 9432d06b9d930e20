#pragma once

#include <cstdlib>
#include <string>

namespace testing_support {

inline int NumberFromEnvironment(const char* name, int usual) {
    const char* text = std::getenv(name);
    return text == nullptr ? usual : std::stoi(text);
}

// How often a test of faults tries: `usual` times, unless KOVRA_FAULT_RUNS asks for a longer run.
inline int FaultRuns(int usual) {
    return NumberFromEnvironment("KOVRA_FAULT_RUNS", usual);
}

}  // namespace testing_support
