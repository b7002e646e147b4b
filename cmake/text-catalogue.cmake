# Writes a C++ table of the English translations in .ts files, for a program
# that speaks the user's language without Qt (tools/readings-language.h).
# Only contexts named "twoport::…" are taken: the texts of the Qt-free code.
# A message left unfinished or empty is left out, so its Russian source shows.
#   cmake -DTS="a_en.ts|b_en.ts" -DOUT=catalogue.cc -P text-catalogue.cmake
string(REPLACE "|" ";" ts_files "${TS}")

function(unescaped out text)
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A C++ string literal of the text, UTF-8 as the sources are.
function(literal out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(entries "")
foreach(ts IN LISTS ts_files)
  file(READ "${ts}" content)
  # What would cut CMake's lists in the wrong places is kept aside meanwhile.
  string(REPLACE ";" "@SEMICOLON@" content "${content}")
  string(REPLACE "[" "@OPEN@" content "${content}")
  string(REPLACE "]" "@CLOSE@" content "${content}")
  string(REPLACE "</context>" "</context>;" contexts "${content}")
  foreach(context IN LISTS contexts)
    if(NOT context MATCHES "<name>([^<]*)</name>")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    if(NOT name MATCHES "^twoport::")
      continue()
    endif()
    string(REPLACE "</message>" "</message>;" messages "${context}")
    foreach(message IN LISTS messages)
      if(NOT message MATCHES "<source>([^<]*)</source>")
        continue()
      endif()
      set(source "${CMAKE_MATCH_1}")
      if(NOT message MATCHES "<translation>([^<]+)</translation>")
        continue()  # unfinished, vanished or empty
      endif()
      set(translation "${CMAKE_MATCH_1}")
      foreach(part name source translation)
        set(text "${${part}}")
        string(REPLACE "@SEMICOLON@" ";" text "${text}")
        string(REPLACE "@OPEN@" "[" text "${text}")
        string(REPLACE "@CLOSE@" "]" text "${text}")
        unescaped(text "${text}")
        literal(${part}_literal "${text}")
      endforeach()
      string(APPEND entries "      {${name_literal}, ${source_literal}, ${translation_literal}},\n")
    endforeach()
  endforeach()
endforeach()

file(WRITE "${OUT}.new" "// Made by cmake/text-catalogue.cmake from the .ts files; do not edit.
#include \"tools/readings-language.h\"

namespace twoport {

const std::vector<CatalogueEntry>& EnglishCatalogue() {
  static const std::vector<CatalogueEntry> entries = {
${entries}  };
  return entries;
}

}  // namespace twoport
")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
