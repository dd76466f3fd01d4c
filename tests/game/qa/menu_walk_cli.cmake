# The menu walk of the desktop executable, headless: every screen reached by taps, in order.
if(TARGET zenith-run)
  add_test(NAME menu_walk_cli
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/menu_walk_cli.sh $<TARGET_FILE:zenith-run>)
  set_tests_properties(menu_walk_cli PROPERTIES TIMEOUT 300
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endif()
