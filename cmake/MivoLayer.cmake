# Warnings and sanitizers shared by every target of the project.
add_library(mivo_options INTERFACE)
target_compile_options(mivo_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(MIVO_WERROR)
  target_compile_options(mivo_options INTERFACE -Werror)
endif()
if(MIVO_SANITIZE)
  # Converting a float that does not fit its integer type is undefined too, but not part of
  # "undefined": stored and downloaded numbers reach such conversions.
  target_compile_options(mivo_options INTERFACE -fsanitize=address,undefined,float-cast-overflow
                                                -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(mivo_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
if(MIVO_FUZZ)
  # Everything the harnesses reach is instrumented for libFuzzer's coverage and checked by ASan
  # and UBSan, with clang's float-cast-overflow check on top (GCC's UBSan has no such check);
  # any finding ends the run, so that libFuzzer reports it with its input.
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MIVO_FUZZ needs clang (the fuzz preset uses clang++-14)")
  endif()
  set(mivo_fuzz_checks address,undefined,float-cast-overflow)
  target_compile_options(mivo_options INTERFACE -fsanitize=fuzzer-no-link,${mivo_fuzz_checks}
                                                -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(mivo_options INTERFACE -fsanitize=${mivo_fuzz_checks})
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
