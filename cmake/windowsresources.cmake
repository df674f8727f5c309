# add_windows_resources(TARGET SCRIPT DEPENDS...): compiles the resource
# script that gives a Windows program its icon and manifest.
# rc.exe looks for the files a script names in its include path, so the
# script's own folder goes there; the files it names are rebuilt on change.
# The script carries the manifest, so MSVC's linker must not make one of its
# own that would clash with it.
function(add_windows_resources target script)
    get_filename_component(script_path "${script}" ABSOLUTE)
    get_filename_component(script_dir "${script_path}" DIRECTORY)
    target_sources(${target} PRIVATE "${script_path}")
    set_source_files_properties("${script_path}" PROPERTIES
        INCLUDE_DIRECTORIES "${script_dir}"
        OBJECT_DEPENDS "${ARGN}")
    if(MSVC)
        target_link_options(${target} PRIVATE /MANIFEST:NO)
    endif()
endfunction()
