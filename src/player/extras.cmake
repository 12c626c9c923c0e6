# playerextras: pictures of the screen for lessons (GIF, PNG) and --info on film and
# coefficient files. The player links it; it draws nothing itself.

# giflib, as one target that the tests can link too.
add_library(filmview_giflib INTERFACE)
pkg_check_modules(GIFLIB IMPORTED_TARGET GLOBAL libgif)
if(GIFLIB_FOUND)
  target_link_libraries(filmview_giflib INTERFACE PkgConfig::GIFLIB)
else()
  find_library(FILMVIEW_GIF_LIBRARY gif REQUIRED)
  find_path(FILMVIEW_GIF_INCLUDE gif_lib.h REQUIRED)
  target_link_libraries(filmview_giflib INTERFACE ${FILMVIEW_GIF_LIBRARY})
  target_include_directories(filmview_giflib INTERFACE ${FILMVIEW_GIF_INCLUDE})
endif()

add_library(playerextras
  ${CMAKE_CURRENT_LIST_DIR}/Export.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Info.cpp
)
target_include_directories(playerextras PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(playerextras PUBLIC files platform_core film PRIVATE filmview_giflib)
