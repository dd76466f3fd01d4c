# A short smoke run of every fuzz target in the test suite. The ordinary (sanitized) build compiles
# each tests/fuzz/<Name>Fuzz.cpp with a driver of our own (FuzzSmokeMain.cpp) into fuzz_smoke_<name>;
# fuzz_seeds makes the seed folders from the generated assets (scripts/fuzz --seeds-only), then each
# target runs over its seeds, the inputs kept in tests/fixtures/fuzz and a fixed number of seeded
# mutations of them. No second tree is built with clang here: the long, coverage-guided run with
# libFuzzer is scripts/fuzz.
set(ZR_FUZZ_SMOKE_MUTATIONS 400 CACHE STRING "Seeded mutations each fuzz target runs in the test suite")
set(_fuzz_build ${CMAKE_BINARY_DIR}/fuzz)
add_test(NAME fuzz_seeds COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz --seeds-only)
set_tests_properties(fuzz_seeds PROPERTIES FIXTURES_SETUP fuzz_seeds TIMEOUT 120
                     ENVIRONMENT "ZR_FUZZ_BUILD=${_fuzz_build};ZR_FUZZ_ASSETS=${ZR_ASSET_DIR}")
file(GLOB _fuzz_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Fuzz.cpp)
# The driver is the same for every target: compiled once.
add_library(zr_fuzz_smoke_main STATIC ${CMAKE_CURRENT_LIST_DIR}/FuzzSmokeMain.cpp)
target_compile_options(zr_fuzz_smoke_main PRIVATE ${ZR_TEST_COMPILE_OPTIONS})
foreach(source ${_fuzz_sources})
  get_filename_component(stem ${source} NAME_WE)
  string(REGEX REPLACE "Fuzz$" "" stem ${stem})
  string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" stem ${stem})
  string(TOLOWER ${stem} stem)
  set(target fuzz_smoke_${stem})
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE zr_fuzz_smoke_main game)
  target_compile_options(${target} PRIVATE ${ZR_TEST_COMPILE_OPTIONS})
  target_compile_definitions(${target} PRIVATE ZR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZR_ASSET_DIR="${ZR_ASSET_DIR}")
  if(TARGET zr_assets)
    add_dependencies(${target} zr_assets)
  endif()
  set(_dirs ${_fuzz_build}/fuzz-seeds/fuzz_${stem})
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/fixtures/fuzz/${stem})
    list(APPEND _dirs ${CMAKE_SOURCE_DIR}/tests/fixtures/fuzz/${stem})
  endif()
  # Leaks inside the SDL and Ogg libraries are told apart by their callers (lsan.supp), which only
  # the slow unwinder finds: those libraries keep no frame pointers.
  add_test(NAME ${target} COMMAND ${target} --mutations ${ZR_FUZZ_SMOKE_MUTATIONS} ${_dirs})
  set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED fuzz_seeds LABELS fuzz TIMEOUT 300
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;ZR_FUZZ_ASSETS=${ZR_ASSET_DIR};LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0")
endforeach()
