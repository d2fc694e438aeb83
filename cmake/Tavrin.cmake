# Project-wide compile settings and small helpers shared by every folder.

add_compile_options(-Wall -Wextra)
if(TAVRIN_WERROR)
  add_compile_options(-Werror)
endif()

if(TAVRIN_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TAVRIN_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TAVRIN_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TAVRIN_SANITIZE must be empty, 'address' or 'thread'")
endif()

# Fuzz builds instrument every library; the fuzz targets themselves link -fsanitize=fuzzer
# (see tavrin_fuzzer below).
if(TAVRIN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Qt is needed only by the window folders; the core builds and tests without it.
set(TAVRIN_HAVE_QT OFF)
if(NOT TAVRIN_CORE_ONLY AND NOT TAVRIN_FUZZ)
  find_package(Qt6 QUIET COMPONENTS Core Gui Widgets Network Multimedia Test)
  if(Qt6_FOUND)
    set(TAVRIN_HAVE_QT ON)
  endif()
endif()

if(NOT TAVRIN_FUZZ)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# tavrin_library(NAME SOURCES... [DEPS libs...])
# One static library per folder; its headers are included as "folder/File.h" from the source root.
function(tavrin_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# tavrin_test(NAME LABEL label SOURCES... [DEPS libs...] [ENV VAR=value...])
# A GoogleTest executable in bin/, its cases discovered before the run and labelled for ctest -L.
function(tavrin_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS;ENV" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TAVRIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "${ARG_ENV}")
endfunction()

# tavrin_fuzzer(NAME SOURCES... [DEPS libs...]): a libFuzzer target (fuzz builds only); scripts/test
# runs every bin/fuzz_* it finds for a fixed time.
function(tavrin_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# tavrin_benchmark(NAME SOURCES... [DEPS libs...]): a Google Benchmark executable, bin/bench_*.
function(tavrin_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE TAVRIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
