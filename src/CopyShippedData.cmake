# Copies the shipped data folder beside the program as "Data", when the build
# finds a shipped file changed or a copy missing: every file, but Service.ini
# only while the program has none. That one is the settings of whoever runs
# the program (the ports and account the stand-in writes, the help addresses
# the user sets), which a build must not take back, even where it cannot read
# them (a test of whether it is there would say no): the copy is written
# under a name of its own and takes the settings' name only where no file
# holds it.
#   cmake -DSOURCE=<data folder> -DDESTINATION=<Data folder> -P CopyShippedData.cmake
file(GLOB_RECURSE shipped_files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(name IN LISTS shipped_files)
  get_filename_component(folder ${DESTINATION}/${name} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  if(name STREQUAL "Service.ini")
    string(RANDOM LENGTH 12 suffix)
    set(unnamed ${DESTINATION}/.${name}.${suffix})
    file(COPY_FILE ${SOURCE}/${name} ${unnamed})
    file(RENAME ${unnamed} ${DESTINATION}/${name} RESULT renamed NO_REPLACE)
    # Renamed or not, the name of its own goes: CMake names the file by a
    # second link and keeps the first.
    file(REMOVE ${unnamed})
    if(NOT renamed STREQUAL "0" AND NOT renamed STREQUAL "NO_REPLACE")
      message(FATAL_ERROR "${unnamed} could not be named ${DESTINATION}/${name}: ${renamed}")
    endif()
    continue()
  endif()
  # Copied even when alike, so that the copy is newer than what it came from.
  file(COPY_FILE ${SOURCE}/${name} ${DESTINATION}/${name})
endforeach()
