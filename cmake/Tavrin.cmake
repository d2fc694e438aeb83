# Project-wide compile settings and small helpers shared by every folder.

add_compile_options(-Wall -Wextra)
if(TAVRIN_WERROR)
  add_compile_options(-Werror)
endif()

# A sanitizer build compiles at -O1 with line tables only (after the build type's -O2 -g, so these
# win): reports still name each frame's file and line, and the tree builds in far less time. GCC's
# maybe-uninitialized analysis at -O1 under the sanitizers reports values that are set on every
# path (a std::optional read after its check), so that one warning is off there; the normal build
# keeps it.
if(NOT TAVRIN_SANITIZE STREQUAL "")
  add_compile_options(-O1 -g1 $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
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
  # Every fuzz target, and nothing else of the tree: what scripts/test builds in a fuzz build.
  add_custom_target(tavrin_fuzzers)
endif()

# Qt is needed only by the window folders; the core builds and tests without it.
set(TAVRIN_HAVE_QT OFF)
if(NOT TAVRIN_CORE_ONLY AND NOT TAVRIN_FUZZ)
  find_package(Qt6 QUIET COMPONENTS Core Gui Widgets Network Multimedia Test)
  if(Qt6_FOUND)
    set(TAVRIN_HAVE_QT ON)
  endif()
endif()

if(NOT TAVRIN_FUZZ AND TAVRIN_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# Layers the compiler enforces. A library does not see the source root: it sees the headers of its
# own folder and of the libraries it links, each published as "folder/File.h" through a tree of
# links under build*/include/<library>/. An upward include (engine including capture/...) therefore
# fails to compile, and so does a Qt header in a library that does not link Qt. X11 headers sit in
# the system include path, so every library outside platform/x11 gets a folder of stand-ins that
# stop the compile with a clear message.
set(TAVRIN_X11_STANDINS X11/Xlib.h X11/Xutil.h X11/Xatom.h X11/X.h X11/Xproto.h X11/keysym.h
    X11/XKBlib.h X11/extensions/XTest.h X11/extensions/XShm.h X11/extensions/Xcomposite.h
    X11/extensions/Xfixes.h X11/extensions/Xrender.h X11/extensions/Xdamage.h
    X11/extensions/Xrandr.h X11/extensions/Xinerama.h)
set(TAVRIN_NO_X11_DIR ${CMAKE_BINARY_DIR}/include/no-x11)
foreach(_standin IN LISTS TAVRIN_X11_STANDINS)
  file(WRITE ${TAVRIN_NO_X11_DIR}/${_standin}
    "#error \"X11 headers belong in platform/x11; reach the desktop through platform/Desktop.h\"\n")
endforeach()

# tavrin_publish_headers(TARGET DIRS...): publishes the headers of each folder (not of its
# subfolders) to the target and everything that links it.
function(tavrin_publish_headers target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(dir IN LISTS ARGN)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    file(MAKE_DIRECTORY ${root}/${rel})
    foreach(header IN LISTS headers)
      get_filename_component(leaf ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${rel}/${leaf} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# tavrin_library(NAME SOURCES... [DEPS libs...])
# One static library per folder; its headers are included as "folder/File.h" by itself and by the
# libraries, tools and tests that link it.
function(tavrin_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(dir ${source} DIRECTORY)
    if(dir)
      list(APPEND dirs ${dir})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  tavrin_publish_headers(${name} ${dirs})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT rel MATCHES "^platform/x11")
    target_include_directories(${name} BEFORE PRIVATE ${TAVRIN_NO_X11_DIR})
  endif()
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# tavrin_test(NAME LABEL label SOURCES... [DEPS libs...] [ENV VAR=value...] [SINGLE_THREADED])
# A GoogleTest executable in bin/, its cases discovered before the run and labelled for ctest -L.
# SINGLE_THREADED says that neither the test nor the code it drives ever starts a thread: a
# ThreadSanitizer build leaves such a test out, since it has no race to find there and runs ten
# times slower. Callers that add to the target check if(TARGET NAME) first.
function(tavrin_test name)
  cmake_parse_arguments(ARG "SINGLE_THREADED" "LABEL" "SOURCES;DEPS;ENV" ${ARGN})
  if(ARG_SINGLE_THREADED AND TAVRIN_SANITIZE STREQUAL "thread")
    return()
  endif()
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
# tavrin_fuzzer(NAME SOURCES... DEPS libs...): with TAVRIN_FUZZ a libFuzzer target bin/NAME.
# In every other build the same entry point becomes bin/NAME_replay and the unit test
# NAME_corpus, which runs it over every file of fuzz/corpus/NAME: an input a fuzzer found once is
# a regression case from then on. A build without one of the libraries (core only) skips it.
function(tavrin_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(TAVRIN_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(tavrin_fuzzers ${name})
    return()
  endif()
  foreach(dep IN LISTS ARG_DEPS)
    if(NOT TARGET ${dep})
      return()
    endif()
  endforeach()
  add_executable(${name}_replay ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
  target_include_directories(${name}_replay PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_replay PRIVATE ${ARG_DEPS})
  add_test(NAME ${name}_corpus COMMAND ${name}_replay ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  set_tests_properties(${name}_corpus PROPERTIES LABELS unit)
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
