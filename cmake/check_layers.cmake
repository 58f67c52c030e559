# cmake -DSOURCE_DIR=DIR -P check_layers.cmake
# Checks that the libraries' includes go down the layers only:
#   system < textio < formats < cli < flowinput < the program libraries < apps
# A program library includes no other program library, and no library source (anything but
# *_test.cpp) includes a test header: testsupport/ or gtest.
set(layers system textio formats cli flowinput)
set(programs budobs contour gridbuild arraytools obstools postobs plotview plotexport)

function(rank_of folder out)
  list(FIND layers ${folder} index)
  if(index GREATER_EQUAL 0)
    set(${out} ${index} PARENT_SCOPE)
    return()
  endif()
  list(FIND programs ${folder} index)
  if(index GREATER_EQUAL 0)
    set(${out} 10 PARENT_SCOPE)
    return()
  endif()
  set(${out} 20 PARENT_SCOPE) # apps, testsupport, bench, fuzz
endfunction()

set(faults "")
foreach(folder ${layers} ${programs})
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.hpp)
  rank_of(${folder} own_rank)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME)
    file(STRINGS ${source} includes REGEX "^#include [\"<]")
    foreach(line ${includes})
      if(line MATCHES "^#include \"([a-z_0-9]+)/")
        set(used ${CMAKE_MATCH_1})
        rank_of(${used} used_rank)
        if(NOT name MATCHES "_test\\.cpp$" AND used STREQUAL "testsupport")
          list(APPEND faults "${folder}/${name}: a library source includes ${used}/")
        elseif(used_rank GREATER own_rank OR
               (own_rank EQUAL 10 AND used_rank EQUAL 10 AND NOT used STREQUAL folder))
          if(NOT (name MATCHES "_test\\.cpp$" AND used STREQUAL "testsupport"))
            list(APPEND faults "${folder}/${name}: ${folder}/ may not include ${used}/")
          endif()
        endif()
      elseif(line MATCHES "^#include <gtest/" AND NOT name MATCHES "_test\\.cpp$")
        list(APPEND faults "${folder}/${name}: a library source includes gtest")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "includes against the layers:\n${text}")
endif()
