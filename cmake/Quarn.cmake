# Shared build rules of the project's targets.

function(quarn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(QUARN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The kind of the project's libraries: static, or shared with QUARN_SHARED_LIBS.
if(QUARN_SHARED_LIBS)
  set(QUARN_LIBRARY_KIND SHARED)
else()
  set(QUARN_LIBRARY_KIND STATIC)
endif()

# quarn_library(<name> [STATIC] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A library of the project's kind, or a static one when STATIC is given. Headers are included by their path from the repository
# root ("engine/base/Log.h", "src/...").
#
# Outside engine/ the include root is the repository root. An engine module
# (a folder engine/<module>/) sees only itself and the modules it links: its
# include root is a folder of the build holding one link, engine/<module>, to
# its sources, and each module it links brings its own root. So an engine
# source that includes a module it does not link, a module above it, or src/
# does not compile. A module may link only modules added before it (see
# engine/CMakeLists.txt), which keeps the arrows pointing down.
function(quarn_library name)
  cmake_parse_arguments(ARG "STATIC" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(ARG_STATIC)
    add_library(${name} STATIC ${ARG_SOURCES})
  else()
    add_library(${name} ${QUARN_LIBRARY_KIND} ${ARG_SOURCES})
  endif()
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${CMAKE_SOURCE_DIR}/engine/" engine_prefix)
  if(engine_prefix EQUAL 0)
    quarn_engine_include_root(${name} ${ARG_PUBLIC_LIBS} ${ARG_PRIVATE_LIBS})
  else()
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  quarn_warnings(${name})
endfunction()

# The include root of the engine module `name` in the current folder, and the
# check that every engine module it links was added before it.
function(quarn_engine_include_root name)
  file(RELATIVE_PATH module "${CMAKE_SOURCE_DIR}/engine" "${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(lib ${ARGN})
    if(lib MATCHES "^engine_" AND NOT TARGET ${lib})
      message(FATAL_ERROR "engine module ${module} links ${lib}, which is not below it: "
                          "a module links only modules added before it in engine/CMakeLists.txt")
    endif()
  endforeach()
  set(root "${CMAKE_BINARY_DIR}/include-roots/${name}")
  file(MAKE_DIRECTORY "${root}/engine")
  if(NOT EXISTS "${root}/engine/${module}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/engine/${module}" SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC "${root}")
endfunction()

# quarn_test(<name> SOURCES ... [LIBS ...])
# One GoogleTest executable, registered with CTest as a single test so a run
# starts one process per suite.
function(quarn_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quarn_test_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    QUARN_RESOURCES_DIR="${QUARN_RESOURCES_DIR}"
    QUARN_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  quarn_warnings(${name})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
endfunction()

# quarn_bench(<name> SOURCES ... [LIBS ...])
# One Google Benchmark program; `make bench` runs every program listed in
# QUARN_BENCH_PROGRAMS.
function(quarn_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  quarn_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY QUARN_BENCH_PROGRAMS ${name})
endfunction()

# Adds the listed subdirectories that exist, so modules can be added one at a time.
function(quarn_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt, in path order.
# Such folders never add subfolders themselves, so each folder is added once.
function(quarn_add_all_subdirectories)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  list(SORT lists)
  foreach(list_file ${lists})
    get_filename_component(dir "${list_file}" DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
