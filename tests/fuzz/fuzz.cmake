# A short smoke run of every fuzz target, when clang with libFuzzer is installed: fuzz_build builds
# them (scripts/fuzz --build-only, in a folder of this build tree, seeded from this build's generated
# assets), then each target runs for a second from its seeds and the inputs in tests/fixtures/fuzz.
# Without clang every test reports itself skipped. The long run is scripts/fuzz.
set(ZR_FUZZ_SMOKE_SECONDS 1 CACHE STRING "Seconds each fuzz target runs in the test suite")
set(_fuzz_env "ZR_FUZZ_BUILD=${CMAKE_BINARY_DIR}/fuzz" "ZR_FUZZ_ASSETS=${ZR_ASSET_DIR}")
add_test(NAME fuzz_build COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz --build-only)
set_tests_properties(fuzz_build PROPERTIES FIXTURES_SETUP fuzz TIMEOUT 3600 SKIP_RETURN_CODE 77
                     ENVIRONMENT "${_fuzz_env}")
file(GLOB _fuzz_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Fuzz.cpp)
foreach(source ${_fuzz_sources})
  get_filename_component(stem ${source} NAME_WE)
  string(REGEX REPLACE "Fuzz$" "" stem ${stem})
  string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" stem ${stem})
  string(TOLOWER ${stem} stem)
  add_test(NAME fuzz_smoke_${stem} COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz --smoke ${ZR_FUZZ_SMOKE_SECONDS} ${stem})
  set_tests_properties(fuzz_smoke_${stem} PROPERTIES FIXTURES_REQUIRED fuzz LABELS fuzz TIMEOUT 120
                       SKIP_RETURN_CODE 77 ENVIRONMENT "${_fuzz_env}")
endforeach()
