#pragma once

#include <cstdlib>

#include "tests/support/files/temp_folder.h"

namespace testing_support {

// Points the process at empty configuration and data folders and the plain locale, so that a test neither reads nor
// changes the settings of whoever runs it.
class PrivateHome {
public:
    PrivateHome() {
        setenv("XDG_CONFIG_HOME", folder_.File("config").c_str(), 1);
        setenv("XDG_DATA_HOME", folder_.File("data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", folder_.Path().c_str(), 1);
        setenv("LC_ALL", "C.UTF-8", 1);
    }

private:
    TempFolder folder_;
};

}  // namespace testing_support
