# Unit tests of the asset generator, built from its own sources (all but its main): test_tools_assetgen_units.
# The checks of the generated tree itself are test_tools_assetgen (tests/tools/assetgen/*.cpp).
if(TARGET assetgen)
  find_package(Threads REQUIRED)
  pkg_check_modules(ASSETGEN_TEST_LIBS REQUIRED IMPORTED_TARGET vorbisfile fontconfig)
  file(GLOB _assetgen_units_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/assetgen/*.cpp)
  list(FILTER _assetgen_units_sources EXCLUDE REGEX "/main\\.cpp$")
  file(GLOB _assetgen_units_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/assetgen/units/*.cpp)
  add_executable(test_tools_assetgen_units ${_assetgen_units_tests} ${_assetgen_units_sources}
                 ${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp)
  target_include_directories(test_tools_assetgen_units PRIVATE ${CMAKE_SOURCE_DIR}/tools/assetgen)
  target_link_libraries(test_tools_assetgen_units PRIVATE PkgConfig::ASSETGEN_LIBS PkgConfig::ASSETGEN_TEST_LIBS
                        nlohmann_json::nlohmann_json pugixml::pugixml Threads::Threads GTest::gtest)
  add_test(NAME test_tools_assetgen_units COMMAND test_tools_assetgen_units)
  set_tests_properties(test_tools_assetgen_units PROPERTIES TIMEOUT 300)
endif()
