# cmake -D FOLDERS=dir -D LIBRARIES=folder;... -P CheckIncludeFolders.cmake
#
# Fails when a library of the program, its tools or the platform can find a header of the engine's inner layers. Each
# library's include folders, its own and those it gets from what it uses, are in FOLDERS/<target>.txt.

cmake_minimum_required(VERSION 3.25)

set(inner engine_storage engine_cursor engine_sql engine_remote engine_server)

function(include_folders_of folder result)
    string(REPLACE "/" "_" target ${folder})
    file(STRINGS ${FOLDERS}/${target}.txt lines)
    set(names)
    foreach(line IN LISTS lines)
        foreach(path IN LISTS line)
            cmake_path(GET path FILENAME name)
            list(APPEND names ${name})
        endforeach()
    endforeach()
    set(${result} ${names} PARENT_SCOPE)
endfunction()

# The lists must hold what a library gets through what it uses, or the check below would pass on nothing.
include_folders_of(engine/components seen)
if(NOT engine_storage IN_LIST seen)
    message(FATAL_ERROR "The include folders of engine/components do not show what it uses: ${seen}")
endif()
include_folders_of(kovra/schema seen)
if(NOT engine_components IN_LIST seen OR NOT engine_base IN_LIST seen)
    message(FATAL_ERROR "kovra/schema cannot find the headers of engine/components and engine/base: ${seen}")
endif()

set(faults)
foreach(folder IN LISTS LIBRARIES)
    if(NOT folder MATCHES "^(kovra|tools|platform)/")
        continue()
    endif()
    include_folders_of(${folder} seen)
    foreach(layer IN LISTS inner)
        if(layer IN_LIST seen)
            string(REPLACE "_" "/" layer ${layer})
            list(APPEND faults "${folder} can include the headers of ${layer}")
        endif()
    endforeach()
endforeach()
if(faults)
    list(JOIN faults "\n  " faults)
    message(FATAL_ERROR "Only engine/components may see the engine's inner layers:\n  ${faults}")
endif()
