# Tests of the export and inspection extras, and of the installation.
add_executable(player_extras_test InfoTest.cpp ExportTest.cpp)
target_link_libraries(player_extras_test PRIVATE playerextras files filmview_giflib
                      test_support GTest::gtest_main)
if(TARGET filmview)
  # The recorded animation is compared with the screen of a headless run.
  target_compile_definitions(player_extras_test PRIVATE FILMVIEW_PROGRAM="$<TARGET_FILE:filmview>")
  add_dependencies(player_extras_test filmview)
endif()
gtest_discover_tests(player_extras_test)

add_subdirectory(${PROJECT_SOURCE_DIR}/tests/install ${CMAKE_BINARY_DIR}/tests/install)
