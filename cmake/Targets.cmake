# How a folder becomes a library, a program or a test program. The target of "engine/base" is engine_base.

include(GNUInstallDirs)
include(GoogleTest)

function(kovra_target_names result)
    list(TRANSFORM ARGN REPLACE "/" "_")
    set(${result} ${ARGN} PARENT_SCOPE)
endfunction()

# kovra_library(FOLDER PCH set [MOC] [USES folder-or-library...] [PRIVATE folder-or-library...])
#
# The source root is on no include path. Each library gets an include folder of its own that holds nothing but a link
# to FOLDER, so a header of a layer that it does not use cannot be found. What it USES, those that use it see too;
# what it names PRIVATE only its own sources see, and its headers must not include.
function(kovra_library folder)
    cmake_parse_arguments(arg "MOC" "PCH" "USES;PRIVATE" ${ARGN})
    kovra_target_names(target ${folder})
    kovra_target_names(uses ${arg_USES})
    kovra_target_names(hidden ${arg_PRIVATE})
    set_property(GLOBAL APPEND PROPERTY kovra_libraries ${folder})

    set(include_folder ${PROJECT_BINARY_DIR}/include/${target})
    cmake_path(GET folder PARENT_PATH parent)
    file(MAKE_DIRECTORY ${include_folder}/${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${include_folder}/${folder} SYMBOLIC)

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(sources)
        add_library(${target} STATIC ${sources})
        target_precompile_headers(${target} REUSE_FROM pch_${arg_PCH})
        set(scope PUBLIC)
    else()
        add_library(${target} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(${target} ${scope} ${include_folder})
    target_link_libraries(${target} ${scope} ${uses})
    if(hidden)
        target_link_libraries(${target} PRIVATE ${hidden})
    endif()

    if(sources AND arg_MOC)
        file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${folder}/*.h)
        target_sources(${target} PRIVATE ${headers})
        set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
    endif()
endfunction()

# kovra_program(NAME FOLDER [INSTALL]): FOLDER/main.cpp on the folder's library, as bin/NAME.
function(kovra_program name folder)
    cmake_parse_arguments(arg "INSTALL" "" "" ${ARGN})
    kovra_target_names(library ${folder})
    file(GLOB main CONFIGURE_DEPENDS ${folder}/main.cpp)
    if(NOT main)
        return()
    endif()
    add_executable(${name} ${main})
    target_link_libraries(${name} PRIVATE ${library})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    if(arg_INSTALL)
        install(TARGETS ${name})
    endif()
endfunction()

# kovra_tests(FOLDER [GUI] [USES folder-or-library...]): the sources of tests/FOLDER, as tests/<target>_tests.
# Its tests carry the top folder as their CTest label, and <top folder>_tests builds all programs of that label.
function(kovra_tests folder)
    cmake_parse_arguments(arg "GUI" "" "USES" ${ARGN})
    kovra_target_names(library ${folder})
    kovra_target_names(uses ${arg_USES})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS tests/${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()

    set(target ${library}_tests)
    if(arg_GUI)
        add_executable(${target} ${sources} tests/support/main/gui_main.cpp)
        target_precompile_headers(${target} REUSE_FROM pch_test_widgets)
    else()
        add_executable(${target} ${sources} tests/support/main/console_main.cpp)
        target_precompile_headers(${target} REUSE_FROM pch_test)
    endif()
    target_link_libraries(${target} PRIVATE $<TARGET_NAME_IF_EXISTS:${library}> ${uses} tests_support_files TestLibraries)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)

    string(REGEX MATCH "^[^/]+" label ${folder})
    gtest_discover_tests(${target} TEST_PREFIX ${library}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         NO_PRETTY_VALUES PROPERTIES LABELS ${label} TIMEOUT 3600)

    if(NOT TARGET ${label}_tests)
        add_custom_target(${label}_tests)
    endif()
    add_dependencies(${label}_tests ${target})
endfunction()
