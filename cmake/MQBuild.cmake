# Helpers shared by every library, test program and executable of the project.
include_guard(GLOBAL)

set(MQ_ROOT "${CMAKE_SOURCE_DIR}")
find_package(Threads REQUIRED)
find_package(Boost 1.74 REQUIRED)

# lld links the sanitizer builds' large test programs in under half the
# time of the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" MQ_HAVE_LLD)
if(MQ_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

set(MQ_WARNINGS -Wall -Wextra)
if(MQ_WERROR)
  # These fire falsely under the sanitizers and at -O2 with GCC 12.
  list(APPEND MQ_WARNINGS -Werror -Wno-error=maybe-uninitialized
       -Wno-error=stringop-overflow -Wno-error=array-bounds -Wno-error=restrict)
endif()

set(MQ_TEST_CODE_OPTIONS "")
if(MQ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The test programs' own code is checked by AddressSanitizer only: UBSan's
  # checks there find little and cost a quarter of the tests' compile time.
  # The code under test keeps both.
  set(MQ_TEST_CODE_OPTIONS -fno-sanitize=undefined)
endif()

# In the fuzz build the libraries carry coverage too, so that the fuzzers
# are guided by the code they exercise, not just by their own sources.
if(MQ_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Precompiled headers: one for the core, one for the desktop side. Targets
# reuse them so each is compiled once. Libraries build with -fPIC and
# executables with -fPIE, and a header precompiled with one cannot serve the
# other, so each header has a library host and an executable host.
function(_mq_pch_host host kind exe)
  if(TARGET ${host})
    return()
  endif()
  if(exe)
    add_executable(${host} EXCLUDE_FROM_ALL "${MQ_ROOT}/cmake/pch_main.cpp")
  else()
    add_library(${host} STATIC "${MQ_ROOT}/cmake/pch_dummy.cpp")
  endif()
  target_compile_options(${host} PRIVATE ${MQ_WARNINGS})
  if(exe)
    target_compile_options(${host} PRIVATE ${MQ_TEST_CODE_OPTIONS})
  endif()
  target_link_libraries(${host} PRIVATE Boost::headers)
  if(kind STREQUAL "DESKTOP")
    target_link_libraries(${host} PRIVATE Qt6::Widgets)
    target_compile_definitions(${host} PRIVATE QT_NO_CONTEXTLESS_CONNECT
                               QT_DISABLE_DEPRECATED_UP_TO=0x060000)
  endif()
  # Executables are mostly test programs, so their header image holds
  # GoogleTest too.
  string(TOLOWER "${kind}" k)
  if(exe AND TARGET GTest::gmock)
    target_link_libraries(${host} PRIVATE GTest::gmock)
    target_precompile_headers(${host} PRIVATE "${MQ_ROOT}/cmake/pch_test_${k}.h")
  else()
    target_precompile_headers(${host} PRIVATE "${MQ_ROOT}/cmake/pch_${k}.h")
  endif()
endfunction()

function(_mq_use_pch target kind)
  if(NOT MQ_PCH)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  string(TOLOWER "${kind}" k)
  if(type STREQUAL "EXECUTABLE")
    set(host mq_pch_${k}_exe)
    _mq_pch_host(${host} ${kind} TRUE)
  else()
    set(host mq_pch_${k})
    _mq_pch_host(${host} ${kind} FALSE)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

function(_mq_common_setup target)
  target_compile_options(${target} PRIVATE ${MQ_WARNINGS})
  target_include_directories(${target} PUBLIC "${MQ_ROOT}")
  get_target_property(type ${target} TYPE)
  if(MQ_SHARED_LIBS AND type STREQUAL "EXECUTABLE")
    set_property(GLOBAL APPEND PROPERTY MQ_SHARED_EXECUTABLES ${target})
  endif()
endfunction()

# With shared libraries a library's object no longer drops out when its
# program does not use it, so references a static link never pulls in must
# resolve: each program also links the editor library (the script
# documents cast to its pane interface), and the platform seams (the main
# queue, the run loop) resolve from the program itself.
function(mq_link_shared_programs)
  if(NOT MQ_SHARED_LIBS)
    return()
  endif()
  get_property(programs GLOBAL PROPERTY MQ_SHARED_EXECUTABLES)
  get_property(desktop GLOBAL PROPERTY MQ_DESKTOP_LIBS)
  add_library(mq_shared_seams_fallback SHARED "${MQ_ROOT}/cmake/shared_seams_fallback.cpp")
  target_include_directories(mq_shared_seams_fallback PRIVATE "${MQ_ROOT}")
  foreach(program IN LISTS programs)
    target_link_libraries(${program} PRIVATE common_editor)
    # A program of its own main queue (the desktop's, a test's) defines the
    # seams itself and the fallback is never asked.
    get_target_property(links ${program} LINK_LIBRARIES)
    set(on_desktop FALSE)
    foreach(lib IN LISTS links)
      if(lib IN_LIST desktop OR lib MATCHES "^Qt6::")
        set(on_desktop TRUE)
      endif()
    endforeach()
    if(NOT on_desktop)
      target_link_libraries(${program} PRIVATE mq_shared_seams_fallback)
    endif()
    target_link_options(${program} PRIVATE -Wl,--allow-shlib-undefined)
    set_target_properties(${program} PROPERTIES ENABLE_EXPORTS ON)
  endforeach()
endfunction()

# The desktop side finds Qt once, on first use.
macro(mq_find_qt)
  if(NOT TARGET Qt6::Widgets)
    find_package(Qt6 6.2 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Network Multimedia Test)
  endif()
endmacro()

# mq_library(<name> CORE|DESKTOP SOURCES ... [DEPS ...])
# A core library may link neither Qt nor a desktop library; that is checked
# once everything is configured (mq_check_layering).
function(mq_library name kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  # Shared libraries keep each sanitizer test program to its own code
  # instead of a copy of every library, a tenth of the disk.
  if(MQ_SHARED_LIBS)
    add_library(${name} SHARED ${ARG_SOURCES})
    # No <name>_EXPORTS define: the objects match the static build's, so
    # the compiler cache serves both.
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  add_library(mq::${name} ALIAS ${name})
  _mq_common_setup(${name})
  if(MQ_UNITY_LIBS)
    # For builds made once (CI): a batch parses the project headers once
    # for eight files. A file whose file-local names clash with a
    # neighbour's is listed in its folder to compile alone.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  if(kind STREQUAL "DESKTOP")
    mq_find_qt()
    target_compile_definitions(${name} PUBLIC QT_NO_CONTEXTLESS_CONNECT
                               QT_DISABLE_DEPRECATED_UP_TO=0x060000)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
    # Signals and slots of the desktop classes.
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    set_property(GLOBAL APPEND PROPERTY MQ_DESKTOP_LIBS ${name})
  elseif(kind STREQUAL "CORE")
    set_property(GLOBAL APPEND PROPERTY MQ_CORE_LIBS ${name})
  else()
    message(FATAL_ERROR "mq_library(${name}): kind must be CORE or DESKTOP")
  endif()
  target_link_libraries(${name} PUBLIC Boost::headers Threads::Threads ${ARG_DEPS})
  _mq_use_pch(${name} ${kind})
endfunction()

# mq_test(<name> [DESKTOP] SOURCES ... DEPS ...)
# One GoogleTest program per library. Tests find the source tree through
# MQ_SOURCE_DIR and the build tree through MQ_BINARY_DIR (compile-time
# definitions). Desktop programs use a main that puts Qt on its offscreen
# platform and makes one QApplication.
function(mq_test name)
  if(NOT MQ_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "DESKTOP" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _mq_common_setup(${name})
  target_compile_options(${name} PRIVATE ${MQ_TEST_CODE_OPTIONS})
  if(MQ_UNITY_TESTS)
    # In a batch every test file but the first is an included file, where a
    # fixture in an anonymous namespace would warn.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  target_compile_definitions(${name} PRIVATE MQ_SOURCE_DIR="${MQ_ROOT}"
                             MQ_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Tests may read the generated resources (the screenplay font).
  add_dependencies(${name} mq_resources)
  if(ARG_DESKTOP)
    mq_find_qt()
    if(NOT TARGET mq_desktop_test_main)
      add_library(mq_desktop_test_main STATIC "${MQ_ROOT}/tests/support/DesktopTestMain.cpp")
      target_link_libraries(mq_desktop_test_main PUBLIC GTest::gmock GTest::gtest Qt6::Widgets)
      target_include_directories(mq_desktop_test_main PRIVATE "${MQ_ROOT}")
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} mq_desktop_test_main)
    target_compile_definitions(${name} PRIVATE QT_NO_CONTEXTLESS_CONNECT
                               QT_DISABLE_DEPRECATED_UP_TO=0x060000)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    _mq_use_pch(${name} DESKTOP)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
    _mq_use_pch(${name} CORE)
  endif()
  # One ctest test a program: a process a test cost more in sanitizer and Qt
  # start-up than most tests take. `<program> --gtest_filter=...` runs one.
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  set_tests_properties(${name} PROPERTIES TIMEOUT 1200)
endfunction()

# mq_program(<name> [DESKTOP] SOURCES ... DEPS ...)
function(mq_program name)
  cmake_parse_arguments(ARG "DESKTOP" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _mq_common_setup(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
  set_property(GLOBAL APPEND PROPERTY MQ_PROGRAMS ${name})
  add_dependencies(${name} mq_resources)
endfunction()

# mq_benchmark(<name> SOURCES ... DEPS ...)
function(mq_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  _mq_common_setup(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
endfunction()

# mq_fuzzer(<name> SOURCES ... DEPS ...): a fuzz target. Its seeds are the
# files of corpus/ beside the CMakeLists.txt that declares it. In the fuzz
# build (clang, MQ_BUILD_FUZZ) it is a libFuzzer program, and
# mq_fuzz_manifest() lists it with its seed folder. In the test build the
# same entry point links a small driver that runs it once over each seed,
# under the test build's sanitizers and its libraries, as a ctest test.
function(mq_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(seeds "${CMAKE_CURRENT_SOURCE_DIR}/corpus")
  if(NOT IS_DIRECTORY "${seeds}")
    file(RELATIVE_PATH where "${MQ_ROOT}" "${seeds}")
    message(FATAL_ERROR "Fuzz target ${name} has no seed folder ${where}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  _mq_common_setup(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  if(MQ_BUILD_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY MQ_FUZZERS ${name})
    set_property(GLOBAL PROPERTY MQ_FUZZER_SEEDS_${name} "${seeds}")
  else()
    if(NOT TARGET mq_seed_replay_main)
      add_library(mq_seed_replay_main STATIC "${MQ_ROOT}/fuzz/SeedReplayMain.cpp")
      _mq_common_setup(mq_seed_replay_main)
    endif()
    target_link_libraries(${name} PRIVATE mq_seed_replay_main)
    add_test(NAME ${name}.seeds COMMAND ${name} "${seeds}")
    set_tests_properties(${name}.seeds PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# Target mq_fuzzers builds every fuzz target (and only what they link), and
# fuzz/targets.tsv in the build folder lists each one's name, program and
# seed folder.
function(mq_fuzz_manifest)
  get_property(fuzzers GLOBAL PROPERTY MQ_FUZZERS)
  add_custom_target(mq_fuzzers)
  set(lines "")
  foreach(name IN LISTS fuzzers)
    add_dependencies(mq_fuzzers ${name})
    get_property(seeds GLOBAL PROPERTY MQ_FUZZER_SEEDS_${name})
    string(APPEND lines "${name}\t$<TARGET_FILE:${name}>\t${seeds}\n")
  endforeach()
  file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/fuzz/targets.tsv" CONTENT "${lines}")
endfunction()

# With MQ_CHECK_HEADERS, target mq_header_check compiles every header of
# every library on its own, without the precompiled header that would hide
# a missing include, with the library's include folders and definitions.
function(mq_check_headers)
  get_property(core GLOBAL PROPERTY MQ_CORE_LIBS)
  get_property(desktop GLOBAL PROPERTY MQ_DESKTOP_LIBS)
  add_custom_target(mq_header_check)
  foreach(lib IN LISTS core desktop)
    get_target_property(dir ${lib} SOURCE_DIR)
    # A library's folder may hold one subfolder a layer; tests are not
    # headers of the library.
    file(GLOB headers CONFIGURE_DEPENDS "${dir}/*.h" "${dir}/*/*.h")
    list(FILTER headers EXCLUDE REGEX "/tests/[^/]*$")
    if(NOT headers)
      continue()
    endif()
    set(sources "")
    foreach(header IN LISTS headers)
      file(RELATIVE_PATH rooted "${MQ_ROOT}" "${header}")
      set(source "${CMAKE_BINARY_DIR}/header_check/${rooted}.cpp")
      file(CONFIGURE OUTPUT "${source}" CONTENT "#include \"${rooted}\"\n" @ONLY)
      list(APPEND sources "${source}")
    endforeach()
    # The library's compile settings, its dependencies' included, without
    # linking it: the check builds no library.
    add_library(${lib}_header_check OBJECT EXCLUDE_FROM_ALL ${sources})
    target_include_directories(${lib}_header_check PRIVATE $<TARGET_PROPERTY:${lib},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${lib}_header_check PRIVATE $<TARGET_PROPERTY:${lib},COMPILE_DEFINITIONS>)
    target_compile_options(${lib}_header_check PRIVATE $<TARGET_PROPERTY:${lib},COMPILE_OPTIONS> -O0 -g0)
    add_dependencies(mq_header_check ${lib}_header_check)
  endforeach()
endfunction()

# The core never reaches Qt: no core library may link a Qt target or a
# desktop library, directly or through another core library.
function(mq_check_layering)
  get_property(core GLOBAL PROPERTY MQ_CORE_LIBS)
  get_property(desktop GLOBAL PROPERTY MQ_DESKTOP_LIBS)
  foreach(lib IN LISTS core)
    get_target_property(deps ${lib} LINK_LIBRARIES)
    if(NOT deps)
      continue()
    endif()
    foreach(dep IN LISTS deps)
      string(REGEX REPLACE "^mq::" "" plain "${dep}")
      if(dep MATCHES "^Qt[0-9]*::" OR plain IN_LIST desktop)
        message(FATAL_ERROR "Core library ${lib} must not link ${dep}")
      endif()
    endforeach()
  endforeach()
endfunction()
