# velkarn_add_test(NAME [CP936_PASS] [DESKTOP] SOURCES... [LIBRARIES libs...])
# One GoogleTest program per subsystem, registered with ctest. In the Windows build ctest
# runs it through the emulator (Wine) with a prefix whose drive D: is a scratch folder.
# CP936_PASS runs it a second time with the ANSI code page 936 of a Chinese Windows, which
# catches text that slips through an A-function or the C library's narrow paths.
# DESKTOP marks a program that shows windows on the shared display: no two such programs
# run at once, so one can't cover another's windows (some tests read pixels off the
# screen) or take the foreground from a dialog being driven.
# SERVER_PROGRAMS marks a program that starts the stand-in server programs or MySQL, or
# needs MySQL not to run: the emulator's process list is one for all tests, so no two such
# programs run at once (a backup refuses while any MySQL runs, a stop ends them by name).
function(velkarn_add_test name)
  cmake_parse_arguments(arg "CP936_PASS;DESKTOP;SERVER_PROGRAMS" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  set(tests ${name})
  if(arg_CP936_PASS AND CMAKE_CROSSCOMPILING_EMULATOR)
    add_test(NAME ${name}_cp936
             COMMAND env VELKARN_WINE_LANG=zh_CN.UTF-8 ${CMAKE_CROSSCOMPILING_EMULATOR}
                     $<TARGET_FILE:${name}> --gtest_color=no)
    list(APPEND tests ${name}_cp936)
  endif()
  set(locks)
  if(arg_DESKTOP)
    list(APPEND locks desktop)
  endif()
  if(arg_SERVER_PROGRAMS)
    list(APPEND locks server_programs)
  endif()
  if(locks)
    set_tests_properties(${tests} PROPERTIES RESOURCE_LOCK "${locks}")
  endif()
endfunction()
