#!/bin/bash
# Configures and builds one target: tools/build.sh i686|x86_64
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
arch="${1:-i686}"
build_root="${VB_BUILD_ROOT:-$root/build}"
cmake -S "$root" -B "$build_root/$arch" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_root/$arch" -j "$(nproc)"
