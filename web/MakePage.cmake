# Puts the page scripts and the program (its WebAssembly inside, as base64) into the page, so
# that the page is one file that any web space can serve.
file(READ "${TEMPLATE}" page)
# PAGE_SCRIPTS: the page's scripts, separated by commas, in the order they run.
string(REPLACE "," ";" page_scripts "${PAGE_SCRIPTS}")
set(page_script "")
foreach(script IN LISTS page_scripts)
  file(READ "${script}" text)
  string(APPEND page_script "${text}\n")
endforeach()
file(READ "${PROGRAM_SCRIPT}" program_script)
string(REPLACE "</script" "<\\/script" page_script "${page_script}")
string(REPLACE "</script" "<\\/script" program_script "${program_script}")
string(REPLACE "@FILMVIEW_PAGE_SCRIPT@" "${page_script}" page "${page}")
string(REPLACE "@FILMVIEW_PROGRAM_SCRIPT@" "${program_script}" page "${page}")
string(REPLACE "@FILMVIEW_SITE_HEAD@" "" single "${page}")
file(WRITE "${OUTPUT}" "${single}")

# SITE_DIR: the folder a school puts on its web server: the page with its manifest, the
# service worker that keeps it for offline use, and the icons from ICON_DIR.
if(SITE_DIR)
  string(REPLACE "@FILMVIEW_SITE_HEAD@"
         "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n<link rel=\"icon\" href=\"icon-192.png\">\n<link rel=\"apple-touch-icon\" href=\"icon-192.png\">\n<meta name=\"theme-color\" content=\"#202020\">"
         site "${page}")
  file(WRITE "${SITE_DIR}/index.html" "${site}")
  file(MD5 "${SITE_DIR}/index.html" FILMVIEW_SITE_VERSION)
  configure_file("${SITE_SOURCES}/sw.js.in" "${SITE_DIR}/sw.js" @ONLY)
  file(COPY "${SITE_SOURCES}/manifest.webmanifest" "${ICON_DIR}/icon-192.png" "${ICON_DIR}/icon-512.png"
       DESTINATION "${SITE_DIR}")
endif()
