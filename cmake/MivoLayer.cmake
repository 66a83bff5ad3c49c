# Warnings and sanitizers shared by every target of the project.
add_library(mivo_options INTERFACE)
target_compile_options(mivo_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(MIVO_WERROR)
  target_compile_options(mivo_options INTERFACE -Werror)
endif()
if(MIVO_SANITIZE)
  target_compile_options(mivo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
  target_link_options(mivo_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(mivo_options INTERFACE ${CMAKE_SOURCE_DIR})

# mivo_layer(NAME DEPS ...): one static library per layer folder, built from every .cpp in it.
# Headers are included by layer path ("engine/Log.h").
function(mivo_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(mivo_${name} STATIC ${srcs})
    target_link_libraries(mivo_${name} PUBLIC mivo_options ${ARG_DEPS})
  else()
    add_library(mivo_${name} INTERFACE)
    target_link_libraries(mivo_${name} INTERFACE mivo_options ${ARG_DEPS})
  endif()
endfunction()
