# Warnings and sanitizers shared by every target of the project.
add_compile_options(-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wformat=2 -Wno-unused-parameter)

if(WENLOW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer cannot share a program with AddressSanitizer (or libFuzzer's ASan build).
if(WENLOW_TSAN)
  if(WENLOW_SANITIZE OR WENLOW_FUZZ)
    message(FATAL_ERROR "WENLOW_TSAN cannot be combined with WENLOW_SANITIZE or WENLOW_FUZZ")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Asio's fences in its completion handlers only repeat the ordering its scheduler's locks
    # give, and those ThreadSanitizer does see; the warning about each fence is noise.
    add_compile_options(-Wno-tsan)
  endif()
endif()

if(WENLOW_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "WENLOW_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  # Every library is instrumented for coverage; only the fuzz programs link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds a libFuzzer program. Usage: wenlow_add_fuzzer(name source... LIBS lib...)
function(wenlow_add_fuzzer name)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  if(NOT WENLOW_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()
