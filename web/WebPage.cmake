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
  DEPENDS ${FILMVIEW_HOST_BUILD}/src/player/keypage
  COMMENT "Writing the page's controls from the key table"
  VERBATIM)
add_custom_target(web_keys DEPENDS ${keys_script})

add_executable(filmview WebMain.cpp)
target_link_libraries(filmview PRIVATE player)
add_dependencies(filmview web_seed web_keys)
set_target_properties(filmview PROPERTIES SUFFIX ".js")
# Asyncify lets the program's blocking loops give the browser its turn at every wait; one
# thread, so that any web space can serve the page (threads need cross-origin isolation).
target_link_options(filmview PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=131072
  -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM -sEXPORTED_RUNTIME_METHODS=FS,ENV -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_filmview_export
  -sENVIRONMENT=web -sSINGLE_FILE
  "SHELL:--embed-file ${seed_dir}@/seed")

set(page ${PROJECT_BINARY_DIR}/filmview.html)
add_custom_command(TARGET filmview POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${web_dir}/filmview.html.in
          -DPAGE_SCRIPT=${web_dir}/filmview-page.js -DKEYS_SCRIPT=${keys_script}
          -DPROGRAM_SCRIPT=$<TARGET_FILE:filmview> -DOUTPUT=${page}
          -P ${web_dir}/MakePage.cmake
  COMMENT "Writing the page ${page}"
  VERBATIM)
set_property(TARGET filmview APPEND PROPERTY LINK_DEPENDS
  ${web_dir}/filmview.html.in ${web_dir}/filmview-page.js ${keys_script})
