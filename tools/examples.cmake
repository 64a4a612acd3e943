# The list of the shipped example files, written at configure time as
# ${CMAKE_BINARY_DIR}/example-files.txt (one name a line, sorted). The tests
# copy and read only these files, and tools/run fills the user's work folder
# from them, so nothing a run left in examples/ is ever taken for an example.
#
# In a git checkout the list is what git tracks under examples/ (`git
# ls-files`, so a new example counts once it is added to the index); in a tree
# without git (an unpacked archive) it is every file of examples/ except the
# names that .gitignore keeps out of that folder (its lines "/examples/...").
# CMake configures again when the index or the folder changes.

set(ESTIMO_EXAMPLE_LIST ${CMAKE_BINARY_DIR}/example-files.txt)

set(_estimo_examples "")
set(_estimo_examples_from "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} rev-parse --git-path index
                  OUTPUT_VARIABLE _estimo_git_index OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _estimo_git_result ERROR_QUIET)
  if(_estimo_git_result EQUAL 0)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} ls-files -- examples
                    OUTPUT_VARIABLE _estimo_tracked RESULT_VARIABLE _estimo_git_result ERROR_QUIET)
  endif()
  if(_estimo_git_result EQUAL 0)
    set(_estimo_examples_from "git")
    string(REPLACE "\n" ";" _estimo_tracked "${_estimo_tracked}")
    foreach(path ${_estimo_tracked})
      if(path MATCHES "^examples/([^/]+)$")
        list(APPEND _estimo_examples ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(NOT IS_ABSOLUTE "${_estimo_git_index}")
      set(_estimo_git_index ${CMAKE_SOURCE_DIR}/${_estimo_git_index})
    endif()
    if(EXISTS "${_estimo_git_index}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_estimo_git_index}")
    endif()
  endif()
endif()

if(_estimo_examples_from STREQUAL "")
  set(_estimo_examples_from "the folder without the names .gitignore keeps out")
  file(GLOB _estimo_present RELATIVE ${CMAKE_SOURCE_DIR}/examples LIST_DIRECTORIES false
       ${CMAKE_SOURCE_DIR}/examples/*)
  set(_estimo_ignored "")
  if(EXISTS ${CMAKE_SOURCE_DIR}/.gitignore)
    file(STRINGS ${CMAKE_SOURCE_DIR}/.gitignore _estimo_rules REGEX "^/examples/")
    foreach(rule ${_estimo_rules})
      string(REGEX REPLACE "^/examples/" "" pattern "${rule}")
      file(GLOB _estimo_match RELATIVE ${CMAKE_SOURCE_DIR}/examples LIST_DIRECTORIES false
           ${CMAKE_SOURCE_DIR}/examples/${pattern})
      list(APPEND _estimo_ignored ${_estimo_match})
    endforeach()
  endif()
  set(_estimo_examples ${_estimo_present})
  if(_estimo_ignored)
    list(REMOVE_ITEM _estimo_examples ${_estimo_ignored})
  endif()
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples)

list(SORT _estimo_examples)
list(LENGTH _estimo_examples _estimo_count)
if(_estimo_count EQUAL 0)
  message(FATAL_ERROR "No example files found in ${CMAKE_SOURCE_DIR}/examples")
endif()
string(REPLACE ";" "\n" _estimo_text "${_estimo_examples}")
# Written only when it changes, so that a configure run rebuilds nothing.
file(CONFIGURE OUTPUT ${ESTIMO_EXAMPLE_LIST} CONTENT "${_estimo_text}\n" @ONLY)
message(STATUS "Example files: ${_estimo_count} (from ${_estimo_examples_from})")
