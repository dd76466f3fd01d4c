# The balance report generator (Python, standard library only) on a small fixture of summaries.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME balance_report COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/balance_report_test.py -v)
  set_tests_properties(balance_report PROPERTIES TIMEOUT 60)
endif()
