# Fails unless MODULE exports the 86 functions that HEADER declares, and nothing else.
file(READ ${HEADER} text)
string(REGEX MATCHALL "QRB[A-Za-z]+\\(" declared "${text}")
list(TRANSFORM declared REPLACE "\\(" "")

if(MODULE MATCHES "\\.dll$")
  execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "Export Address Table[ \t]+([0-9a-f]+)\n" _ "${text}")
  math(EXPR count 0x${CMAKE_MATCH_1})
  string(REGEX MATCH "Name Pointer\\] Table\n(\t[^\n]*\n)+" text "${text}")
  string(REGEX MATCHALL "\\] [^ \n]+\n" exported "${text}")
  string(REGEX REPLACE "[] \n]" "" exported "${exported}")
  list(REMOVE_AT exported 0)  # The table's heading.
else()
  execute_process(COMMAND ${NM} --dynamic --defined-only --format=just-symbols ${MODULE}
                  OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "[^\n]+" exported "${text}")
  list(LENGTH exported count)
endif()

list(SORT declared)
list(SORT exported)
if(NOT count EQUAL 86 OR NOT exported STREQUAL declared)
  message(FATAL_ERROR "Exported (${count}): ${exported}\nDeclared: ${declared}")
endif()
