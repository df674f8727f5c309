# Makes the NSIS installer from the laid-out Windows folder:
#   cmake -DMAKENSIS=... -DSCRIPT=zerivurad.nsi -DDIST=<folder> -DVERSION=x.y
#         -DICON=<Zerivurad.ico> -DOUTFILE=<setup.exe> -P make-installer.cmake
# The uninstaller removes exactly the files and folders installed, so it
# never touches anything else a user keeps there.
foreach(var MAKENSIS SCRIPT DIST VERSION ICON OUTFILE)
    if(NOT ${var})
        message(FATAL_ERROR "make-installer.cmake needs -D${var}=...")
    endif()
endforeach()
if(NOT EXISTS ${DIST}/Zerivurad.exe)
    message(FATAL_ERROR "${DIST} holds no Zerivurad.exe: install first")
endif()

file(GLOB_RECURSE files RELATIVE ${DIST} ${DIST}/*)
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${DIST} ${DIST}/*)
set(folders ${entries})
if(files)
    list(REMOVE_ITEM folders ${files})
endif()
# Deepest folders first, so each is empty when it is removed.
list(SORT folders)
list(REVERSE folders)

set(list "; Made by make-installer.cmake: what the uninstaller removes.\n")
foreach(file IN LISTS files)
    string(REPLACE "/" "\\" file "${file}")
    string(APPEND list "Delete \"$INSTDIR\\${file}\"\n")
endforeach()
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" folder "${folder}")
    string(APPEND list "RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
get_filename_component(out_dir ${OUTFILE} DIRECTORY)
set(list_file ${out_dir}/installer-files.nsh)
file(WRITE ${list_file} "${list}")

execute_process(
    COMMAND ${MAKENSIS} -V2 -NOCD
        -DVERSION=${VERSION} -DDIST=${DIST} -DOUTFILE=${OUTFILE} -DICON=${ICON} -DFILE_LIST=${list_file}
        ${SCRIPT}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "makensis failed (${result})")
endif()
message(STATUS "Installer: ${OUTFILE}")
