# mingw_runtime_dirs(OUT): the folders that hold the MinGW compiler's runtime
# DLLs (C++ library, GCC support, POSIX threads), as the compiler reports
# them, without repeats. Programs it builds load these DLLs on Windows.
function(mingw_runtime_dirs out)
    set(dirs)
    foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        # A DLL the compiler does not know comes back as its bare name.
        if(IS_ABSOLUTE "${found}")
            get_filename_component(found ${found} DIRECTORY)
            get_filename_component(found ${found} REALPATH)
            list(APPEND dirs ${found})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    set(${out} ${dirs} PARENT_SCOPE)
endfunction()
