# The Windows zip: strivan.exe, strivan-report.exe, README.txt (Danish and English,
# Windows-1252 with CR LF) and uPlot's licence, made by `cpack` in the Windows build folder.
install(TARGETS strivan strivan-report RUNTIME DESTINATION .)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${PROJECT_BINARY_DIR}/README.txt @ONLY
               NEWLINE_STYLE CRLF)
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
