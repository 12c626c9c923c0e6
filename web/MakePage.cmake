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
file(WRITE "${OUTPUT}" "${page}")
