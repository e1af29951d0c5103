#!/usr/bin/env bash
# Builds zlib, libpng and pugixml to WebAssembly from Debian's source packages of the very
# versions the desktop build links, into build-web/deps/{include,lib}. Sources are fetched and
# unpacked under build-web/deps-src; a stamp of the versions skips all of it the next time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${WEB_BUILD_DIR:-$root/build-web}"
deps="$out/deps"
src="$out/deps-src"
cflags=(-O2)

# shellcheck source=debian_sources.sh
. "$root/scripts/debian_sources.sh"

# The desktop's development packages name the source packages and versions to build.
dev_packages=(zlib1g-dev libpng-dev libpugixml-dev)
stamp="$(debian_source_stamp "${dev_packages[@]}"; echo "cflags ${cflags[*]}"; emcc --version | sed -n 1p)"
if [ -f "$deps/stamp" ] && [ "$(cat "$deps/stamp")" = "$stamp" ]; then
  exit 0
fi
echo "web deps: building $(debian_source_stamp "${dev_packages[@]}" | tr '\n' ' ')to wasm"
rm -rf "$src" "$deps"
mkdir -p "$deps/include" "$deps/lib"
fetch_debian_sources "$src" "${dev_packages[@]}" 2>&1 | sed 's/^/web deps: /'

build_lib() { build_static_lib "$deps/lib/$1" "$2" emar "${@:3}"; }

zlib_dir="$(echo "$src"/zlib-*/)"
# What zlib's own configure would settle for this target.
sed -i -e 's/^#ifdef HAVE_UNISTD_H.*/#if 1/' -e 's/^#ifdef HAVE_STDARG_H.*/#if 1/' "$zlib_dir/zconf.h"
build_lib libz.a emcc "$zlib_dir" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c \
  gzread.c gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
cp "$zlib_dir"/zlib.h "$zlib_dir"/zconf.h "$deps/include/"

png_dir="$(echo "$src"/libpng1.6-*/)"
prepare_libpng "$png_dir"
cflags+=(-I"$deps/include")
build_lib libpng16.a emcc "$png_dir" "${libpng_sources[@]}"
cp "$png_dir"/png.h "$png_dir"/pngconf.h "$png_dir"/pnglibconf.h "$deps/include/"

pugi_dir="$(echo "$src"/pugixml-*/)"
build_lib libpugixml.a em++ "$pugi_dir/src" pugixml.cpp
cp "$pugi_dir"/src/pugixml.hpp "$pugi_dir"/src/pugiconfig.hpp "$deps/include/"

printf '%s\n' "$stamp" >"$deps/stamp"
echo "web deps: done in $deps"
