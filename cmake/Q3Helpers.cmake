# Build helpers shared by every subsystem folder.

set(Q3_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-unused-parameter)
# A local that hides another local: g++ names it -Wshadow=local, clang has no
# such option (its -Wshadow also flags members and globals).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND Q3_WARNINGS -Wshadow=local)
endif()

function(q3_target_defaults target)
    target_compile_options(${target} PRIVATE ${Q3_WARNINGS})
    target_compile_definitions(${target} PRIVATE
        QT_NO_FOREACH QT_NO_URL_CAST_FROM_STRING)
    if(Q3_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
            -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# q3_core_library(NAME DEPENDS lib...)
# A QtCore-only library made of the *.cpp files of the calling folder.
function(q3_core_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|qrc)$")
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_DEPENDS})
        q3_target_defaults(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE Qt6::Core ${ARG_DEPENDS})
    endif()
    set_property(GLOBAL APPEND PROPERTY Q3_CORE_LIBRARIES ${name})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/UiLayers.cmake)

# q3_ui_library()
# The widget library q3_<folder>_ui of the calling folder's ui/ folder, when it
# has one: it links the layer below it in Q3_UI_LAYERS (and so every layer
# further down) and the core libraries.
function(q3_ui_library)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.qrc)
    if(NOT sources)
        return()
    endif()
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    q3_ui_layer(${folder} layer)
    if(layer LESS 0)
        message(FATAL_ERROR "src/${folder}/ui is in no widget layer: add it to Q3_UI_LAYERS in cmake/UiLayers.cmake")
    endif()
    set(below)
    if(layer GREATER 0)
        math(EXPR under "${layer} - 1")
        q3_ui_layer_folders(${under} folders)
        foreach(f ${folders})
            list(APPEND below q3_${f}_ui)
        endforeach()
    endif()
    set(name q3_${folder}_ui)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${below} quendra_core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
    q3_target_defaults(${name})
endfunction()

# q3_add_tests(LIBS lib...)
# One test program per tst_*.cpp file of the calling folder.
function(q3_add_tests)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" prefix "${rel}")
    foreach(src ${tests})
        get_filename_component(base ${src} NAME_WE)
        set(target ${prefix}_${base})
        add_executable(${target} ${src})
        target_link_libraries(${target} PRIVATE Qt6::Test ${ARG_LIBS})
        target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
        target_compile_definitions(${target} PRIVATE
            Q3_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
            Q3_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
            Q3_BUILD_DATA_DIR="${Q3_BUILD_DATA_DIR}")
        q3_target_defaults(${target})
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        add_test(NAME ${prefix}/${base} COMMAND ${target})
        # The leak check leaves threads' local storage unscanned (use_tls=0): GCC 12's
        # checker crashes at exit reading the dynamic thread-local blocks of the
        # print plugins. What only that storage holds is reported, never hidden;
        # the system libraries that keep memory there are in .ci/lsan.supp.
        set_tests_properties(${prefix}/${base} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUENDRA3_DATA_DIR=${Q3_BUILD_DATA_DIR};ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/.ci/lsan.supp:use_tls=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
            TIMEOUT 600)
    endforeach()
endfunction()

# The header folders of the widget modules (QtGui, QtWidgets, QtPrintSupport),
# joined by "|", for the include check of the widget layers.
function(q3_widget_header_dirs out)
    set(dirs)
    foreach(module Gui Widgets PrintSupport)
        get_target_property(includes Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
        foreach(dir ${includes})
            get_filename_component(name ${dir} NAME)
            if(name STREQUAL "Qt${module}")
                list(APPEND dirs ${dir})
            endif()
        endforeach()
    endforeach()
    list(LENGTH dirs count)
    if(NOT count EQUAL 3)
        message(FATAL_ERROR "The header folders of QtGui, QtWidgets and QtPrintSupport were not found: ${dirs}")
    endif()
    list(JOIN dirs "|" joined)
    set(${out} ${joined} PARENT_SCOPE)
endfunction()
