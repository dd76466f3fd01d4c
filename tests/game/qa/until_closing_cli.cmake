# The whole-run check of the desktop executable (--autoplay --until-closing), end to end.
if(TARGET zenith-run)
  add_test(NAME until_closing_cli
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/until_closing_cli.sh $<TARGET_FILE:zenith-run>)
  set_tests_properties(until_closing_cli PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endif()
