# The QA autoplay mode of the desktop executable, end to end: the same seed prints the same summary.
if(TARGET zenith-run)
  add_test(NAME autoplay_cli
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/autoplay_cli.sh $<TARGET_FILE:zenith-run>)
  set_tests_properties(autoplay_cli PROPERTIES TIMEOUT 300
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endif()
