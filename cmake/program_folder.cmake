# Lays out the program folder (dist/ in the build tree): the executable and the shipped files.
set(TAVO_DIST ${CMAKE_BINARY_DIR}/dist)
add_custom_target(program_folder ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_DIST}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:tavo> ${TAVO_DIST}/tavo
  DEPENDS tavo
  COMMENT "Laying out the program folder")
