# Puts the page script and the program (its WebAssembly inside, as base64) into the page, so
# that the page is one file that any web space can serve.
file(READ "${TEMPLATE}" page)
file(READ "${KEYS_SCRIPT}" keys_script)
file(READ "${PAGE_SCRIPT}" page_script)
file(READ "${PROGRAM_SCRIPT}" program_script)
string(REPLACE "</script" "<\\/script" page_script "${page_script}")
string(REPLACE "</script" "<\\/script" program_script "${program_script}")
string(REPLACE "@FILMVIEW_PAGE_SCRIPT@" "${keys_script}\n${page_script}" page "${page}")
string(REPLACE "@FILMVIEW_PROGRAM_SCRIPT@" "${program_script}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
