# Recording and replay through the desktop executable (--record, --replay), end to end.
if(TARGET zenith-run)
  add_test(NAME replay_cli COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/replay_cli.sh $<TARGET_FILE:zenith-run>)
  set_tests_properties(replay_cli PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endif()
