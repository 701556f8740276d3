# Included first by an emscripten configure: the libraries come from FD_WEB_PREFIX (made by
# scripts/web.sh), the windowed player is built by player/web/ instead.
if(NOT FD_WEB_PREFIX)
  message(FATAL_ERROR "FD_WEB_PREFIX must name the libraries built for the web (scripts/web.sh)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${FD_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${FD_WEB_PREFIX})
set(FD_WINDOW OFF CACHE BOOL "" FORCE)
set(ENV{PKG_CONFIG_LIBDIR} ${FD_WEB_PREFIX}/lib/pkgconfig)  # libyaml's, never the host's
# The game throws; emscripten catches nothing without this. The runtime's own exceptions (the
# browser's and node's) are smaller and faster than the JavaScript-emulated ones.
add_compile_options(-fwasm-exceptions)
# libc++ 13 has coroutines only under std::experimental (engine/core/Compat.h names them in std).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
# The smallest code, from the compiler and from wasm-opt at the link (both take these flags).
string(REPLACE "-Os" "-Oz" CMAKE_CXX_FLAGS_MINSIZEREL "${CMAKE_CXX_FLAGS_MINSIZEREL}")
# glm is headers only; the system's package config would point at the host's headers.
file(WRITE ${CMAKE_BINARY_DIR}/glm/glmConfig.cmake
     "add_library(glm::glm INTERFACE IMPORTED)\n"
     "set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${FD_WEB_PREFIX}/include)\n")
set(glm_DIR ${CMAKE_BINARY_DIR}/glm CACHE PATH "" FORCE)
