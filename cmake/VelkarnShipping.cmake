# velkarn_ship_program(<target> DESCRIPTION "<file description>")
# Makes a program of the Windows build ready to ship:
#  - resources: the application manifest (src/resources/velkarn.rc), the icon
#    (src/resources/velkarn.ico)
#    and a version block with the version of src/update/product_version.h, product name
#    "Velkarn", the given description and the program's file name;
#  - after each link, the debug information moves into <program>.exe.debug beside the
#    program, which is stripped and names that file (.gnu_debuglink), so a debugger or a
#    crash report tool finds it again;
#  - the target joins `shipped_programs` (builds every shipped program), and its file name
#    is listed in <build>/shipped-programs.txt for scripts/release.sh.
# Works for window and console programs alike.
include_guard(GLOBAL)

foreach(tool IN ITEMS CMAKE_OBJCOPY CMAKE_STRIP)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool} was not found; the toolchain must provide objcopy and strip")
  endif()
endforeach()

add_custom_target(shipped_programs)

# The version has one source, kVersionText in src/update/product_version.h; a change there
# configures the build again.
function(_velkarn_read_version header)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
  file(STRINGS ${header} line REGEX "kVersionText = ")
  if(NOT line MATCHES "\"([0-9]+)\\.([0-9]+)\\.([0-9]+)\"")
    message(FATAL_ERROR "${header}: kVersionText must read \"<major>.<minor>.<patch>\"")
  endif()
  set(VELKARN_VERSION "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}" PARENT_SCOPE)
  set(VELKARN_VERSION_NUMBERS "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},0" PARENT_SCOPE)
endfunction()

function(velkarn_ship_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "")
  if(NOT arg_DESCRIPTION)
    message(FATAL_ERROR "velkarn_ship_program(${target}): DESCRIPTION is required")
  endif()
  cmake_path(GET CMAKE_CURRENT_FUNCTION_LIST_DIR PARENT_PATH root)
  set(resources_dir ${root}/src/resources)
  _velkarn_read_version(${root}/src/update/product_version.h)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(VELKARN_PROGRAM_NAME ${name})
  set(VELKARN_PROGRAM_FILE ${name}${CMAKE_EXECUTABLE_SUFFIX})
  string(REPLACE "\"" "\"\"" VELKARN_PROGRAM_DESCRIPTION "${arg_DESCRIPTION}")

  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_program.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/VelkarnProgram.rc.in ${script} @ONLY)
  # velkarn.rc, the manifest and the icon are found in src/resources.
  set_source_files_properties(${script} PROPERTIES INCLUDE_DIRECTORIES ${resources_dir}
    OBJECT_DEPENDS "${VELKARN_RESOURCES};${resources_dir}/velkarn.manifest;${resources_dir}/velkarn.ico")
  target_sources(${target} PRIVATE ${script})

  set(program $<TARGET_FILE_NAME:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${program} ${program}.debug
    COMMAND ${CMAKE_STRIP} --strip-all ${program}
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${program}.debug ${program}
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    COMMENT "Moving the debug information of ${VELKARN_PROGRAM_FILE} into ${VELKARN_PROGRAM_FILE}.debug"
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY ADDITIONAL_CLEAN_FILES $<TARGET_FILE:${target}>.debug)

  add_dependencies(shipped_programs ${target})
  set_property(GLOBAL APPEND PROPERTY VELKARN_SHIPPED_PROGRAMS ${target})
endfunction()

# Runs once every directory is configured, so every shipped program is known.
function(_velkarn_list_shipped_programs)
  get_property(targets GLOBAL PROPERTY VELKARN_SHIPPED_PROGRAMS)
  set(names "")
  foreach(target IN LISTS targets)
    string(APPEND names "$<TARGET_FILE_NAME:${target}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/shipped-programs.txt CONTENT "${names}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _velkarn_list_shipped_programs)
