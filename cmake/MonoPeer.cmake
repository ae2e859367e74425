# The Mono peer: a C# build of the app's record classes that reads and writes the data
# files with the runtime's own BinaryFormatter. The interop tests and the benchmarks
# compare the app against it, so everything here is optional: without Mono those
# targets are left out and the rest of the build is unaffected.
#
# Sets, in the including scope (include() shares it, so subdirectories added later see
# them too):
#   TOVI_HAVE_MONO_PEER  ON when the peer is built
#   TOVI_MONO            the mono runtime that runs it
#   TOVI_PEER_EXE        the peer, ${CMAKE_BINARY_DIR}/peer/Tovi.exe
# and the always-built target tovi_peer.

find_program(TOVI_MCS_EXECUTABLE mcs DOC "Mono C# compiler, for the interop peer")
find_program(TOVI_MONO_EXECUTABLE mono DOC "Mono runtime, for the interop peer")

if(NOT TOVI_MCS_EXECUTABLE OR NOT TOVI_MONO_EXECUTABLE)
    message(WARNING "mcs or mono not found: the Mono interop peer, its tests and benchmarks are skipped "
                    "(Debian: apt-get install mono-mcs mono-runtime)")
    set(TOVI_HAVE_MONO_PEER OFF)
    set(TOVI_MONO "")
    set(TOVI_PEER_EXE "")
    return()
endif()

set(_tovi_peer_source ${CMAKE_CURRENT_LIST_DIR}/../tests/interop/peer/Tovi.cs)
cmake_path(NORMAL_PATH _tovi_peer_source)
set(_tovi_peer_dir ${CMAKE_BINARY_DIR}/peer)

# The output name fixes the assembly's simple name: it has to be "Tovi", the library name
# the app writes, or BinaryFormatter cannot find the record classes in the app's files.
add_custom_command(
    OUTPUT ${_tovi_peer_dir}/Tovi.exe
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_tovi_peer_dir}
    COMMAND ${TOVI_MCS_EXECUTABLE} -nologo -optimize+ -warnaserror+ -target:exe
            -out:${_tovi_peer_dir}/Tovi.exe ${_tovi_peer_source}
    DEPENDS ${_tovi_peer_source}
    COMMENT "Building the Mono interop peer Tovi.exe"
    VERBATIM)
add_custom_target(tovi_peer ALL DEPENDS ${_tovi_peer_dir}/Tovi.exe)

set(TOVI_HAVE_MONO_PEER ON)
set(TOVI_MONO ${TOVI_MONO_EXECUTABLE})
set(TOVI_PEER_EXE ${_tovi_peer_dir}/Tovi.exe)

unset(_tovi_peer_source)
unset(_tovi_peer_dir)
