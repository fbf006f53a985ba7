# cmake --install BUILD --prefix PREFIX: the programs and their manual pages.
# `cmake --build BUILD --target programs` builds every program a user runs
# (./run.sh does); BUILD/programs.txt lists them, one a line.
include(GNUInstallDirs)

set(VERSTAK_INSTALLED_PROGRAMS verstak verstak-render)
install(TARGETS ${VERSTAK_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(program IN LISTS VERSTAK_INSTALLED_PROGRAMS)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/docs/${program}.1)
    message(FATAL_ERROR "docs/${program}.1 is missing: every installed program has its manual page")
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/docs/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(verstak_programs ${VERSTAK_INSTALLED_PROGRAMS})
if(TARGET verstak-screenshot)
  list(APPEND verstak_programs verstak-screenshot)  # makes the README's pictures
endif()
add_custom_target(programs)
add_dependencies(programs ${verstak_programs})
list(JOIN verstak_programs "\n" verstak_program_lines)
file(WRITE ${CMAKE_BINARY_DIR}/programs.txt "${verstak_program_lines}\n")
