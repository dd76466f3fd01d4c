# The OpenGL ES 2 renderer (engine/render/Gl*) is built only where GLES 2 is found, so the game
# still builds without it. EGL is looked up beside it: the renderer's tests make their contexts
# with it. Sets ZR_HAVE_GL and ZR_HAVE_EGL, and takes the GL sources out of ZR_ENGINE_SOURCES
# when GLES 2 is missing; zr_link_gl_renderer() then adds GLES 2 to the engine.
option(ZR_GL "Build the OpenGL ES 2 renderer when GLES 2 is found" ON)
set(ZR_HAVE_GL OFF)
set(ZR_HAVE_EGL OFF)
if(ZR_GL)
  pkg_check_modules(ZR_GLES2 IMPORTED_TARGET glesv2)
  pkg_check_modules(ZR_EGL IMPORTED_TARGET egl)
  if(ZR_GLES2_FOUND)
    set(ZR_HAVE_GL ON)
  endif()
  if(ZR_EGL_FOUND)
    set(ZR_HAVE_EGL ON)
  endif()
endif()
if(NOT ZR_HAVE_GL)
  message(STATUS "GLES 2 not found: building without the GL renderer")
  list(FILTER ZR_ENGINE_SOURCES EXCLUDE REGEX "/engine/render/Gl[^/]*\\.cpp$")
endif()

function(zr_link_gl_renderer target)
  if(ZR_HAVE_GL)
    target_link_libraries(${target} PUBLIC PkgConfig::ZR_GLES2)
    # Code above the engine asks for the renderer with #if ZR_HAVE_GL_RENDERER.
    target_compile_definitions(${target} PUBLIC ZR_HAVE_GL_RENDERER=1)
  endif()
endfunction()
