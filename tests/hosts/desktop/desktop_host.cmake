# The desktop host: its unit tests link the host library, and one test opens the real window
# under Xvfb when xvfb-run is installed (skipped, with the reason printed, otherwise).
if(TARGET test_hosts_desktop AND TARGET zr_desktop)
  target_link_libraries(test_hosts_desktop PRIVATE zr_desktop)
endif()
if(TARGET zenith-run AND TARGET test_hosts_desktop)
  add_test(NAME desktop_window_xvfb
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_test.sh
                   $<TARGET_FILE:zenith-run> $<TARGET_FILE:test_hosts_desktop>)
  # The longest test of the suite (two windows and a whole menu walk): a high cost starts it
  # first, so the other tests run beside it.
  set_tests_properties(desktop_window_xvfb PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 COST 1000
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endif()
# The executable's exit codes and usage text, end to end.
if(TARGET zenith-run)
  add_test(NAME desktop_exit_codes_cli
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/exit_codes_cli.sh $<TARGET_FILE:zenith-run> ${ZR_ASSET_DIR})
  set_tests_properties(desktop_exit_codes_cli PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endif()
# cmake --install into a temporary prefix, then the installed game starts headless from elsewhere.
if(TARGET zenith-run AND TARGET test_hosts_desktop)
  add_test(NAME desktop_install
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${CMAKE_BINARY_DIR}
                   $<TARGET_FILE:test_hosts_desktop>)
  set_tests_properties(desktop_install PROPERTIES TIMEOUT 300
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endif()
