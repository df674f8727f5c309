# What a Windows user receives: one folder "Zerivurad" with both programs,
# the Qt DLLs and plugins they load, the compiler's runtime DLLs, Qt's German
# translation and a qt.conf. `cmake --install` lays it out under the install
# prefix (default: <build>/dist), `cpack` packs it as
# Zerivurad-<version>-win64.zip, and the target "installer" makes the NSIS
# installer Zerivurad-<version>-win64-setup.exe from it.
cmake_minimum_required(VERSION 3.16)

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX ${CMAKE_BINARY_DIR}/dist CACHE PATH "Install prefix" FORCE)
endif()
set(ZERIVURAD_DIST_FOLDER Zerivurad)

install(TARGETS Zerivurad Virivuz RUNTIME DESTINATION ${ZERIVURAD_DIST_FOLDER})

# Plugins are loaded by name at run time, so no import table names them:
# the platform integration, the native widget style, and ICO for the
# window icon.
foreach(plugin IN ITEMS QWindowsIntegrationPlugin:platforms QWindowsVistaStylePlugin:styles QICOPlugin:imageformats)
    string(REPLACE ":" ";" plugin ${plugin})
    list(GET plugin 0 target)
    list(GET plugin 1 folder)
    if(NOT TARGET Qt5::${target})
        message(FATAL_ERROR "Qt lacks the plugin ${target}, which the Windows folder needs")
    endif()
    install(FILES $<TARGET_FILE:Qt5::${target}> DESTINATION ${ZERIVURAD_DIST_FOLDER}/${folder})
    list(APPEND zerivurad_plugins $<TARGET_FILE:Qt5::${target}>)
endforeach()

# Qt's own German texts (standard buttons, file dialogs), read from
# translations/ beside the program. Qt for Windows made here has none, so
# they come from Debian's qttranslations5-l10n, built from the same Qt release.
get_target_property(zerivurad_qt_core Qt5::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(zerivurad_qt_bin ${zerivurad_qt_core} DIRECTORY)
get_filename_component(zerivurad_qt_prefix ${zerivurad_qt_bin} DIRECTORY)
find_file(ZERIVURAD_QTBASE_DE qtbase_de.qm
    PATHS ${zerivurad_qt_prefix}/translations /usr/share/qt5/translations
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(ZERIVURAD_QTBASE_DE)
    install(FILES ${ZERIVURAD_QTBASE_DE} DESTINATION ${ZERIVURAD_DIST_FOLDER}/translations)
    # The same beside the programs in the build folder, where the tests run them.
    file(COPY ${ZERIVURAD_QTBASE_DE} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations)
else()
    message(WARNING "qtbase_de.qm not found: the Windows folder goes without Qt's German texts")
endif()

# Without qt.conf Qt also searches the path it was built for, which on a
# user's machine could be a folder any user may create (C:\var\...), and Qt
# loads every DLL it finds among the plugins there. qt.conf pins every Qt
# path to the program's folder.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION ${ZERIVURAD_DIST_FOLDER})

# The DLLs the programs and plugins import, found among Qt's and the
# compiler's DLLs; whatever is in neither is taken as part of Windows.
set(zerivurad_dll_dirs ${zerivurad_qt_bin})
if(MINGW)
    include(${PROJECT_SOURCE_DIR}/cmake/mingwruntime.cmake)
    mingw_runtime_dirs(runtime_dirs)
    list(APPEND zerivurad_dll_dirs ${runtime_dirs})
    get_filename_component(compiler_dir ${CMAKE_CXX_COMPILER} DIRECTORY)
    list(APPEND zerivurad_dll_dirs ${compiler_dir})
    list(REMOVE_DUPLICATES zerivurad_dll_dirs)
    install(CODE "
        set(RUNTIME_FILES \"$<TARGET_FILE:Zerivurad>\" \"$<TARGET_FILE:Virivuz>\" ${zerivurad_plugins})
        set(RUNTIME_DIRS \"${zerivurad_dll_dirs}\")
        set(RUNTIME_OBJDUMP \"${CMAKE_OBJDUMP}\")
        set(RUNTIME_STRIP \"${CMAKE_STRIP}\")
        set(RUNTIME_DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${ZERIVURAD_DIST_FOLDER}\")
        include(\"${CMAKE_CURRENT_LIST_DIR}/runtime-dlls.cmake\")
    ")
else()
    # Native Windows builds: CMake's own reader, on a file system that
    # ignores case as Windows does.
    install(CODE "
        file(GET_RUNTIME_DEPENDENCIES
            EXECUTABLES \"$<TARGET_FILE:Zerivurad>\" \"$<TARGET_FILE:Virivuz>\"
            MODULES ${zerivurad_plugins}
            DIRECTORIES \"${zerivurad_dll_dirs}\"
            PRE_EXCLUDE_REGEXES \"^api-ms-\" \"^ext-ms-\"
            POST_EXCLUDE_REGEXES \".*[Ss]ystem32/.*\"
            RESOLVED_DEPENDENCIES_VAR resolved)
        file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${ZERIVURAD_DIST_FOLDER}\"
            TYPE SHARED_LIBRARY FILES \${resolved})
    ")
endif()

# The zip holds the folder itself, so it unpacks as one folder "Zerivurad".
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Zerivurad)
set(CPACK_PACKAGE_VENDOR Zerivurad)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)

# The installer, from the laid-out folder (the target installs it first).
find_program(ZERIVURAD_MAKENSIS makensis)
if(ZERIVURAD_MAKENSIS)
    add_custom_target(installer
        COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --strip
        COMMAND ${CMAKE_COMMAND}
            -DMAKENSIS=${ZERIVURAD_MAKENSIS}
            -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/zerivurad.nsi
            -DDIST=${CMAKE_INSTALL_PREFIX}/${ZERIVURAD_DIST_FOLDER}
            -DVERSION=${PROJECT_VERSION}
            -DICON=${PROJECT_SOURCE_DIR}/launcher/resources/Zerivurad.ico
            -DOUTFILE=${CMAKE_BINARY_DIR}/Zerivurad-${PROJECT_VERSION}-win64-setup.exe
            -P ${CMAKE_CURRENT_LIST_DIR}/make-installer.cmake
        DEPENDS Zerivurad Virivuz
        COMMENT "Making the installer"
        VERBATIM)
endif()
