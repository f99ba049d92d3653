# velora_folder_sources(CORE <files...>)
# Adds every .h/.cpp of the calling folder to velora_ui, except the files named after CORE, which go to
# velora_core (pure logic: Qt Core only, no widgets, no timers).
function(velora_folder_sources)
    cmake_parse_arguments(ARG "" "" "CORE;EXCLUDE" ${ARGN})
    file(GLOB all CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.h *.cpp)
    set(ui "")
    foreach(f ${all})
        if(NOT f IN_LIST ARG_CORE AND NOT f IN_LIST ARG_EXCLUDE)
            list(APPEND ui ${CMAKE_CURRENT_SOURCE_DIR}/${f})
        endif()
    endforeach()
    set(core "")
    foreach(f ${ARG_CORE})
        list(APPEND core ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endforeach()
    if(core)
        target_sources(velora_core PRIVATE ${core})
    endif()
    if(ui)
        target_sources(velora_ui PRIVATE ${ui})
    endif()
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt.
function(velora_add_subfolders)
    file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *)
    list(SORT entries)
    foreach(e ${entries})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${e} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${e}/CMakeLists.txt)
            add_subdirectory(${e})
        endif()
    endforeach()
endfunction()

# velora_test(<name> <sources...>): a Qt Test program run by CTest without a display.
function(velora_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE velora_test_support)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FATAL_WARNINGS=0;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${name}"
        TIMEOUT 900)
endfunction()
