# zenith-archive end to end: round trip through the game's envelope, and damaged files.
if(TARGET zenith-archive)
  add_test(NAME archive_tool
    COMMAND sh ${CMAKE_SOURCE_DIR}/tools/archive/check-tool.sh
      $<TARGET_FILE:zenith-archive>
      ${CMAKE_SOURCE_DIR}/tests/fixtures/data_archive/full_archive.txt
      ${CMAKE_CURRENT_BINARY_DIR}/archive_tool)
endif()
