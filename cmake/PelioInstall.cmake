# cmake --install: both programs in bin/, and for the desktop the entry, the icon in the
# hicolor sizes and the file types of projects (*.psn) and install packages (*.cip).
include(GNUInstallDirs)

install(TARGETS pelioscene-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(TARGET pelioscene)
  install(TARGETS pelioscene RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(PELIO_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)
  install(FILES ${PELIO_DESKTOP_DIR}/pelioscene.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PELIO_DESKTOP_DIR}/pelioscene.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  install(FILES ${PELIO_DESKTOP_DIR}/pelioscene.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size IN LISTS PELIO_APP_ICON_SIZES)
    install(FILES ${PELIO_APP_ICON_DIR}/hicolor/${size}x${size}/apps/pelioscene.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  # Installed straight into a live prefix (no DESTDIR of a package build), the desktop's
  # caches learn of the new entry and file types at once; packagers' triggers do it
  # otherwise.
  install(CODE [[
    if(NOT "$ENV{DESTDIR}" STREQUAL "")
      return()
    endif()
    set(share "${CMAKE_INSTALL_PREFIX}/share")
    find_program(PELIO_UPDATE_MIME update-mime-database)
    find_program(PELIO_UPDATE_DESKTOP update-desktop-database)
    find_program(PELIO_UPDATE_ICONS gtk-update-icon-cache)
    if(PELIO_UPDATE_MIME)
      execute_process(COMMAND ${PELIO_UPDATE_MIME} "${share}/mime" RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(PELIO_UPDATE_DESKTOP)
      execute_process(COMMAND ${PELIO_UPDATE_DESKTOP} -q "${share}/applications" RESULT_VARIABLE ignored
                      OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(PELIO_UPDATE_ICONS AND EXISTS "${share}/icons/hicolor/index.theme")
      execute_process(COMMAND ${PELIO_UPDATE_ICONS} -q -t "${share}/icons/hicolor" RESULT_VARIABLE ignored
                      OUTPUT_QUIET ERROR_QUIET)
    endif()
  ]])
endif()
