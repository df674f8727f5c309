# Makes a program's manual page from its German "--help" text, gzipped as
# Debian wants it, so that the page never says other than the program.
# Usage: cmake -DPROGRAM=path -DNAME=Zerivurad -DVERSION=1.0 -DOUTPUT=x.1.gz -P manpage.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${PROGRAM} --help
                OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help ended with ${status}")
endif()

# roff: a backslash is written \e, a minus \-, a line must not begin with a dot.
function(roff text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "^[.']" "\\\\&\\0" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The help text: "Aufruf: …", a blank line, the description, a blank line,
# "Optionen:" and one line per option ("  -h, --help   Zeigt …").
if(NOT help MATCHES "^Aufruf: [^\n]*\n\n([^\n]+)\n\nOptionen:\n")
    message(FATAL_ERROR "${PROGRAM} --help is not laid out as expected:\n${help}")
endif()
set(description "${CMAKE_MATCH_1}")
string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(options "")
set(in_options FALSE)
foreach(line IN LISTS lines)
    if(line STREQUAL "Optionen:")
        set(in_options TRUE)
    elseif(in_options AND line MATCHES "^  (-[^ ]*( -[^ ]*)*) +(.*)$")
        roff("${CMAKE_MATCH_1}" names)
        roff("${CMAKE_MATCH_3}" what)
        string(APPEND options ".TP\n.B ${names}\n${what}\n")
    endif()
endforeach()
if(options STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} --help names no options")
endif()

# The name line: the description's first clause, without the program's name.
string(REGEX MATCH "^[^.;]*" summary "${description}")
string(REGEX REPLACE "^${NAME} " "" summary "${summary}")
roff("${summary}" summary)
roff("${description}" description)
string(TOUPPER "${NAME}" title)

set(page ".\\\" Made from \"${NAME} --help\" when the program is built.
.TH ${title} 1 \"\" \"${NAME} ${VERSION}\" \"Benutzerbefehle\"
.SH BEZEICHNUNG
${NAME} \\- ${summary}
.SH \"ÜBERSICHT\"
.B ${NAME}
[\\fIOptionen\\fR]
.SH BESCHREIBUNG
${description}
.SH OPTIONEN
${options}")
file(WRITE "${OUTPUT}.in" "${page}")
include(${CMAKE_CURRENT_LIST_DIR}/gzip.cmake)
gzip_file("${OUTPUT}.in" "${OUTPUT}")
file(REMOVE "${OUTPUT}.in")
