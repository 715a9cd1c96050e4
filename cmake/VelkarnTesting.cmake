# velkarn_add_test(NAME [CP936_PASS] SOURCES... [LIBRARIES libs...])
# One GoogleTest program per subsystem, registered with ctest. In the Windows build ctest
# runs it through the emulator (Wine) with a prefix whose drive D: is a scratch folder.
# CP936_PASS runs it a second time with the ANSI code page 936 of a Chinese Windows, which
# catches text that slips through an A-function or the C library's narrow paths.
function(velkarn_add_test name)
  cmake_parse_arguments(arg "CP936_PASS" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  if(arg_CP936_PASS AND CMAKE_CROSSCOMPILING_EMULATOR)
    add_test(NAME ${name}_cp936
             COMMAND env VELKARN_WINE_LANG=zh_CN.UTF-8 ${CMAKE_CROSSCOMPILING_EMULATOR}
                     $<TARGET_FILE:${name}> --gtest_color=no)
  endif()
endfunction()
