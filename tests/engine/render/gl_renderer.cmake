# The GL renderer's tests draw into a pbuffer of Mesa's EGL (tests/support/EglTestContext), which
# every test executable can use once EGL is found.
if(ZR_HAVE_GL AND ZR_HAVE_EGL)
  target_sources(zr_test_support PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/EglTestContext.cpp)
  target_link_libraries(zr_test_support PUBLIC PkgConfig::ZR_EGL)
  target_compile_definitions(zr_test_support PUBLIC ZR_HAVE_EGL_TEST_CONTEXT=1)
endif()
