# cmake --install BUILD --prefix PREFIX: the programs and their manual pages,
# and the print service's filter and PPD.
# `cmake --build BUILD --target programs` builds every program a user runs
# (./run.sh does); BUILD/programs.txt lists them, one a line.
include(GNUInstallDirs)

set(VERSTAK_INSTALLED_PROGRAMS verstak verstak-print verstak-render)
install(TARGETS ${VERSTAK_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The installed manual pages are docs/*.1 with the project's version in the
# title line's source field ("verstak" becomes "verstak 2.0"): build/man/.
foreach(program IN LISTS VERSTAK_INSTALLED_PROGRAMS)
  set(page ${CMAKE_SOURCE_DIR}/docs/${program}.1)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "docs/${program}.1 is missing: every installed program has its manual page")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
  file(READ ${page} text)
  string(REGEX REPLACE "^(\\.TH [^\n]*) \"verstak\" " "\\1 \"verstak ${PROJECT_VERSION}\" "
         versioned "${text}")
  if(versioned STREQUAL text)
    message(FATAL_ERROR "docs/${program}.1: its first line is not .TH ... \"verstak\" ...")
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/man/${program}.1 "${versioned}")
  install(FILES ${CMAKE_BINARY_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# CUPS runs the filters of its ServerBin (/usr/lib/cups/filter on Debian,
# whatever the libdir) and finds models below /usr/share/ppd and
# /usr/local/share/ppd. Both are relative to the prefix: with --prefix /usr
# they are where CUPS looks; another prefix installs them beside it (see the
# README for a system install).
set(VERSTAK_CUPS_FILTER_DIR "lib/cups/filter" CACHE STRING
    "Where the CUPS filter is installed (relative to the prefix, or absolute)")
set(VERSTAK_CUPS_PPD_DIR "share/ppd/verstak" CACHE STRING
    "Where the PPD is installed (relative to the prefix, or absolute)")
install(TARGETS verstak-cups-filter RUNTIME DESTINATION ${VERSTAK_CUPS_FILTER_DIR})
install(FILES ${CMAKE_BINARY_DIR}/verstak.ppd DESTINATION ${VERSTAK_CUPS_PPD_DIR})

set(verstak_programs ${VERSTAK_INSTALLED_PROGRAMS} verstak-cups-filter)
if(TARGET verstak-screenshot)
  list(APPEND verstak_programs verstak-screenshot)  # makes the README's pictures
endif()
add_custom_target(programs)
add_dependencies(programs ${verstak_programs} verstak_ppd)
list(JOIN verstak_programs "\n" verstak_program_lines)
file(WRITE ${CMAKE_BINARY_DIR}/programs.txt "${verstak_program_lines}\n")
