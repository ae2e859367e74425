# tovi_add_man_page(TARGET "one-line description")
# Builds TARGET.1 from the program's own --help at build time, so the page never drifts from
# what the program says, and installs it. Skipped with a note where help2man is missing.
find_program(TOVI_HELP2MAN help2man)
if(NOT TOVI_HELP2MAN)
    message(STATUS "help2man not found: the man pages are not built (apt-get install help2man)")
endif()

function(tovi_add_man_page target description)
    if(NOT TOVI_HELP2MAN)
        return()
    endif()
    set(page ${CMAKE_BINARY_DIR}/man/${target}.1)
    # Installed compressed, as man reads them and Debian packages keep them.
    add_custom_command(
        OUTPUT ${page} ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        # The version is given, so that a tool without --version still gets a page.
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                ${TOVI_HELP2MAN} --no-info --no-discard-stderr --locale=C.UTF-8
                --version-string=${PROJECT_VERSION} --name=${description}
                --output=${page} $<TARGET_FILE:${target}>
        COMMAND gzip -9nkf ${page}
        DEPENDS ${target}
        COMMENT "Writing the man page of ${target}"
        VERBATIM)
    add_custom_target(${target}_man ALL DEPENDS ${page} ${page}.gz)
    install(FILES ${page}.gz DESTINATION share/man/man1)
endfunction()
