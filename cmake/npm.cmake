# strivan_npm_ci(SOURCE_DIR dir DESTINATION dir COMMENT text)
#
# The npm packages that SOURCE_DIR's package.json and package-lock.json pin, installed at build
# time by `npm ci` into DESTINATION/node_modules from copies of those two files in DESTINATION.
# DESTINATION/npm.stamp stands for the installed packages: a rule or target that needs them
# depends on it, and it is made again when either file changes.
function(strivan_npm_ci)
  cmake_parse_arguments(PARSE_ARGV 0 NPM "" "SOURCE_DIR;DESTINATION;COMMENT" "")
  find_program(NPM_EXECUTABLE npm REQUIRED)
  file(MAKE_DIRECTORY ${NPM_DESTINATION})
  add_custom_command(
    OUTPUT ${NPM_DESTINATION}/npm.stamp
    COMMAND ${CMAKE_COMMAND} -E copy ${NPM_SOURCE_DIR}/package.json
            ${NPM_SOURCE_DIR}/package-lock.json ${NPM_DESTINATION}
    COMMAND ${NPM_EXECUTABLE} ci --no-audit --no-fund --loglevel=error
    COMMAND ${CMAKE_COMMAND} -E touch ${NPM_DESTINATION}/npm.stamp
    WORKING_DIRECTORY ${NPM_DESTINATION}
    DEPENDS ${NPM_SOURCE_DIR}/package.json ${NPM_SOURCE_DIR}/package-lock.json
    COMMENT "${NPM_COMMENT}")
endfunction()
