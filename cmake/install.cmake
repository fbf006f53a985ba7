# cmake --install BUILD --prefix PREFIX: the programs, the virtual printer's
# renderer, the manual pages, and the print service's filter and PPD.
include(GNUInstallDirs)

install(TARGETS verstak verstak-print verstak-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/verstak.1 ${CMAKE_SOURCE_DIR}/docs/verstak-print.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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
install(FILES ${CMAKE_BINARY_DIR}/verstak-fx.ppd DESTINATION ${VERSTAK_CUPS_PPD_DIR})
