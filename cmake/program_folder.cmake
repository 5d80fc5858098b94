# Lays out the program folder (dist/ in the build tree): the executable and the shipped files.
set(TAVO_DIST ${CMAKE_BINARY_DIR}/dist)
add_custom_target(program_folder ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_DIST}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:tavo> ${TAVO_DIST}/tavo
  DEPENDS tavo
  COMMENT "Laying out the program folder")

# The pictures of the splash, the login window and the program's icon, drawn at build time; the archiver
# script.
set(TAVO_PICTURES ${TAVO_DIST}/splash.jpg ${TAVO_DIST}/splash_frame.jpg ${TAVO_DIST}/splash_bar.jpg
    ${TAVO_DIST}/login_strip.jpg ${TAVO_DIST}/login_left.jpg ${TAVO_DIST}/program_icon.jpg)
add_custom_command(OUTPUT ${TAVO_PICTURES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_DIST}
  COMMAND make_pictures ${TAVO_DIST}
  DEPENDS make_pictures
  COMMENT "Drawing the start-up pictures")
# The command pictures, rasterised from the Breeze icon theme (LGPL-3; its licence is copied beside them):
# the main tool bar's at 32 pixels, the buttons' at 22, the information list's rows and the user tool bar's
# at 16. Each entry: file, theme icon, size.
set(TAVO_ICON_THEME /usr/share/icons/breeze)
set(TAVO_ICONS
    tool_rent_out actions/32/document-export 32      tool_rent_in actions/32/document-import 32
    tool_return actions/32/document-import 32        tool_give_back actions/32/document-export 32
    tool_settle apps/48/accessories-calculator 32    tool_return_status actions/32/view-list-details 32
    tool_statistics actions/32/office-chart-pie 32   tool_sales mimetypes/32/package-x-generic 32
    tool_exit actions/32/application-exit 32
    button_ok actions/22/dialog-ok 22                button_close actions/22/window-close 22
    button_date actions/22/go-next 22             button_edit actions/16/document-edit 16
    row_number mimetypes/16/x-office-document 16     row_customer actions/16/im-user 16
    row_address actions/16/go-home 16                row_phone devices/16/phone 16
    row_date mimetypes/16/x-office-calendar 16
    button_pick actions/22/dialog-ok 22           button_back actions/22/go-previous 22
    arrow_left actions/22/arrow-left 22           arrow_right actions/22/arrow-right 22
    users_add actions/16/list-add 16                 users_delete actions/16/list-remove 16
    users_password actions/16/lock 16                users_help actions/16/help-contents 16)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(TAVO_ICON_FILES)
while(TAVO_ICONS)
  list(POP_FRONT TAVO_ICONS icon_file icon_source icon_size)
  add_custom_command(OUTPUT ${TAVO_DIST}/${icon_file}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_DIST}
    COMMAND ${RSVG_CONVERT} -w ${icon_size} -h ${icon_size} -o ${TAVO_DIST}/${icon_file}.png
            ${TAVO_ICON_THEME}/${icon_source}.svg
    DEPENDS ${TAVO_ICON_THEME}/${icon_source}.svg
    COMMENT "Rasterising ${icon_file}.png")
  list(APPEND TAVO_ICON_FILES ${TAVO_DIST}/${icon_file}.png)
endwhile()
add_custom_command(OUTPUT ${TAVO_DIST}/licenses/breeze-icons.txt ${TAVO_DIST}/licenses/LGPL-3
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_DIST}/licenses
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/breeze-icon-theme/copyright ${TAVO_DIST}/licenses/breeze-icons.txt
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/common-licenses/LGPL-3 ${TAVO_DIST}/licenses/LGPL-3
  DEPENDS /usr/share/doc/breeze-icon-theme/copyright)

