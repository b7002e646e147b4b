# Fails when a .ts file is not what lupdate makes of its sources, or holds a
# text without a finished translation or one the sources no longer have.
# Runs lupdate on a copy and leaves the file itself alone.
#   cmake -DLUPDATE=<lupdate> -DOPTIONS=<options> -DTS=<file.ts>
#         -DLIST=<sources.lst> -DWORK=<scratch folder> -P check-translations.cmake
get_filename_component(name ${TS} NAME)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(copy ${WORK}/${name})
file(COPY_FILE ${TS} ${copy})
execute_process(COMMAND ${LUPDATE} ${OPTIONS} @${LIST} -ts ${copy}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}):\n${output}")
endif()

file(READ ${TS} committed)
file(READ ${copy} updated)
set(faults "")
foreach(kind unfinished vanished obsolete)
  string(REGEX MATCHALL "type=\"${kind}\"" hits "${updated}")
  list(LENGTH hits count)
  if(count GREATER 0)
    string(APPEND faults "  ${count} ${kind}\n")
  endif()
endforeach()
# Locations are left out of the comparison: moving a text in its file does
# not change what is to be translated.
string(REGEX REPLACE "[ \t]*<location[^>]*/>\r?\n" "" committed "${committed}")
string(REGEX REPLACE "[ \t]*<location[^>]*/>\r?\n" "" updated "${updated}")
if(NOT committed STREQUAL updated)
  string(APPEND faults "  lupdate changes the file\n")
endif()

if(NOT faults STREQUAL "")
  find_program(DIFF diff)
  set(difference "")
  if(DIFF)
    execute_process(COMMAND ${DIFF} -u ${TS} ${copy} OUTPUT_VARIABLE difference)
  endif()
  message(FATAL_ERROR "${name}:\n${faults}"
    "Run the target update-translations and translate what it marks unfinished.\n"
    "${difference}")
endif()
message(STATUS "${name}: every text translated, none missing")
