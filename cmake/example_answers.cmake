# The answers of the example study's steps as files, for examples/run_example.bat:
#   cmake -DSOURCE_DIR=... -DANSWERS_DIR=... -P cmake/example_answers.cmake   (or include()d)
# Each `printf 'ANSWERS' | ... "$BIN/PROGRAM"` of examples/run_NN_NAME.sh becomes
# ANSWERS_DIR/answers_NN_PROGRAM.txt (the second run of a program in one step
# answers_NN_PROGRAM_2.txt), its lines ended by LF as printf writes them. The answer files that
# run_example.bat reads must be exactly the ones made here, so that the batch file keeps the
# steps' answers.
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_DIR)
  set(SOURCE_DIR ${PROJECT_SOURCE_DIR})
endif()

file(REMOVE_RECURSE ${ANSWERS_DIR})
file(MAKE_DIRECTORY ${ANSWERS_DIR})
file(GLOB step_scripts ${SOURCE_DIR}/examples/run_[0-9][0-9]_*.sh)
set(made "")
foreach(script IN LISTS step_scripts)
  get_filename_component(step ${script} NAME_WE)
  string(REGEX REPLACE "^run_([0-9][0-9])_.*" "\\1" number ${step})
  file(READ ${script} text)
  string(REGEX MATCHALL "printf '[^']*' *\\|[ \\\n]*\"\\$BIN/[a-z]+\"" runs "${text}")
  foreach(run IN LISTS runs)
    string(REGEX REPLACE "^printf '([^']*)'.*" "\\1" answers "${run}")
    string(REGEX REPLACE ".*\"\\$BIN/([a-z]+)\"$" "\\1" program "${run}")
    string(REPLACE "\\n" "\n" answers "${answers}")
    set(name answers_${number}_${program})
    if(name IN_LIST made)
      set(name ${name}_2)
    endif()
    list(APPEND made ${name})
    file(WRITE ${ANSWERS_DIR}/${name}.txt "${answers}")
  endforeach()
endforeach()

file(STRINGS ${SOURCE_DIR}/examples/run_example.bat batch_lines)
set(read "")
foreach(line IN LISTS batch_lines)
  if(line MATCHES "(answers_[0-9][0-9]_[a-z0-9_]+)\\.txt")
    list(APPEND read ${CMAKE_MATCH_1})
  endif()
endforeach()
list(SORT made)
list(SORT read)
list(REMOVE_DUPLICATES read)
if(NOT made STREQUAL read)
  message(FATAL_ERROR "examples/run_example.bat reads the answers ${read}, but the steps "
                      "examples/run_NN_*.sh pipe in ${made}")
endif()
