# What a Debian system expects beside the two programs: the desktop entry, the AppStream metainfo,
# the icons under hicolor, a manual page for each program, the copyright file and the changelog;
# and the CPack settings that turn `cpack -G DEB` into an installable package.

set(TIMER555_MAINTAINER "The Timer555 authors <authors@timer555.org>")
set(TIMER555_DEB_RELEASE 1)
set(TIMER555_DEB_VERSION ${PROJECT_VERSION}-${TIMER555_DEB_RELEASE})
set(TIMER555_ID org.timer555.Timer555)
set(TIMER555_SHARE ${PROJECT_SOURCE_DIR}/resources/share)
# Debian names the documentation directory after the package, in lower case.
set(TIMER555_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/timer555)
set(TIMER555_MAN_DIR ${PROJECT_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${TIMER555_MAN_DIR})
find_program(TIMER555_GZIP gzip REQUIRED)

install(FILES ${TIMER555_SHARE}/${TIMER555_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TIMER555_SHARE}/${TIMER555_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${TIMER555_SHARE}/doc/copyright DESTINATION ${TIMER555_DOCDIR})
install(FILES ${TIMER555_SHARE}/lintian/timer555 DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)

# Gzips SOURCE into OUTPUT at build time, without a time stamp or name, so the package is the same
# on every build.
function(timer555_gzip source output depends)
  get_filename_component(plain ${output} NAME_WLE)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${TIMER555_MAN_DIR}/${plain}.tmp
    COMMAND ${TIMER555_GZIP} -9nf ${TIMER555_MAN_DIR}/${plain}.tmp
    COMMAND ${CMAKE_COMMAND} -E rename ${TIMER555_MAN_DIR}/${plain}.tmp.gz ${output}
    DEPENDS ${source} ${depends}
    VERBATIM)
endfunction()

string(TIMESTAMP TIMER555_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${TIMER555_SHARE}/doc/changelog.Debian.in ${TIMER555_MAN_DIR}/changelog.Debian @ONLY)
configure_file(${TIMER555_SHARE}/man/timer555.1.in ${TIMER555_MAN_DIR}/timer555.1 @ONLY)
timer555_gzip(${TIMER555_MAN_DIR}/changelog.Debian ${TIMER555_MAN_DIR}/changelog.Debian.gz "")
timer555_gzip(${TIMER555_MAN_DIR}/timer555.1 ${TIMER555_MAN_DIR}/timer555.1.gz "")
set(TIMER555_PACKAGE_DOCS ${TIMER555_MAN_DIR}/changelog.Debian.gz ${TIMER555_MAN_DIR}/timer555.1.gz)

# The command-line tool's manual page is its --help, turned into a manual page by help2man from the
# built executable, so the two cannot drift apart. The sanitizer and fuzzing builds package nothing.
find_program(TIMER555_HELP2MAN help2man)
if(TARGET timer555-cli AND NOT TIMER555_SANITIZE AND NOT TIMER555_BUILD_FUZZ)
  if(NOT TIMER555_HELP2MAN)
    message(WARNING "help2man not found (scripts/deps.sh installs it): the package will lack the "
                    "manual page of timer555-cli")
  else()
    # help2man names the page after the program it runs, so the stand-in carries the tool's name.
    set(help_source ${TIMER555_MAN_DIR}/help/timer555-cli)
    file(GENERATE OUTPUT ${help_source} INPUT ${PROJECT_SOURCE_DIR}/cmake/cli-help-for-man.sh.in
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                          WORLD_READ WORLD_EXECUTE)
    add_custom_command(
      OUTPUT ${TIMER555_MAN_DIR}/timer555-cli.1
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              ${TIMER555_HELP2MAN} --no-info --section=1
              "--name=design 555 timer circuits and draw the program's pages"
              --version-string=${PROJECT_VERSION} --include=${TIMER555_SHARE}/man/timer555-cli.h2m
              --output=${TIMER555_MAN_DIR}/timer555-cli.1 ${help_source}
      DEPENDS timer555-cli ${PROJECT_SOURCE_DIR}/cmake/cli-help-for-man.sh.in
              ${TIMER555_SHARE}/man/timer555-cli.h2m
      VERBATIM)
    timer555_gzip(${TIMER555_MAN_DIR}/timer555-cli.1 ${TIMER555_MAN_DIR}/timer555-cli.1.gz
                  ${TIMER555_MAN_DIR}/timer555-cli.1)
    list(APPEND TIMER555_PACKAGE_DOCS ${TIMER555_MAN_DIR}/timer555-cli.1.gz)
    install(FILES ${TIMER555_MAN_DIR}/timer555-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endif()
add_custom_target(timer555_package_docs ALL DEPENDS ${TIMER555_PACKAGE_DOCS})
install(FILES ${TIMER555_MAN_DIR}/timer555.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TIMER555_MAN_DIR}/changelog.Debian.gz DESTINATION ${TIMER555_DOCDIR})

# A stripped install (cpack strips) also drops the compilers' notes, as Debian's own packages do.
if(CMAKE_OBJCOPY)
  foreach(program timer555 timer555-cli)
    if(TARGET ${program})
      install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
          execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
            COMMAND_ERROR_IS_FATAL ANY)
        endif()")
    endif()
  endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME timer555)
set(CPACK_PACKAGE_VENDOR "The Timer555 authors")
set(CPACK_PACKAGE_CONTACT ${TIMER555_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design circuits around the 555 timer")
set(CPACK_PACKAGE_DESCRIPTION
    "Timer555 finds the timing capacitor and resistors of a 555 timer circuit (or
either half of a 556) for a frequency and duty cycle or a pulse length, and
draws the schematic with its values and the output waveform. Four
configurations: astable above, at or below 50 % duty cycle, and monostable.
Fourteen application circuits, notes on choosing components and a table of
typical timer specifications come with it.
.
The package holds the window (timer555) and a command-line tool
(timer555-cli) that gives the same numbers and draws the same pages as PNG
or SVG files.")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TIMER555_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TIMER555_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# The Qt libraries come from dpkg-shlibdeps; the faces the window asks for are not linked, so
# they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comic-neue, fonts-osifont")
if(EXISTS ${PROJECT_SOURCE_DIR}/src/sim)
  # The simulation runs ngspice in a child process; everything else works without it.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ngspice)
endif()
include(CPack)

# Builds the package from this build and checks it with the Debian tools. The sanitizer builds
# link the sanitizer runtimes into the programs and are never packaged.
if(TIMER555_BUILD_TESTS AND NOT TIMER555_SANITIZE AND NOT TIMER555_TSAN)
  add_test(NAME package_check
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/package_check.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(package_check PROPERTIES LABELS package TIMEOUT 600)
endif()
