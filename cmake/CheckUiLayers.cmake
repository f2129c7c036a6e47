# The include check of the widget layers, run as a test:
#   cmake -DQ3_SOURCE_DIR=<repository> -P cmake/CheckUiLayers.cmake
# A file of src/<folder>/ui may include the headers of its own folder and of
# the ui folders of the layers below its own (cmake/UiLayers.cmake); a core file
# (src/<folder>/*) includes no widget header; every ui folder is in a layer.
# Each line that breaks a rule is named, and the check fails.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/UiLayers.cmake)

if(NOT Q3_SOURCE_DIR)
    message(FATAL_ERROR "Q3_SOURCE_DIR is not set")
endif()

set(faults)
file(GLOB ui_folders LIST_DIRECTORIES true ${Q3_SOURCE_DIR}/src/*/ui)
foreach(dir ${ui_folders})
    get_filename_component(parent ${dir} DIRECTORY)
    get_filename_component(folder ${parent} NAME)
    q3_ui_layer(${folder} layer)
    if(layer LESS 0)
        list(APPEND faults "src/${folder}/ui is in no widget layer (cmake/UiLayers.cmake)")
    endif()
endforeach()

file(GLOB_RECURSE files RELATIVE ${Q3_SOURCE_DIR}/src ${Q3_SOURCE_DIR}/src/*.h ${Q3_SOURCE_DIR}/src/*.cpp)
foreach(file ${files})
    if(NOT file MATCHES "^([a-z]+)/(ui/)?[^/]+$")
        continue() # main.cpp and the build tools' sources
    endif()
    set(folder ${CMAKE_MATCH_1})
    set(inUi ${CMAKE_MATCH_2})
    q3_ui_layer(${folder} layer)
    file(STRINGS ${Q3_SOURCE_DIR}/src/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/ui/")
    foreach(line ${includes})
        string(REGEX MATCH "\"([a-z]+)/ui/[^\"]*\"" included "${line}")
        set(target ${CMAKE_MATCH_1})
        if(NOT inUi)
            list(APPEND faults "src/${file}: ${included}: a core file includes a widget header")
        elseif(NOT target STREQUAL folder)
            q3_ui_layer(${target} targetLayer)
            if(targetLayer LESS 0 OR NOT targetLayer LESS layer)
                list(APPEND faults "src/${file}: ${included}: ${target}/ui is not below ${folder}/ui")
            endif()
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "Widget layers broken:\n${text}")
endif()
message(STATUS "Widget layers kept: ${Q3_UI_LAYERS}")
