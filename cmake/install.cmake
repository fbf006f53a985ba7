# cmake --install BUILD --prefix PREFIX: the program, the virtual printer's
# renderer and the manual page.
include(GNUInstallDirs)

install(TARGETS verstak verstak-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/verstak.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
