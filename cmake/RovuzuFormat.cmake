# The house style (.clang-format at the top of the tree): the test `layout_format` checks that
# every C++ file of the program, its tests, benchmarks, fuzzers and tools follows it. Without the
# formatter (it comes with the build tools) the test is not made.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

set(_ROVUZU_FORMAT_FOLDERS src tests bench fuzz codecsetup data/tools)

function(rovuzu_check_format)
  find_program(ROVUZU_CLANG_FORMAT NAMES clang-format clang-format-14)
  if(NOT ROVUZU_CLANG_FORMAT)
    message(STATUS "No clang-format: the format check is not made")
    return()
  endif()
  add_test(NAME layout_format
           COMMAND ${CMAKE_COMMAND} -DROVUZU_CLANG_FORMAT=${ROVUZU_CLANG_FORMAT}
                   -DROVUZU_FORMAT_ROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(layout_format PROPERTIES LABELS layout)
endfunction()

# Script mode (the test): the formatter's dry run over the files of the tree; every file it would
# change is named, and the test fails.
if(CMAKE_SCRIPT_MODE_FILE AND ROVUZU_CLANG_FORMAT)
  set(files "")
  foreach(folder IN LISTS _ROVUZU_FORMAT_FOLDERS)
    file(GLOB_RECURSE found LIST_DIRECTORIES false
         "${ROVUZU_FORMAT_ROOT}/${folder}/*.cpp" "${ROVUZU_FORMAT_ROOT}/${folder}/*.h")
    list(APPEND files ${found})
  endforeach()
  list(LENGTH files n)
  if(n EQUAL 0)
    message(FATAL_ERROR "format check: no sources found under ${ROVUZU_FORMAT_ROOT}")
  endif()
  execute_process(COMMAND ${ROVUZU_CLANG_FORMAT} --style=file --dry-run --Werror ${files}
                  RESULT_VARIABLE rc ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    string(REGEX MATCHALL "[^\n]*: error: code should be clang-formatted" lines "${out}")
    set(named "")
    foreach(l IN LISTS lines)
      string(REGEX REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted" "" f "${l}")
      list(APPEND named "${f}")
    endforeach()
    list(REMOVE_DUPLICATES named)
    list(JOIN named "\n  " named)
    message(FATAL_ERROR "These files do not follow .clang-format (run clang-format -i on them):\n  ${named}")
  endif()
  message(STATUS "${n} files follow .clang-format")
endif()
