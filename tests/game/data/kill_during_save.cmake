# The kill-during-save test runs this helper, which saves the archive in a loop, and kills it.
add_executable(archive_save_loop ${CMAKE_CURRENT_LIST_DIR}/helper/ArchiveSaveLoop.cpp)
target_link_libraries(archive_save_loop PRIVATE game)
target_include_directories(archive_save_loop PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(archive_save_loop PRIVATE ${ZR_TEST_COMPILE_OPTIONS})
if(TARGET test_game_data)
  add_dependencies(test_game_data archive_save_loop)
  target_compile_definitions(test_game_data PRIVATE ZR_ARCHIVE_SAVE_LOOP="$<TARGET_FILE:archive_save_loop>")
endif()
