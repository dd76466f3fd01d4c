# The desktop host's services are tested with the bridge (test_game_platform links the host
# library), and the application tests start the real executable headless.
if(TARGET test_game_platform AND TARGET zr_desktop)
  target_link_libraries(test_game_platform PRIVATE zr_desktop)
  target_compile_definitions(test_game_platform PRIVATE ZR_HAVE_DESKTOP_HOST=1)
endif()
if(TARGET test_game_app AND TARGET zenith-run)
  add_dependencies(test_game_app zenith-run)
  target_compile_definitions(test_game_app PRIVATE ZR_ZENITH_RUN="$<TARGET_FILE:zenith-run>")
endif()
