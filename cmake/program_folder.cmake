# Lays out the program folder (dist/ in the build tree): the executable and the shipped files.
set(TAVO_DIST ${CMAKE_BINARY_DIR}/dist)
add_custom_target(program_folder ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_DIST}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:tavo> ${TAVO_DIST}/tavo
  DEPENDS tavo
  COMMENT "Laying out the program folder")

# The splash pictures, drawn at build time; the archiver script; the folders for template tables and help.
set(TAVO_PICTURES ${TAVO_DIST}/splash.jpg ${TAVO_DIST}/splash_frame.jpg ${TAVO_DIST}/splash_bar.jpg)
add_custom_command(OUTPUT ${TAVO_PICTURES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_DIST}
  COMMAND make_pictures ${TAVO_DIST}
  DEPENDS make_pictures
  COMMENT "Drawing the splash pictures")
add_custom_command(OUTPUT ${TAVO_DIST}/com/compr
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_DIST}/com
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/com/compr ${TAVO_DIST}/com/compr
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/com/compr)
add_custom_target(program_folder_files
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_DIST}/org ${TAVO_DIST}/help
  DEPENDS ${TAVO_PICTURES} ${TAVO_DIST}/com/compr)
add_dependencies(program_folder program_folder_files)
