# The Windows zip: strivan.exe, strivan-report.exe, README.txt (Danish and English,
# Windows-1252 with CR LF) and uPlot's licence, made by `cpack` in the Windows build folder.
install(TARGETS strivan strivan-report RUNTIME DESTINATION .)
# Its English part quotes --help as the Windows build gives it, from the same table of lines: no
# chart pictures, no zones by name.
file(READ ${PROJECT_SOURCE_DIR}/report/program/usage.txt REPORT_HELP)
string(REGEX REPLACE "\\[(chart|zones)\\][^\n]*\n" "" REPORT_HELP "${REPORT_HELP}")
string(REGEX REPLACE "\\[no-(chart|zones)\\]" "" REPORT_HELP "${REPORT_HELP}")
# NEWLINE_STYLE converts the template's line ends only, not the text put into it.
string(REPLACE "\n" "\r\n" REPORT_HELP "${REPORT_HELP}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${PROJECT_BINARY_DIR}/README.txt @ONLY
               NEWLINE_STYLE CRLF)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/report/program/usage.txt)
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
# The licence of uPlot, which strivan-report.exe embeds in its page.
install(FILES ${PROJECT_BINARY_DIR}/report/page/node_modules/uplot/LICENSE DESTINATION .
        RENAME LICENSE-uPlot.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME strivan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME strivan-${PROJECT_VERSION}-windows)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
