# Shared steps of ./run and ./test: install the Debian packages that are missing, then build.
# Sourced, not run.

# The packages the build, the tests and the demo need: clang and its runtime libraries for the
# fuzz targets, strace for the test that proves that nothing is written, time for measuring by hand.
STRIVAN_PACKAGES=(cmake make g++ pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev
                  libbenchmark-dev fonts-liberation2 fontconfig clang libclang-rt-14-dev strace
                  time)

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

# build DIR [CMAKE OPTIONS...]: configures and builds the project into DIR.
build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j2
}
