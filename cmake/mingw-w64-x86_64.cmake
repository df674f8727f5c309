# Cross-building for 64-bit Windows with Debian's mingw-w64 compiler, POSIX
# thread flavour (QtTest and the Qt build need std::mutex and std::thread).
#
#   cmake -S . -B build-windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DZERIVURAD_QT_PREFIX=/var/cache/zerivurad/qt5-mingw64-5.15.8
#
# ZERIVURAD_QT_PREFIX is Qt for Windows as scripts/qt-windows.sh makes it
# (the default is where that script keeps it). Test programs run under Wine
# through cmake/wine-run.sh, so ctest works in the build folder as usual.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

if(NOT ZERIVURAD_QT_PREFIX)
    if(DEFINED ENV{ZERIVURAD_QT_PREFIX})
        set(ZERIVURAD_QT_PREFIX $ENV{ZERIVURAD_QT_PREFIX})
    else()
        set(ZERIVURAD_QT_PREFIX /var/cache/zerivurad/qt5-mingw64-5.15.8)
    endif()
endif()
set(ZERIVURAD_QT_PREFIX ${ZERIVURAD_QT_PREFIX} CACHE PATH "Qt for Windows (mingw-w64)")
# try_compile projects see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZERIVURAD_QT_PREFIX)

# Libraries, headers and CMake packages come only from Qt for Windows and the
# compiler's own sysroot, never from the build machine; programs (moc, rcc,
# the compiler's tools) only from the build machine.
set(CMAKE_FIND_ROOT_PATH ${ZERIVURAD_QT_PREFIX} /usr/${_mingw})
set(CMAKE_PREFIX_PATH ${ZERIVURAD_QT_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest runs the Windows test programs under Wine, in the build folder's Wine
# session (its own prefix, see tests/windows/wine-session.sh), with Qt's and
# the compiler's DLLs on Wine's search path.
include(${CMAKE_CURRENT_LIST_DIR}/mingwruntime.cmake)
mingw_runtime_dirs(_dll_dirs)
list(PREPEND _dll_dirs ${ZERIVURAD_QT_PREFIX}/bin)
string(REPLACE ";" ":" _dll_dirs "${_dll_dirs}")
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine-session ${_dll_dirs})
