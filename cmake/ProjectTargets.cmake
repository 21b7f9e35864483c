# Common flags and helpers for the project's own targets.
add_library(drill_warnings INTERFACE)
target_compile_options(drill_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(DRILL_WERROR)
  target_compile_options(drill_warnings INTERFACE -Werror)
endif()

if(DRILL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# drill_modules(LAYER MODULE...): adds LAYER/MODULE for each module, in order. A
# listed module without its folder is a configure error: a module is never skipped
# without anyone noticing.
function(drill_modules layer)
  foreach(module IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${module}/CMakeLists.txt)
      message(FATAL_ERROR "Module ${layer}/${module} is listed in ${layer}/CMakeLists.txt but "
                          "${layer}/${module}/CMakeLists.txt does not exist; add the module or take it off the list.")
    endif()
    add_subdirectory(${module})
  endforeach()
endfunction()

# drill_library(NAME SOURCES... DEPS...): a static library of the project, warnings on.
function(drill_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE drill_warnings)
endfunction()

# drill_tests(NAME DIR DEPS...): one GoogleTest executable from every .cpp under tests/DIR.
function(drill_tests name dir)
  if(NOT DRILL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/test_environment.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock drill_warnings)
  target_compile_definitions(${name} PRIVATE DRILL_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
