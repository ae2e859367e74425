# The pages of the main scene are the layouts directly in src/qml/pages/ (its folders hold the
# parts of a page): a file is a page, and its name is the page's id. Everything else that
# lists the pages is made from here, so a new page is a new file.
#
# tovi_page_ids(OUT) sets OUT to the ids, in the order of their file names.
function(tovi_page_ids out)
    file(GLOB layouts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/qml/pages/*.qml)
    set(ids)
    foreach(layout IN LISTS layouts)
        get_filename_component(id ${layout} NAME_WE)
        list(APPEND ids ${id})
    endforeach()
    set(${out} ${ids} PARENT_SCOPE)
endfunction()

# tovi_write_page_lists(DIR)
# Writes DIR/startup/PageIds.inc (the enumerators of PagesManipulator::PageId, the first 1,
# as 0 is no page) and DIR/startup/PageList.inc (one TOVI_PAGE_ID(Id) line a page). A file is
# rewritten only when its content changes, so an unchanged list rebuilds nothing.
function(tovi_write_page_lists dir)
    tovi_page_ids(ids)
    set(enumerators "")
    set(lines "")
    set(value " = 1")
    foreach(id IN LISTS ids)
        string(APPEND enumerators "${id}${value},\n")
        string(APPEND lines "TOVI_PAGE_ID(${id})\n")
        set(value "")
    endforeach()
    set(note "// Made by the build from the layouts in src/qml/pages/ (cmake/ToviPages.cmake).\n")
    file(CONFIGURE OUTPUT ${dir}/startup/PageIds.inc CONTENT "${note}${enumerators}" @ONLY)
    file(CONFIGURE OUTPUT ${dir}/startup/PageList.inc CONTENT "${note}${lines}" @ONLY)
endfunction()

# tovi_page_controllers(DIR OUT)
# A page may have a controller of its own: the class <subsystem>::<Id>Page in
# src/<subsystem>/<Id>Page.h and .cpp. Those files join their subsystem's library by their
# names (tovi_add_library), and this writes DIR/PageTypes.h, which registers each such class
# for the layouts under its own name. Sets OUT to that header.
function(tovi_page_controllers dir out)
    tovi_page_ids(ids)
    set(includes "")
    set(types "")
    foreach(id IN LISTS ids)
        file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*/${id}Page.h)
        foreach(header IN LISTS headers)
            get_filename_component(folder ${header} DIRECTORY)
            get_filename_component(subsystem ${folder} NAME)
            string(APPEND includes "#include \"${subsystem}/${id}Page.h\"\n")
            string(APPEND types "TOVI_FOREIGN(${subsystem}::${id}Page, ${id}Page);\n")
        endforeach()
    endforeach()
    file(CONFIGURE OUTPUT ${dir}/PageTypes.h CONTENT
        "#pragma once\n\n// The pages' own controllers, made by the build from src/*/<Id>Page.h (cmake/ToviPages.cmake).\n\n#include \"Foreign.h\"\n${includes}\n${types}" @ONLY)
    set(${out} ${dir}/PageTypes.h PARENT_SCOPE)
endfunction()
