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
  if(ZR_TEST_UNITY_BATCH GREATER 1 OR ZR_TEST_UNITY_BATCH EQUAL 0)
    # Compiled in batches like the other test executables (tests/CMakeLists.txt).
    set_target_properties(test_tools_assetgen_units PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                          UNITY_BUILD_BATCH_SIZE ${ZR_TEST_UNITY_BATCH})
    target_compile_options(test_tools_assetgen_units PRIVATE -Wno-subobject-linkage)
  endif()
  add_test(NAME test_tools_assetgen_units COMMAND test_tools_assetgen_units)
  set_tests_properties(test_tools_assetgen_units PROPERTIES TIMEOUT 300 LABELS gtest)
endif()
