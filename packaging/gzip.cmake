# gzip_file(INPUT OUTPUT): compressed as Debian wants documentation, the
# same bytes on every build (no name, no time stamp). Run as a script with
# -DINPUT=… -DOUTPUT=… it compresses that one file.
function(gzip_file input output)
    execute_process(COMMAND gzip -9 -n -c "${input}" OUTPUT_FILE "${output}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip cannot compress ${input}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    gzip_file("${INPUT}" "${OUTPUT}")
endif()
