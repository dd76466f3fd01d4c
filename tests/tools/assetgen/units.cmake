# Unit tests of the asset generator (tests/tools/assetgen/*.cpp), linked against the generator's own
# library: test_tools_assetgen_units. The checks of the generated tree itself are test_assets.
if(TARGET assetgen_core)
  find_package(Threads REQUIRED)
  pkg_check_modules(ASSETGEN_TEST_LIBS REQUIRED IMPORTED_TARGET vorbisfile fontconfig)
  file(GLOB _assetgen_units_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
  add_executable(test_tools_assetgen_units ${_assetgen_units_tests})
  target_link_libraries(test_tools_assetgen_units PRIVATE assetgen_core PkgConfig::ASSETGEN_TEST_LIBS
                        zr_test_main GTest::gtest)
  target_compile_options(test_tools_assetgen_units PRIVATE ${ZR_TEST_COMPILE_OPTIONS})
  add_test(NAME test_tools_assetgen_units COMMAND test_tools_assetgen_units)
  set_tests_properties(test_tools_assetgen_units PROPERTIES TIMEOUT 300 LABELS gtest)
endif()
