# SPDX-License-Identifier: GPL-3.0-or-later
# The help file tells of every naming rule tamecase-cli offers: each flag of the "Rules:" section
# of tamecase-cli --help has, in the table below, a word that the help file's text must hold
# (markup dropped, letter case aside). A flag the table lacks fails as well, so that a new rule
# reaches the help file together with its flag.
# -DCLI=<tamecase-cli> -DHELP_FILE=<share/tamecase.html>

# flag=word; a word may hold spaces.
set(words
    "--ext=extensions"
    "--case=case of names"
    "--cap-after=capital"
    "--no-cap-after=capital"
    "--no-digits=digits"
    "--replace=replace list"
    "--replace-defaults=replace list"
    "--regex=regular expression"
    "--extra-spaces=spaces"
    "--lead-spaces=spaces"
    "--illegal=should not hold"
    "--keep-illegal-names=should not hold"
    "--strip-lead=start or end of a name"
    "--strip-trail=start or end of a name"
    "--prefix=prefix"
    "--suffix=suffix"
    "--serial=serial"
    "--width=width"
    "--start=first number"
    "--step=step"
    "--restart=each folder"
    "--no-suggest=suggest"
    "--scope=suggest"
    "--mp3=MP3"
    "--mp3-format=template"
    "--id3v2=ID3v2"
    "--audio=other audio files"
    "--photo=date taken")

include(${CMAKE_CURRENT_LIST_DIR}/CliHelp.cmake)
tamecase_cli_help(help)
# The "Rules:" section: from its heading to the next heading (a line of one word and a colon).
string(FIND "${help}" "\nRules:\n" begin)
if(begin EQUAL -1)
    message(FATAL_ERROR "tamecase-cli --help has no \"Rules:\" section")
endif()
math(EXPR begin "${begin} + 8")
string(SUBSTRING "${help}" ${begin} -1 rules)
string(REGEX MATCH "\n[A-Z][a-z]*:\n" next "${rules}")
if(next)
    string(FIND "${rules}" "${next}" end)
    string(SUBSTRING "${rules}" 0 ${end} rules)
endif()
tamecase_flags_named("${rules}" flags)
list(LENGTH flags count)
if(count LESS 10)
    message(FATAL_ERROR "found only ${count} flags in the Rules section of tamecase-cli --help: ${flags}")
endif()

# The help file as its reader sees it: tags dropped, white space run together, lower case.
file(READ "${HELP_FILE}" page)
string(REGEX REPLACE "<[^>]*>" " " page "${page}")
string(REGEX REPLACE "[ \t\r\n]+" " " page "${page}")
string(TOLOWER "${page}" page)

set(unlisted)
set(missing)
foreach(f ${flags})
    set(word)
    foreach(pair ${words})
        if(pair MATCHES "^${f}=(.+)$")
            set(word "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    if(NOT word)
        list(APPEND unlisted "${f}")
        continue()
    endif()
    string(TOLOWER "${word}" lower)
    string(FIND "${page}" "${lower}" at)
    if(at EQUAL -1)
        list(APPEND missing "${f} (\"${word}\")")
    endif()
endforeach()
if(unlisted)
    string(REPLACE ";" ", " unlisted "${unlisted}")
    message(SEND_ERROR "tamecase-cli --help lists ${unlisted}, which ${CMAKE_CURRENT_LIST_FILE} has no "
        "word for: tell of the rule in the help file and add the word")
endif()
if(missing)
    string(REPLACE ";" ", " missing "${missing}")
    message(SEND_ERROR "${HELP_FILE} does not tell of ${missing}")
endif()
if(NOT unlisted AND NOT missing)
    message(STATUS "${HELP_FILE} tells of all ${count} rule flags of tamecase-cli --help")
endif()
