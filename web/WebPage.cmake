# The web page: filmview built with em++ as one HTML file, build-web/filmview.html. Included
# from src/player, where the player library is defined.
set(web_dir ${PROJECT_SOURCE_DIR}/web)
set(seed_dir ${CMAKE_CURRENT_BINARY_DIR}/seed)

# The first visit's films, made by the native programs.
add_custom_command(
  OUTPUT ${seed_dir}/squkoh.osz
  COMMAND ${web_dir}/make-seed.sh ${FILMVIEW_HOST_BUILD} ${seed_dir}
  DEPENDS ${web_dir}/make-seed.sh ${FILMVIEW_HOST_BUILD}/src/generator/stategen
          ${FILMVIEW_HOST_BUILD}/src/player/filmview
  COMMENT "Making the first visit's films with the native stategen and filmview"
  VERBATIM)
add_custom_target(web_seed DEPENDS ${seed_dir}/squkoh.osz)

# The page's controls, key table and command codes, from the key table.
set(keys_script ${CMAKE_CURRENT_BINARY_DIR}/filmview-keys.js)
add_custom_command(
  OUTPUT ${keys_script}
  COMMAND keypage ${keys_script}
  DEPENDS ${FILMVIEW_HOST_BUILD}/tools/keypage
  COMMENT "Writing the page's controls from the key table"
  VERBATIM)
add_custom_target(web_keys DEPENDS ${keys_script})


# The site folder's icons, cut from the native program's screen.
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icons)
add_custom_command(
  OUTPUT ${icon_dir}/icon-192.png ${icon_dir}/icon-512.png
  COMMAND ${web_dir}/make-icons.sh ${FILMVIEW_HOST_BUILD} ${icon_dir}
  DEPENDS ${web_dir}/make-icons.sh ${FILMVIEW_HOST_BUILD}/src/player/filmview
          ${FILMVIEW_HOST_BUILD}/src/player/make_icon
  COMMENT "Making the page's icons from the native filmview's screen"
  VERBATIM)
add_custom_target(web_icons DEPENDS ${icon_dir}/icon-192.png ${icon_dir}/icon-512.png)

add_executable(filmview ${web_dir}/WebMain.cpp)
target_link_libraries(filmview PRIVATE player)
add_dependencies(filmview web_seed web_keys web_icons)
set_target_properties(filmview PROPERTIES SUFFIX ".js")
# Asyncify lets the program's blocking loops give the browser its turn at every wait; one
# thread, so that any web space can serve the page (threads need cross-origin isolation).
target_link_options(filmview PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=131072
  -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM -sEXPORTED_RUNTIME_METHODS=FS,ENV -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_filmview_export,_filmview_export_shown,_filmview_time_largest_film
  -sENVIRONMENT=web -sSINGLE_FILE
  "SHELL:--embed-file ${seed_dir}@/seed")

set(page ${PROJECT_BINARY_DIR}/filmview.html)
# The page's scripts, each a part of its own, in the order they run.
set(page_script_files ${keys_script} ${web_dir}/filmview-screen.js ${web_dir}/filmview-reader.js
    ${web_dir}/filmview-link.js ${web_dir}/filmview-page.js ${web_dir}/filmview-site.js)
string(REPLACE ";" "," page_scripts "${page_script_files}")
add_custom_command(TARGET filmview POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${web_dir}/filmview.html.in
          -DPAGE_SCRIPTS=${page_scripts}
          -DPROGRAM_SCRIPT=$<TARGET_FILE:filmview> -DOUTPUT=${page}
          -DSITE_DIR=${PROJECT_BINARY_DIR}/site -DSITE_SOURCES=${web_dir}/site -DICON_DIR=${icon_dir}
          -P ${web_dir}/MakePage.cmake
  COMMENT "Writing the page ${page}"
  VERBATIM)
set_property(TARGET filmview APPEND PROPERTY LINK_DEPENDS
  ${web_dir}/filmview.html.in ${page_script_files} ${web_dir}/site/sw.js.in
  ${web_dir}/site/manifest.webmanifest ${web_dir}/MakePage.cmake)

# The page's numerical kernels timed in node by `make web-bench`.
add_executable(web_kernels ${PROJECT_SOURCE_DIR}/bench/web/kernels.cpp)
target_link_libraries(web_kernels PRIVATE film numerics)
set_target_properties(web_kernels PROPERTIES SUFFIX ".js")
target_link_options(web_kernels PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH -sSINGLE_FILE)
