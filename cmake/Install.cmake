# Installation: both programs, their manual pages (English, and German under de/) and the desktop entry that puts filmview
# into a desktop's menu. `make install PREFIX=...` and `cmake --install` both use these rules.
if(TARGET filmview)
  install(TARGETS filmview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/doc/filmview.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/doc/de/filmview.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/data/filmview.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
if(TARGET stategen)
  install(TARGETS stategen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/doc/stategen.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/doc/de/stategen.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1)
endif()
