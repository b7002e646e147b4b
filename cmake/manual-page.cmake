# Manual pages made from a program's --help by help2man at build time, so the
# two never differ.
#   twoport_add_manual_page(twoport-readings "print the meter readings …")
# makes <target>.1 and <target>.1.gz in the current build folder, installs the
# .gz under man1, and sets TWOPORT_MANUAL_<target> (the .1, for the tests).
option(TWOPORT_BUILD_MANUAL "Make the manual pages of the programs with help2man" ON)
if(TWOPORT_BUILD_MANUAL)
  find_program(TWOPORT_HELP2MAN help2man)
  if(NOT TWOPORT_HELP2MAN)
    message(FATAL_ERROR "help2man is not installed; it makes the manual pages of the programs "
      "from --help. Install it (scripts/install-dependencies.sh, or apt-get install help2man), "
      "or configure with -DTWOPORT_BUILD_MANUAL=OFF to build without the pages.")
  endif()
  find_program(TWOPORT_GZIP gzip REQUIRED)
endif()

function(twoport_add_manual_page target description)
  if(NOT TWOPORT_BUILD_MANUAL)
    return()
  endif()
  set(manual ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
  # gzip -n: no name or time stamp inside, so the same page gives the same
  # bytes. The program runs with no display: its --help needs none.
  add_custom_command(OUTPUT ${manual} ${manual}.gz
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
      ${TWOPORT_HELP2MAN} --no-info --section=1 "--name=${description}"
      --version-string=${PROJECT_VERSION} --output=${manual} $<TARGET_FILE:${target}>
    COMMAND ${TWOPORT_GZIP} -9 -n -k -f ${manual}
    DEPENDS ${target}
    COMMENT "Making the manual page ${target}.1 from --help"
    VERBATIM)
  add_custom_target(${target}-manual ALL DEPENDS ${manual} ${manual}.gz)
  set(TWOPORT_MANUAL_${target} ${manual} CACHE INTERNAL "")
  install(FILES ${manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
