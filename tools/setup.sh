# Shared steps of ./run, ./test and the helper scripts: install the Debian packages that are
# missing, then build. Sourced, not run.

# What building and running the window and the report needs (Node.js and npm, for the chart
# library of the report's page, come from install_node).
RUN_PACKAGES=(cmake make g++ pkg-config qt6-base-dev qt6-charts-dev qt6-svg-dev libgl-dev
              fonts-liberation2 fontconfig xdg-utils)
# What the tests need besides: GoogleTest and Google Benchmark, clang and its runtime libraries
# for the fuzz targets, strace for the test that proves that nothing is written, clang-format for
# the formatting check, the locales and time zones that the report is tried under, Chromium and
# Poppler's tools for the report's page, and a session bus with the accessibility bus and a virtual
# display for the window as a screen reader meets it.
TEST_PACKAGES=("${RUN_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev clang
               libclang-rt-14-dev strace clang-format locales tzdata dpkg-dev desktop-file-utils
               lintian chromium poppler-utils dbus at-spi2-core xvfb xauth)

# What the Windows build and its tests need: the cross compiler, Wine with its "MS Sans Serif",
# the Danish locale for Wine's regional settings, and a virtual display for the window tests.
WINDOWS_PACKAGES=(cmake make mingw-w64 wine64 wine fonts-wine locales)
WINDOWS_TEST_PACKAGES=("${WINDOWS_PACKAGES[@]}" googletest xvfb xauth unzip)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_missing PACKAGE...: apt-get installs only what dpkg does not already have.
install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    fi
}

# Node.js and npm, from Debian unless the machine has them already (as from NodeSource, whose
# nodejs package holds npm and cannot sit beside Debian's npm).
install_node() {
    command -v node >/dev/null && command -v npm >/dev/null && return
    install_missing nodejs npm
}

# Wine takes the user's regional settings from the Unix locale; the window runs under da_DK.
make_danish_locale() {
    make_locale da_DK
}

# make_locale NAME: the UTF-8 locale NAME (da_DK, sv_SE, ...), made when it is missing.
make_locale() {
    locale -a 2>/dev/null | grep -qx "$1.utf8" || as_root localedef -i "$1" -f UTF-8 "$1.UTF-8"
}

# build_windows DIR [CMAKE OPTIONS...]: cross-builds the Windows programs with mingw-w64.
build_windows() {
    local dir=$1
    shift
    build "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DSTRIVAN_WITH_BENCH=OFF "$@"
}

# build DIR [CMAKE OPTIONS...]: configures and builds the project into DIR.
build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j2
}

# The C++ files of the project, for clang-format.
source_files() {
    git ls-files '*.cpp' '*.h'
}
