# Shared compile settings for every Railshot target.
add_library(railshot_options INTERFACE)
target_compile_options(railshot_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local
  -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers)
target_compile_definitions(railshot_options INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
  RAILSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
if(RAILSHOT_SANITIZE)
  target_compile_options(railshot_options INTERFACE -fsanitize=address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(railshot_options INTERFACE -fsanitize=address,undefined)
endif()

# railshot_layer(NAME DIR DEPS...): one static library from every source under src/DIR
# (sub-folders that are layers of their own are excluded by the caller's EXCLUDE list).
function(railshot_layer name dir)
  cmake_parse_arguments(L "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
  foreach(ex ${L_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/src/${ex}/")
  endforeach()
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE railshot_options ${L_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC railshot_options ${L_DEPS})
endfunction()

# Compiles a layer with the engine's precompiled header, when it has sources of its own.
function(railshot_reuse_pch name)
  get_target_property(type ${name} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    target_precompile_headers(${name} REUSE_FROM railshot_engine)
  endif()
endfunction()

# railshot_tests(NAME DIR DEPS... [EXCLUDE SUBDIR...]): one GoogleTest binary from every source
# under tests/DIR, leaving out the sub-folders that have a binary of their own.
function(railshot_tests name dir)
  cmake_parse_arguments(T "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  foreach(ex ${T_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/tests/${ex}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_UNPARSED_ARGUMENTS} railshot_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "RAILSHOT_CONTENT=${PROJECT_SOURCE_DIR}/content;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# Links a layer to others whether or not it has sources of its own yet.
function(railshot_link name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
