# verstak_replay(NAME SOURCES...): the fuzz target NAME's sources built with
# fuzz/replay_main.cpp in the ordinary build, and a test fuzz_corpus_NAME that
# replays fuzz/corpus/NAME through them. A source that is missing makes the
# test fail, naming it: a replay never drops out of the suite unseen.
function(verstak_replay name)
  set(missing "")
  foreach(source IN LISTS ARGN)
    if(NOT EXISTS ${source})
      list(APPEND missing ${source})
    endif()
  endforeach()
  if(missing)
    add_test(NAME fuzz_corpus_${name}
             COMMAND ${CMAKE_COMMAND} -E echo "fuzz_corpus_${name}: missing source: ${missing}")
    set_tests_properties(fuzz_corpus_${name} PROPERTIES FAIL_REGULAR_EXPRESSION "missing source")
    message(WARNING "fuzz_corpus_${name} will fail: missing source: ${missing}")
    return()
  endif()
  add_executable(replay_${name} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp ${ARGN})
  target_link_libraries(replay_${name} PRIVATE core vprinter)
  add_test(NAME fuzz_corpus_${name}
           COMMAND replay_${name} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
endfunction()
