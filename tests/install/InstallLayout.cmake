# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix and checks the layout an installed program relies on.
# -DBUILD=<build folder> -DPREFIX=<scratch prefix>
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

# The read-only files sit where the program's lookup finds them from bin/: ../share/tamecase/.
set(expected
    bin/tamecase
    bin/tamecase-cli
    share/applications/org.example.tamecase.Tamecase.desktop
    share/metainfo/org.example.tamecase.Tamecase.metainfo.xml
    share/icons/hicolor/scalable/apps/org.example.tamecase.Tamecase.svg
    share/man/man1/tamecase.1.gz
    share/man/man1/tamecase-cli.1.gz
    share/bash-completion/completions/tamecase-cli
    share/zsh/vendor-completions/_tamecase-cli
    share/fish/vendor_completions.d/tamecase-cli.fish
    share/doc/tamecase/copyright
    share/doc/tamecase/changelog.Debian.gz)
foreach(size 16 22 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/org.example.tamecase.Tamecase.png)
endforeach()
file(GLOB share_files RELATIVE "${SOURCE}/share" "${SOURCE}/share/*")
foreach(f ${share_files})
    list(APPEND expected "share/tamecase/${f}")
endforeach()
list(APPEND expected share/tamecase/tamecase.html)
foreach(f ${expected})
    if(NOT EXISTS "${PREFIX}/${f}")
        message(FATAL_ERROR "missing after install: ${f}")
    endif()
endforeach()
foreach(f bin/tamecase bin/tamecase-cli)
    file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${PREFIX}/${f}" UNRESOLVED_DEPENDENCIES_VAR missing_libs)
    if(missing_libs)
        message(FATAL_ERROR "${f} needs libraries not found: ${missing_libs}")
    endif()
endforeach()

execute_process(COMMAND "${PREFIX}/bin/tamecase-cli" --version
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "[0-9]+\\.[0-9]+")
    message(FATAL_ERROR "installed tamecase-cli --version failed (${rc}): ${out}${err}")
endif()

find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
    execute_process(COMMAND ${VALIDATE} "${PREFIX}/share/applications/org.example.tamecase.Tamecase.desktop"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate: ${out}${err}")
    endif()
else()
    message(STATUS "desktop-file-validate not installed: desktop entry not validated")
endif()
file(REMOVE_RECURSE "${PREFIX}")
