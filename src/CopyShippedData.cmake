# Copies the shipped data folder beside the program as "Data", when the build
# finds a shipped file changed or a copy missing: every file, but Service.ini
# only while the program has none. That one is the settings of whoever runs
# the program (the ports and account the stand-in writes, the help addresses
# the user sets), which a build must not take back.
#   cmake -DSOURCE=<data folder> -DDESTINATION=<Data folder> -P CopyShippedData.cmake
file(GLOB_RECURSE shipped_files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(name IN LISTS shipped_files)
  if(name STREQUAL "Service.ini" AND EXISTS ${DESTINATION}/${name})
    continue()
  endif()
  get_filename_component(folder ${DESTINATION}/${name} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  # Copied even when alike, so that the copy is newer than what it came from.
  file(COPY_FILE ${SOURCE}/${name} ${DESTINATION}/${name})
endforeach()
