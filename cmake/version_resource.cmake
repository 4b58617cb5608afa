# add_version_resource(target description): the version and icon resources of a Windows program,
# from the project's one version number and the program's icon.
enable_language(RC)
function(add_version_resource target description)
  set(NAME ${target})
  set(DESCRIPTION ${description})
  set(ICON ${PROJECT_SOURCE_DIR}/packaging/strivan.ico)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${PROJECT_BINARY_DIR}/resources/${target}.rc
                 @ONLY)
  target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/resources/${target}.rc)
endfunction()
