# The JNI library in a real Java virtual machine: the host's Java classes (hosts/android/java)
# and the test programs are compiled into the build tree, then run against libzenithrun.
# HostBridgeTest uses the full host; BareHostTest a host without the methods the game calls;
# GlViewHostTest drives the game as the GL view does, on a GL thread, with the built assets;
# FramePacerTest checks the view's frame pacing on a fake clock.
# The activity and the GL view (com/zen/app) need the Android SDK and are left out here.
if(NOT TARGET zenithrun)
  return()
endif()
find_package(Java QUIET COMPONENTS Development Runtime)
if(NOT Java_JAVAC_EXECUTABLE OR NOT Java_JAVA_EXECUTABLE)
  message(STATUS "No javac/java: the JVM tests of the JNI library are not registered.")
  return()
endif()

set(zr_host_java ${CMAKE_SOURCE_DIR}/hosts/android/java)
set(zr_jvm_tests ${CMAKE_CURRENT_LIST_DIR}/jvm)
set(zr_jvm_out ${CMAKE_CURRENT_BINARY_DIR}/jvm)
file(GLOB_RECURSE zr_host_sources CONFIGURE_DEPENDS ${zr_host_java}/*.java)
list(FILTER zr_host_sources EXCLUDE REGEX "/com/zen/app/")
file(GLOB_RECURSE zr_bare_sources CONFIGURE_DEPENDS ${zr_jvm_tests}/bare/*.java)
file(GLOB_RECURSE zr_jvm_fixture CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/jvm/*.java)
set(zr_full_tests ${zr_jvm_tests}/HostBridgeTest.java ${zr_jvm_tests}/GlViewHostTest.java
    ${zr_jvm_tests}/FramePacerTest.java)
set(zr_bare_host_sources
  ${zr_host_java}/com/zen/lib/ZenRenderer.java
  ${zr_host_java}/com/zen/lib/ZenDiagnostics.java
  ${zr_host_java}/com/android/pay/ICharge.java
  ${zr_host_java}/com/android/pay/ChartboostHelper.java)

add_custom_command(
  OUTPUT ${zr_jvm_out}/full.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zr_jvm_out}/full
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zr_jvm_out}/full
  COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -Xlint:all -Werror -d ${zr_jvm_out}/full
          ${zr_host_sources} ${zr_jvm_fixture} ${zr_full_tests}
  COMMAND ${CMAKE_COMMAND} -E touch ${zr_jvm_out}/full.stamp
  DEPENDS ${zr_host_sources} ${zr_jvm_fixture} ${zr_full_tests}
  COMMENT "Compiling the Android host's Java classes and the JVM host tests")
add_custom_command(
  OUTPUT ${zr_jvm_out}/bare.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zr_jvm_out}/bare
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zr_jvm_out}/bare
  COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -Xlint:all -Werror -d ${zr_jvm_out}/bare
          ${zr_bare_host_sources} ${zr_bare_sources} ${zr_jvm_fixture} ${zr_jvm_tests}/BareHostTest.java
  COMMAND ${CMAKE_COMMAND} -E touch ${zr_jvm_out}/bare.stamp
  DEPENDS ${zr_bare_host_sources} ${zr_bare_sources} ${zr_jvm_fixture} ${zr_jvm_tests}/BareHostTest.java
  COMMENT "Compiling the bare host for the JVM test")
add_custom_target(zr_jvm_tests ALL DEPENDS ${zr_jvm_out}/full.stamp ${zr_jvm_out}/bare.stamp)
add_dependencies(zr_jvm_tests zenithrun)
if(TARGET zr_assets)
  add_dependencies(zr_jvm_tests zr_assets)
endif()

# With the sanitizers the library needs their runtimes in the JVM process; the JVM's own use of
# signals and its allocations at exit are none of ours.
set(zr_jvm_env "")
if(ZR_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE zr_libasan OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libubsan.so
                  OUTPUT_VARIABLE zr_libubsan OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(zr_jvm_env "LD_PRELOAD=${zr_libasan}:${zr_libubsan}"
      "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1")
endif()

# An EGL pbuffer context for the GL view test, where EGL is built: a small JNI library of its own,
# so the game's library carries nothing of the tests.
set(zr_jvm_egl_flag "-Dzr.egl=0")
set(zr_jvm_library_path "$<TARGET_FILE_DIR:zenithrun>")
if(ZR_HAVE_GL AND ZR_HAVE_EGL)
  add_library(zr_jvm_egl SHARED ${CMAKE_SOURCE_DIR}/tests/support/jvm/native/EglContextJni.cpp
                                ${CMAKE_SOURCE_DIR}/tests/support/EglTestContext.cpp)
  get_target_property(zr_jni_includes zenithrun INCLUDE_DIRECTORIES)
  target_include_directories(zr_jvm_egl PRIVATE ${CMAKE_SOURCE_DIR} ${zr_jni_includes})
  target_link_libraries(zr_jvm_egl PRIVATE PkgConfig::ZR_EGL PkgConfig::ZR_GLES2)
  target_compile_options(zr_jvm_egl PRIVATE ${ZR_TEST_COMPILE_OPTIONS})
  add_dependencies(zr_jvm_tests zr_jvm_egl)
  set(zr_jvm_egl_flag "-Dzr.egl=1")
  set(zr_jvm_library_path "$<TARGET_FILE_DIR:zenithrun>:$<TARGET_FILE_DIR:zr_jvm_egl>")
endif()

foreach(zr_case IN ITEMS HostBridgeTest:full BareHostTest:bare GlViewHostTest:full FramePacerTest:full)
  string(REPLACE ":" ";" zr_parts ${zr_case})
  list(GET zr_parts 0 zr_class)
  list(GET zr_parts 1 zr_dir)
  add_test(NAME jvm_${zr_class}
           COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Djava.awt.headless=true -Dzr.assets=${ZR_ASSET_DIR}
                   ${zr_jvm_egl_flag} -Djava.library.path=${zr_jvm_library_path} -cp ${zr_jvm_out}/${zr_dir} ${zr_class})
  set_tests_properties(jvm_${zr_class} PROPERTIES TIMEOUT 300
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;${zr_jvm_env}")
endforeach()
