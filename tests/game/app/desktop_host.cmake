# The application tests start the real executable headless.
if(TARGET test_game_app AND TARGET zenith-run)
  add_dependencies(test_game_app zenith-run)
  target_compile_definitions(test_game_app PRIVATE ZR_ZENITH_RUN="$<TARGET_FILE:zenith-run>")
endif()
