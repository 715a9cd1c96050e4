# velkarn_add_test(NAME SOURCES... [LIBRARIES libs...])
# One GoogleTest program per subsystem, registered with ctest. In the Windows build ctest
# runs it through the emulator (Wine) with a prefix whose drive D: is a scratch folder.
function(velkarn_add_test name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
endfunction()
