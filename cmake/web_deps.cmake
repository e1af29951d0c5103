# The browser build's zlib, libpng and pugixml: wasm builds from Debian's source packages
# (scripts/web_deps.sh), under CMAKE_PREFIX_PATH in include/ and lib/, as the same targets the
# native build gets from find_package. They live outside the compiler's sysroot, which is all
# the emscripten toolchain lets find_package see.
set(velorine_web_deps "")
foreach(prefix ${CMAKE_PREFIX_PATH})
  if(EXISTS ${prefix}/include/png.h)
    set(velorine_web_deps ${prefix})
  endif()
endforeach()
if(NOT velorine_web_deps)
  message(FATAL_ERROR "No wasm zlib/libpng/pugixml under CMAKE_PREFIX_PATH (${CMAKE_PREFIX_PATH}); "
                      "scripts/web_deps.sh builds them into build-web/deps")
endif()

function(velorine_web_dep target file)
  set(lib ${velorine_web_deps}/lib/${file})
  if(NOT EXISTS ${lib})
    message(FATAL_ERROR "${lib} is missing; scripts/web_deps.sh builds it")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${lib}
                        INTERFACE_INCLUDE_DIRECTORIES ${velorine_web_deps}/include)
endfunction()

velorine_web_dep(ZLIB::ZLIB libz.a)
velorine_web_dep(PNG::PNG libpng16.a)
set_target_properties(PNG::PNG PROPERTIES INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
velorine_web_dep(pugixml::pugixml libpugixml.a)
