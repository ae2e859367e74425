# Shared target settings: warnings and the Qt string rules every target follows.
function(tovi_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(TOVI_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_USE_QSTRINGBUILDER
                                                 QT_NO_KEYWORDS)
endfunction()

# tovi_add_library(NAME [PAGES] SOURCES a.cpp a.h... LIBS lib...)
# A subsystem's static library: the shared settings, includes from src/ ("home/HomeScope.h"),
# and its types' metatypes extracted, which the QML module's registration reads. The library
# of a subsystem that owns pages says PAGES: a page's own controller (<Id>Page.h and .cpp in
# its folder, cmake/ToviPages.cmake) then joins it by its name.
function(tovi_add_library name)
    cmake_parse_arguments(ARG "PAGES" "" "SOURCES;LIBS" ${ARGN})
    set(page_controllers)
    if(ARG_PAGES)
        file(GLOB page_controllers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/?*Page.h
             ${CMAKE_CURRENT_SOURCE_DIR}/?*Page.cpp)
    endif()
    add_library(${name} STATIC ${ARG_SOURCES} ${page_controllers})
    tovi_target_defaults(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    qt_extract_metatypes(${name})
endfunction()

# tovi_add_test(NAME SOURCES a.cpp [b.cpp] LIBS lib... [ENV VAR=value...] [LABELS label...]
#               [TIMEOUT seconds])
# Builds a Qt Test executable and registers it with CTest, on the offscreen platform.
function(tovi_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    tovi_target_defaults(${name})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set(env QT_QPA_PLATFORM=offscreen ${ARG_ENV})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    if(ARG_TIMEOUT)
        set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
endfunction()

# tovi_add_tests(tst_a tst_b... [DIR folder] [SHARED x.h...] LIBS lib... [LABELS label...]
#                [DEFINITIONS NAME=value...])
# One test per name, each built from [DIR/]NAME.cpp and the shared headers, all with the same
# libraries and labels: adding a test to a group is adding its name.
function(tovi_add_tests)
    cmake_parse_arguments(ARG "" "DIR" "SHARED;LIBS;LABELS;DEFINITIONS" ${ARGN})
    set(prefix "")
    if(ARG_DIR)
        set(prefix "${ARG_DIR}/")
    endif()
    foreach(name IN LISTS ARG_UNPARSED_ARGUMENTS)
        tovi_add_test(${name} SOURCES ${prefix}${name}.cpp ${ARG_SHARED} LIBS ${ARG_LIBS}
                      LABELS ${ARG_LABELS})
        if(ARG_DEFINITIONS)
            target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
        endif()
    endforeach()
endfunction()
