# Everything found here is installed from packages.txt.

find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Widgets Charts Network Pdf PrintSupport Qml Test)
find_package(PkgConfig REQUIRED)
pkg_check_modules(Sodium REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(Sane REQUIRED IMPORTED_TARGET sane-backends)
pkg_check_modules(Zip REQUIRED IMPORTED_TARGET libzip)

add_library(Zint INTERFACE)
find_library(ZINT_LIBRARY zint REQUIRED)
target_link_libraries(Zint INTERFACE ${ZINT_LIBRARY})

add_library(XlsxWriter INTERFACE)
find_library(XLSXWRITER_LIBRARY xlsxwriter REQUIRED)
target_link_libraries(XlsxWriter INTERFACE ${XLSXWRITER_LIBRARY})

add_library(Gif INTERFACE)
find_library(GIF_LIBRARY gif REQUIRED)
target_link_libraries(Gif INTERFACE ${GIF_LIBRARY})

# For tests and benchmarks only.
find_package(SQLite3 REQUIRED)
find_package(GTest REQUIRED)
add_library(TestLibraries INTERFACE)
target_link_libraries(TestLibraries INTERFACE GTest::gmock GTest::gtest Qt6::Core fmt::fmt)
