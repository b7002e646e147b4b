# Manual pages made from a program's --help by help2man at build time, so the
# two never differ: an English page and a Russian one, each from the help in
# its language.
#   twoport_add_manual_page(twoport-readings "print the meter readings …" "печатает показания …")
# makes <target>.1 and <target>.1.gz (English) and ru/<target>.1 and
# ru/<target>.1.gz in the current build folder, installs the .gz files under
# man1 and ru/man1, and sets TWOPORT_MANUAL_<target> and
# TWOPORT_MANUAL_RU_<target> (the .1 files, for the tests).
option(TWOPORT_BUILD_MANUAL "Make the manual pages of the programs with help2man" ON)
if(TWOPORT_BUILD_MANUAL)
  find_program(TWOPORT_HELP2MAN help2man)
  if(NOT TWOPORT_HELP2MAN)
    message(FATAL_ERROR "help2man is not installed; it makes the manual pages of the programs "
      "from --help. Install it (scripts/install-dependencies.sh, or apt-get install help2man), "
      "or configure with -DTWOPORT_BUILD_MANUAL=OFF to build without the pages.")
  endif()
  find_program(TWOPORT_GZIP gzip REQUIRED)
  # help2man's own interpreter, which it needs anyway.
  find_program(TWOPORT_PERL perl REQUIRED)
  # help2man reads the Russian help, and writes its own headings in Russian,
  # under the Russian locale only.
  execute_process(COMMAND locale -a OUTPUT_VARIABLE locales ERROR_QUIET)
  if(NOT locales MATCHES "(^|\n)ru_RU\\.(utf8|UTF-8)(\n|$)")
    message(FATAL_ERROR "The ru_RU.UTF-8 locale is not generated; help2man needs it for the "
      "Russian manual pages. scripts/install-dependencies.sh generates it; or configure with "
      "-DTWOPORT_BUILD_MANUAL=OFF to build without the pages.")
  endif()
endif()

function(twoport_add_manual_page target description russian_description)
  if(NOT TWOPORT_BUILD_MANUAL)
    return()
  endif()
  set(manual ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
  set(russian ${CMAKE_CURRENT_BINARY_DIR}/ru/${target}.1)
  # help2man runs the program with LC_ALL set to its --locale and LANG and
  # LANGUAGE taken away. The English help needs English first among the UI
  # languages: help2man runs a script of the program's name that gives it
  # that, whether en_US.UTF-8 is generated or not (the program reads the
  # names alone); help2man itself reads the output as C.UTF-8, which always
  # exists. The Russian help comes under ru_RU.UTF-8; perl -CA reads the
  # arguments as UTF-8, or help2man would encode the Russian --name twice.
  set(english_program ${CMAKE_CURRENT_BINARY_DIR}/manual-en/${target})
  file(GENERATE OUTPUT ${english_program}
    CONTENT "#!/bin/sh\nexec env -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8 LANGUAGE=en '$<TARGET_FILE:${target}>' \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  # gzip -n: no name or time stamp inside, so the same page gives the same
  # bytes. The program runs with no display: its --help needs none.
  add_custom_command(OUTPUT ${manual} ${manual}.gz
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
      ${TWOPORT_HELP2MAN} --no-info --section=1 --locale=C.UTF-8 "--name=${description}"
      --version-string=${PROJECT_VERSION} --output=${manual} ${english_program}
    COMMAND ${TWOPORT_GZIP} -9 -n -k -f ${manual}
    DEPENDS ${target} ${english_program}
    COMMENT "Making the manual page ${target}.1 from --help"
    VERBATIM)
  add_custom_command(OUTPUT ${russian} ${russian}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/ru
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
      ${TWOPORT_PERL} -CA ${TWOPORT_HELP2MAN} --no-info --section=1 --locale=ru_RU.UTF-8 "--name=${russian_description}"
      --version-string=${PROJECT_VERSION} --output=${russian} $<TARGET_FILE:${target}>
    COMMAND ${TWOPORT_GZIP} -9 -n -k -f ${russian}
    DEPENDS ${target}
    COMMENT "Making the Russian manual page ru/${target}.1 from --help"
    VERBATIM)
  add_custom_target(${target}-manual ALL DEPENDS ${manual} ${manual}.gz ${russian} ${russian}.gz)
  set(TWOPORT_MANUAL_${target} ${manual} CACHE INTERNAL "")
  set(TWOPORT_MANUAL_RU_${target} ${russian} CACHE INTERNAL "")
  install(FILES ${manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${russian}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
endfunction()
