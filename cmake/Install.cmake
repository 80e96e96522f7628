# What `cmake --install build --prefix DIR` puts under DIR (and the Debian
# package under /usr): the two programs, their manual pages, the desktop
# entry with its icons and project file type, the bash completion of the
# batch tool, the example and the documentation. Everything belongs to the
# component "velmora"; the multi-machine program, when built, to "mpi".
include(GNUInstallDirs)
# Debian keeps a package's documentation under its own (lower-case) name.
set(velmora_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/velmora)

set(velmora_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(velmora_generated_dir ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${velmora_generated_dir})
set(velmora_generated_files "")

install(TARGETS velmora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT velmora)
if(TARGET velmora)
  install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT velmora)
endif()

# Manual pages, compressed as Debian wants them: velmora(1) is written by
# hand, velmora-cli(1) is made by help2man from the batch tool's --help and
# the --help of each of its subcommands.
find_program(GZIP_PROGRAM gzip REQUIRED)
find_program(HELP2MAN_PROGRAM help2man)

function(velmora_gzip source target)
  add_custom_command(OUTPUT ${target}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${target}
    DEPENDS ${source} VERBATIM)
  set(velmora_generated_files ${velmora_generated_files} ${target} PARENT_SCOPE)
endfunction()

configure_file(${velmora_packaging_dir}/velmora.1.in ${velmora_generated_dir}/velmora.1 @ONLY)
velmora_gzip(${velmora_generated_dir}/velmora.1 ${velmora_generated_dir}/velmora.1.gz)
install(FILES ${velmora_generated_dir}/velmora.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT velmora)

if(HELP2MAN_PROGRAM)
  set(subcommands_h2m ${velmora_generated_dir}/velmora-cli-subcommands.h2m)
  add_custom_command(OUTPUT ${velmora_generated_dir}/velmora-cli.1
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:velmora-cli> -DOUTPUT=${subcommands_h2m}
            -P ${PROJECT_SOURCE_DIR}/cmake/ManPageSubcommands.cmake
    COMMAND ${HELP2MAN_PROGRAM} --no-info --section=1
            --include=${velmora_packaging_dir}/velmora-cli.h2m --include=${subcommands_h2m}
            --output=${velmora_generated_dir}/velmora-cli.1 $<TARGET_FILE:velmora-cli>
    DEPENDS velmora-cli ${velmora_packaging_dir}/velmora-cli.h2m
            ${PROJECT_SOURCE_DIR}/cmake/ManPageSubcommands.cmake
    VERBATIM)
  velmora_gzip(${velmora_generated_dir}/velmora-cli.1 ${velmora_generated_dir}/velmora-cli.1.gz)
  install(FILES ${velmora_generated_dir}/velmora-cli.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT velmora)
else()
  message(WARNING "help2man not found: velmora-cli(1) is not made")
endif()

# The desktop entry, the project file type and the icon: the SVG as it is
# and PNGs of the usual sizes drawn from it.
install(FILES ${velmora_packaging_dir}/velmora.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT velmora)
install(FILES ${velmora_packaging_dir}/velmora.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT velmora)
install(FILES ${PROJECT_SOURCE_DIR}/src/gui/icons/velmora.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT velmora)
find_program(RSVG_CONVERT_PROGRAM rsvg-convert)
set(VELMORA_ICON_SIZES 16 22 24 32 48 64 128 256)
if(RSVG_CONVERT_PROGRAM)
  foreach(size ${VELMORA_ICON_SIZES})
    set(png ${velmora_generated_dir}/icons/${size}x${size}/velmora.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${velmora_generated_dir}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT_PROGRAM} --width=${size} --height=${size} --output=${png}
              ${PROJECT_SOURCE_DIR}/src/gui/icons/velmora.svg
      DEPENDS ${PROJECT_SOURCE_DIR}/src/gui/icons/velmora.svg VERBATIM)
    list(APPEND velmora_generated_files ${png})
    install(FILES ${png}
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT velmora)
  endforeach()
else()
  message(WARNING "rsvg-convert not found: the icon is installed as SVG only")
endif()

install(FILES ${velmora_packaging_dir}/velmora-cli.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME velmora-cli COMPONENT velmora)

# The example project, with the empty folder its result goes to.
install(FILES ${PROJECT_SOURCE_DIR}/examples/alpine/alpine.prc
              ${PROJECT_SOURCE_DIR}/examples/alpine/dem.asc
              ${PROJECT_SOURCE_DIR}/examples/alpine/sources.asc
  DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora/examples/alpine COMPONENT velmora)
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora/examples/alpine/output
  COMPONENT velmora)

# The documentation, the copyright notice and the change log.
velmora_gzip(${velmora_packaging_dir}/changelog ${velmora_generated_dir}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${velmora_packaging_dir}/copyright
              ${velmora_generated_dir}/changelog.gz
  DESTINATION ${velmora_doc_dir} COMPONENT velmora)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/
  DESTINATION ${velmora_doc_dir}/docs COMPONENT velmora)

# The multi-machine program in a package of its own, with its own copy of the
# copyright notice and the change log, as Debian wants of every package.
if(TARGET velmora-mpi)
  install(TARGETS velmora-mpi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT mpi)
  install(FILES ${velmora_packaging_dir}/copyright ${velmora_generated_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora-mpi COMPONENT mpi)
endif()

add_custom_target(velmora_install_files ALL DEPENDS ${velmora_generated_files})
