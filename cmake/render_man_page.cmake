# A manual page as plain text, for systems without man:
#   cmake -DGROFF=groff -DPAGE=docs/man/NAME.1 -DTEXT=NAME.txt -P cmake/render_man_page.cmake
# ASCII without overstriking (grotty -c -b -u), so that any editor shows it as it is.
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbu ${PAGE} OUTPUT_FILE ${TEXT}
                RESULT_VARIABLE status ERROR_VARIABLE said)
if(NOT status EQUAL 0 OR NOT said STREQUAL "")
  file(REMOVE ${TEXT})
  message(FATAL_ERROR "${GROFF} -man -Tascii ${PAGE} (status ${status}): ${said}")
endif()
