# SPDX-License-Identifier: GPL-3.0-or-later
# What the checks of the documents read from tamecase-cli --help.

# out: the text of "${CLI}" --help; a failure to run it ends the check.
function(tamecase_cli_help out)
    execute_process(COMMAND "${CLI}" --help RESULT_VARIABLE rc OUTPUT_VARIABLE help ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "tamecase-cli --help failed (${rc}): ${err}")
    endif()
    set(${out} "${help}" PARENT_SCOPE)
endfunction()

# out: the flags text names, each once, in the order of their first mention. A flag stands after
# a space, a comma, "|" or "(" at the start of a word: "-r", "--no-undo".
function(tamecase_flags_named text out)
    string(REGEX REPLACE "[\r\n]" " " text " ${text}")
    string(REGEX MATCHALL "[ ,|(](-[a-zA-Z]|--[a-z0-9][a-z0-9-]*)" found "${text}")
    set(flags)
    foreach(f ${found})
        string(SUBSTRING "${f}" 1 -1 f)
        list(APPEND flags "${f}")
    endforeach()
    list(REMOVE_DUPLICATES flags)
    set(${out} "${flags}" PARENT_SCOPE)
endfunction()
