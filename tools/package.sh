#!/usr/bin/env bash
# Installs what is missing, builds, and makes a package:
#   tools/package.sh deb       build/strivan_<version>_amd64.deb
#   tools/package.sh windows   build-windows/strivan-<version>-windows.zip
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

case "${1:-}" in
    deb)
        install_missing "${RUN_PACKAGES[@]}" dpkg-dev
        install_node
        build build -DSTRIVAN_WITH_TESTS=OFF -DSTRIVAN_WITH_BENCH=OFF
        (cd build && cpack)
        ;;
    windows)
        install_missing "${WINDOWS_PACKAGES[@]}"
        install_node
        build_windows build-windows -DSTRIVAN_WITH_TESTS=OFF
        (cd build-windows && cpack)
        ;;
    *)
        echo "usage: tools/package.sh deb|windows" >&2
        exit 2
        ;;
esac
