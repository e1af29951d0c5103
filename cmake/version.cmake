# Writes OUT, a header with the version line's commit, at every build: the commit changes without
# CMake running again. The file is rewritten only when the commit changed, so nothing else
# rebuilds. Outside a git checkout (a release tarball) COMMIT, when given, names it; otherwise
# the line has no commit.
#   cmake -DSOURCE=DIR -DOUT=FILE [-DCOMMIT=abc1234] -P version.cmake
if(NOT COMMIT)
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} rev-parse --short=7 HEAD
                    OUTPUT_VARIABLE COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
      set(COMMIT "")
    endif()
  endif()
endif()
set(text "#pragma once\n#define VELORINE_COMMIT \"${COMMIT}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
