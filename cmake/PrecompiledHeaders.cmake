# Five sets of outside headers, each compiled once and shared by every target that names it with PCH.

function(kovra_precompile name)
    cmake_parse_arguments(arg "" "" "HEADERS;USES" ${ARGN})
    file(CONFIGURE OUTPUT pch/${name}.cpp CONTENT "")
    add_library(pch_${name} OBJECT ${PROJECT_BINARY_DIR}/pch/${name}.cpp)
    target_link_libraries(pch_${name} PRIVATE fmt::fmt ${arg_USES})
    list(TRANSFORM arg_HEADERS REPLACE "(.+)" "<\\1>")
    target_precompile_headers(pch_${name} PRIVATE ${arg_HEADERS})
endfunction()

set(std_headers
    algorithm array cassert chrono cmath cstdint cstring filesystem functional map memory mutex optional set span
    stdexcept string string_view unordered_map utility variant vector fmt/format.h)
set(core_headers ${std_headers} QByteArray QHash QList QMap QObject QPointer QString QStringList QVariant)
set(widget_headers ${core_headers}
    QAction QApplication QBoxLayout QCheckBox QComboBox QDialog QFrame QIcon QKeyEvent QLabel QLineEdit QMenu QPainter
    QPushButton QTimer QToolButton QWidget)
set(test_headers gmock/gmock.h gtest/gtest.h)

kovra_precompile(std          HEADERS ${std_headers})
kovra_precompile(core         HEADERS ${core_headers}                   USES Qt6::Core)
kovra_precompile(widgets      HEADERS ${widget_headers}                 USES Qt6::Widgets)
kovra_precompile(test         HEADERS ${core_headers} ${test_headers}   USES TestLibraries)
kovra_precompile(test_widgets HEADERS ${widget_headers} ${test_headers} USES TestLibraries Qt6::Widgets)
