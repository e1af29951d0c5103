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

# The desktop's development packages name the source packages and versions to build.
dev_packages=(zlib1g-dev libpng-dev libpugixml-dev)
wanted=()
for p in "${dev_packages[@]}"; do
  wanted+=("$(dpkg-query -W -f='${source:Package}=${source:Version}' "$p")")
done
stamp="$(printf '%s\n' "${wanted[@]}" "cflags ${cflags[*]}" "$(emcc --version | sed -n 1p)")"
if [ -f "$deps/stamp" ] && [ "$(cat "$deps/stamp")" = "$stamp" ]; then
  exit 0
fi
echo "web deps: building ${wanted[*]} to wasm"

# Debian's source index, from a list of its own so the machine's lists stay as they are.
source_versions() { apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p'; }
if [ -z "$(source_versions "${wanted[0]%%=*}")" ]; then
  list=/etc/apt/sources.list.d/velorine-web-src.sources
  if [ ! -f "$list" ]; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "web deps: Debian's source index is missing (run as root to add $list)" >&2
      exit 1
    fi
    # The same archives the machine installs from, as source entries.
    {
      echo "# Source packages for Velorine's web build (scripts/web_deps.sh)"
      for f in /etc/apt/sources.list.d/*.sources; do
        [ "$f" != "$list" ] && grep -q '^Types:.*\bdeb\b' "$f" || continue
        grep -q 'debian-archive-keyring' "$f" || continue
        sed -e 's/^Types:.*/Types: deb-src/' "$f"
        echo
      done
    } >"$list.new"
    # A machine with one-line lists only.
    if ! grep -q '^Types:' "$list.new"; then
      rm -f "$list.new"
      list="${list%.sources}.list"
      grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
        sed 's/^deb /deb-src /' >"$list.new"
    fi
    mv "$list.new" "$list"
  fi
  apt-get update -qq
fi

rm -rf "$src" "$deps"
mkdir -p "$src" "$deps/include" "$deps/lib"

# The archive keeps only the latest security update, and a mirror may not serve its pool: when
# the installed revision cannot be had, the newest one of the same upstream release that can
# stands in for it.
for w in "${wanted[@]}"; do
  name="${w%%=*}" version="${w#*=}"
  candidates=("$version")
  while read -r v; do
    [ "$v" != "$version" ] && candidates+=("$v")
  done < <(source_versions "$name" | grep -F "${version%-*}-" | sort -Vru)
  fetched=
  for v in "${candidates[@]}"; do
    if (cd "$src" && apt-get source -qq "$name=$v" >"apt-source-$name.log" 2>&1); then
      fetched="$v"
      break
    fi
  done
  if [ -z "$fetched" ]; then
    cat "$src/apt-source-$name.log" >&2
    echo "web deps: no source of $name ${version%-*} could be fetched" >&2
    exit 1
  fi
  [ "$fetched" = "$version" ] || echo "web deps: $name $version cannot be fetched; built $fetched"
done

# Compiles the C or C++ files given into one static library, a file per core at a time.
build_lib() {
  local lib="$1" compiler="$2" dir="$3"
  shift 3
  local objs=()
  for f in "$@"; do objs+=("$dir/${f%.*}.o"); done
  printf '%s\n' "$@" | xargs -P "$(nproc)" -I{} sh -c \
    'f="$1"; shift; "$@" -c "$f" -o "${f%.*}.o"' _ "$dir/{}" "$compiler" "${cflags[@]}" -I"$dir"
  emar rcs "$deps/lib/$lib" "${objs[@]}"
}

zlib_dir="$(echo "$src"/zlib-*/)"
# What zlib's own configure would settle for this target.
sed -i -e 's/^#ifdef HAVE_UNISTD_H.*/#if 1/' -e 's/^#ifdef HAVE_STDARG_H.*/#if 1/' "$zlib_dir/zconf.h"
build_lib libz.a emcc "$zlib_dir" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c \
  gzread.c gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
cp "$zlib_dir"/zlib.h "$zlib_dir"/zconf.h "$deps/include/"

png_dir="$(echo "$src"/libpng1.6-*/)"
cp "$png_dir/scripts/pnglibconf.h.prebuilt" "$png_dir/pnglibconf.h"
cflags+=(-I"$deps/include")
build_lib libpng16.a emcc "$png_dir" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c \
  pngrio.c pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
cp "$png_dir"/png.h "$png_dir"/pngconf.h "$png_dir"/pnglibconf.h "$deps/include/"

pugi_dir="$(echo "$src"/pugixml-*/)"
build_lib libpugixml.a em++ "$pugi_dir/src" pugixml.cpp
cp "$pugi_dir"/src/pugixml.hpp "$pugi_dir"/src/pugiconfig.hpp "$deps/include/"

printf '%s\n' "$stamp" >"$deps/stamp"
echo "web deps: done in $deps"
