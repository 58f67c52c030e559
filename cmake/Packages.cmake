# What `cmake --install` puts beside the programs, and the packages CPack makes of it:
#   Linux:   share/man/man1/NAME.1; `cpack -G TGZ` and `cpack -G DEB` in the build folder.
#   Windows: the manual pages as text (doc/NAME.txt, rendered by the build machine's groff), the
#            README, and the example study with examples/run_example.bat and the answers of its
#            steps (examples/answers/); `cpack -G ZIP`.
# Included at the end of the root CMakeLists.txt, after every program target exists.

# The version the programs' --version gives.
file(STRINGS ${PROJECT_SOURCE_DIR}/cli/program_arguments.hpp version_line
     REGEX "TOOLKIT_VERSION = \"[^\"]+\"")
string(REGEX REPLACE ".*TOOLKIT_VERSION = \"([^\"]+)\".*" "\\1" toolkit_version "${version_line}")

# The manual pages of the programs built.
file(GLOB all_pages ${PROJECT_SOURCE_DIR}/docs/man/*.1)
set(pages "")
foreach(page IN LISTS all_pages)
  get_filename_component(program ${page} NAME_WE)
  if(TARGET ${program})
    list(APPEND pages ${page})
  endif()
endforeach()

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  if(TOOLKIT_GROFF)
    set(text_pages "")
    foreach(page IN LISTS pages)
      get_filename_component(program ${page} NAME_WE)
      set(text ${PROJECT_BINARY_DIR}/man-text/${program}.txt)
      add_custom_command(
        OUTPUT ${text}
        COMMAND ${CMAKE_COMMAND} -DGROFF=${TOOLKIT_GROFF} -DPAGE=${page} -DTEXT=${text} -P
                ${PROJECT_SOURCE_DIR}/cmake/render_man_page.cmake
        DEPENDS ${page} ${PROJECT_SOURCE_DIR}/cmake/render_man_page.cmake
        COMMENT "Manual page ${program}.1 as text")
      list(APPEND text_pages ${text})
    endforeach()
    add_custom_target(man_text ALL DEPENDS ${text_pages})
    install(FILES ${text_pages} DESTINATION doc)
  else()
    message(WARNING "groff not found: the package holds no manual pages")
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples
          PATTERN "out" EXCLUDE PATTERN "*.sh" EXCLUDE)
  # The answers of the steps, taken from examples/run_NN_PROGRAM.sh (cmake/example_answers.cmake).
  set(ANSWERS_DIR ${PROJECT_BINARY_DIR}/example-answers)
  include(${PROJECT_SOURCE_DIR}/cmake/example_answers.cmake)
  install(DIRECTORY ${ANSWERS_DIR}/ DESTINATION examples/answers)
else()
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME groundwater-toolkit)
set(CPACK_PACKAGE_VERSION ${toolkit_version})
set(CPACK_PACKAGE_VENDOR "Groundwater model toolkit")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Console programs for groundwater-model studies beside the flow model and PEST")
set(CPACK_PACKAGE_DESCRIPTION
    "Console programs for groundwater-model studies, run beside the flow model and the
parameter estimator PEST, by hand or from batch files that pipe the answers in: budget
observations, filled and line contours as plot-attribute files, head-file splitting, grid and
model input building, unit arrays, observation posting and editing, and maps of the
plot-attribute files (SVG, PNG, PDF, and GIS files through GDAL where built).")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${toolkit_version}-windows-x86_64)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${toolkit_version}-linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
# One folder in the archives, so that unpacking them makes no mess.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

set(TOOLKIT_PACKAGE_MAINTAINER "Groundwater model toolkit maintainers <toolkit@localhost>"
    CACHE STRING "Maintainer named in the .deb")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOOLKIT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are the shared libraries the programs are linked with (the C++ runtime, and
# cairo and GDAL where the build found them), found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
