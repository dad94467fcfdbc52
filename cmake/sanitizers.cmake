# Sanitizer and fuzzing builds. RF_SANITIZE: AddressSanitizer and
# UndefinedBehaviorSanitizer. RF_TSAN: ThreadSanitizer (not with RF_SANITIZE).
# RF_FUZZ (clang only): every library gets libFuzzer's coverage hooks and
# tests/fuzz builds the fuzz targets; it goes with RF_SANITIZE.
option(RF_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(RF_TSAN "Build with ThreadSanitizer" OFF)
option(RF_FUZZ "Build the libFuzzer targets of tests/fuzz (clang only)" OFF)

if(RF_SANITIZE AND RF_TSAN)
  message(FATAL_ERROR "RF_SANITIZE and RF_TSAN cannot be combined: use two build trees")
endif()
if(RF_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "RF_FUZZ needs clang (libFuzzer): configure with CXX=clang++-14 CC=clang-14")
endif()

if(RF_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang 14's function-type check cannot emit some coroutines ("Cannot
    # represent a difference across sections"); the rest of the checks stay.
    add_compile_options(-fno-sanitize=function)
  endif()
endif()
if(RF_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 misreads libstdc++'s string appends under -fsanitize=thread.
    add_compile_options(-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endif()
if(RF_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