add_custom_command(OUTPUT ${TAVO_DIST}/com/compr
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_DIST}/com
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/com/compr ${TAVO_DIST}/com/compr
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/com/compr)
# The help pages, laid into help/.
file(GLOB TAVO_HELP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/help/*.html)
set(TAVO_HELP_PAGES "")
foreach(page IN LISTS TAVO_HELP_SOURCES)
  get_filename_component(name ${page} NAME)
  add_custom_command(OUTPUT ${TAVO_DIST}/help/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_DIST}/help
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${TAVO_DIST}/help/${name}
    DEPENDS ${page})
  list(APPEND TAVO_HELP_PAGES ${TAVO_DIST}/help/${name})
endforeach()

# The spoken digits com/0.wav ... com/9.wav, synthesised in Mandarin when missing.
find_program(ESPEAK_NG espeak-ng REQUIRED)
set(TAVO_DIGIT_WORDS 零 一 二 三 四 五 六 七 八 九)
set(TAVO_DIGIT_SOUNDS "")
foreach(digit RANGE 9)
  list(GET TAVO_DIGIT_WORDS ${digit} word)
  add_custom_command(OUTPUT ${TAVO_DIST}/com/${digit}.wav
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_DIST}/com
    COMMAND ${ESPEAK_NG} -v cmn -w ${TAVO_DIST}/com/${digit}.wav ${word}
    COMMENT "Speaking the digit ${digit}")
  list(APPEND TAVO_DIGIT_SOUNDS ${TAVO_DIST}/com/${digit}.wav)
endforeach()

add_custom_target(program_folder_files
  DEPENDS ${TAVO_PICTURES} ${TAVO_ICON_FILES} ${TAVO_DIST}/licenses/breeze-icons.txt ${TAVO_DIST}/com/compr
          ${TAVO_HELP_PAGES} ${TAVO_DIGIT_SOUNDS})
add_dependencies(program_folder program_folder_files)

# The shipped table files, made from the table definitions (existing files are kept), and the repair tool.
set(TAVO_TABLE_FILES tavo3.DB tavo.DB pric.db tavote.db tavo21.DB tavo21t.DB tavo2.DB tavo2t.DB tavo2tr.DB
    tavo21ro.DB tqx.db taget.db tavo4.DB tavo5.DB tavojr.DB org/tavo1.dt org/tavo3.dt org/tavo4.dt org/tavo5.dt
    org/tavo6.dt org/tavo7.dt org/tavo8.dt org/tavo9.dt help/helpm.weu)
list(TRANSFORM TAVO_TABLE_FILES PREPEND ${TAVO_DIST}/)
add_custom_command(OUTPUT ${TAVO_TABLE_FILES}
  COMMAND make_tables ${TAVO_DIST}
  DEPENDS make_tables
  COMMENT "Making the shipped table files")
add_custom_command(OUTPUT ${TAVO_DIST}/dtutil32
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_DIST}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:dtutil32> ${TAVO_DIST}/dtutil32
  DEPENDS dtutil32)
add_custom_target(program_folder_tables DEPENDS ${TAVO_TABLE_FILES} ${TAVO_DIST}/dtutil32)
add_dependencies(program_folder program_folder_tables)

# The installation settings (only the owner may read them): the initial password of users whose stored
# password is "*", two digits drawn once per build tree so that no installation shares a built-in value.
# Written once; a changed file is kept.
set(TAVO_INSTALL_DEFAULTS ${CMAKE_BINARY_DIR}/install.ini.default)
if(NOT EXISTS ${TAVO_INSTALL_DEFAULTS})
  string(RANDOM LENGTH 2 ALPHABET 0123456789 TAVO_INITIAL_PASSWORD)
  file(WRITE ${TAVO_INSTALL_DEFAULTS} "[users]\ninitialPassword=${TAVO_INITIAL_PASSWORD}\n")
  file(CHMOD ${TAVO_INSTALL_DEFAULTS} PERMISSIONS OWNER_READ OWNER_WRITE)
endif()
add_custom_command(OUTPUT ${TAVO_DIST}/install.ini
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_DIST}
  COMMAND ${CMAKE_COMMAND} -E copy ${TAVO_INSTALL_DEFAULTS} ${TAVO_DIST}/install.ini
  COMMENT "Writing the installation settings")
add_custom_target(program_folder_install DEPENDS ${TAVO_DIST}/install.ini)
add_dependencies(program_folder program_folder_install)
