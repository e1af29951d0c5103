#!/usr/bin/env bash
# Builds the Debian package: a release build installed under /usr, packed by CPack's DEB
# generator with its run-time dependencies found by dpkg-shlibdeps, then checked: lintian with
# no error, the desktop entry and the AppStream metadata valid, and no build folder's path in
# the packaged binary. Writes velorine_<version>-<revision>_<arch>.deb into DIR (default: the
# current folder) and prints its path last. -D arguments go to CMake's configure step.
#
#   bash scripts/package.sh [--out DIR] [CMAKE_ARGS...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$PWD"
cmake_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out="$2"; shift 2 ;;
    -D*) cmake_args+=("$1"); shift ;;
    *) echo "usage: bash scripts/package.sh [--out DIR] [-DVAR=VALUE...]" >&2; exit 2 ;;
  esac
done
mkdir -p "$out"
out="$(cd "$out" && pwd)"

bash "$root/scripts/bootstrap.sh" dpkg-dev file lintian appstream desktop-file-utils
cd "$root"
# Debian's hardening flags (stack protector, fortified functions, full RELRO and bind-now), as
# a Debian build would set them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake --preset package \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "${cmake_args[@]}" >/dev/null
cmake --build --preset package -j "$(nproc)"
build="$root/build-package"
rm -rf "$build/pkg"
cpack --config "$build/CPackConfig.cmake" -B "$build/pkg" >/dev/null
deb="$(ls "$build"/pkg/velorine_*.deb)"

echo "== checks"
desktop-file-validate packaging/velorine.desktop
appstreamcli validate --no-net --explain "$build"/*.metainfo.xml
# Errors fail; the warnings and notes are printed.
lintian --fail-on error --info "$deb"
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
for dir in "$root"; do
  if strings "$unpacked/usr/bin/velorine" | grep -F "$dir"; then
    echo "package: the binary names the build's folder $dir" >&2
    exit 1
  fi
done

cp "$deb" "$out/"
echo "package: $out/$(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
