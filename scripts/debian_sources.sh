# Sourced by the scripts that build libraries from Debian's source packages of the versions this
# machine's development packages are (web_deps.sh for the browser, fuzz.sh for the fuzzers).

# The sources of the packages that build the given development packages, at the installed
# versions, unpacked into DIR. Debian's source index comes from a list of its own, so the
# machine's lists stay as they are.
fetch_debian_sources() {
  local src="$1"
  shift
  local wanted=() p
  for p in "$@"; do
    wanted+=("$(dpkg-query -W -f='${source:Package}=${source:Version}' "$p")")
  done
  if [ -z "$(debian_source_versions "${wanted[0]%%=*}")" ]; then
    local list=/etc/apt/sources.list.d/velorine-web-src.sources
    if [ ! -f "$list" ]; then
      if [ "$(id -u)" -ne 0 ]; then
        echo "Debian's source index is missing (run as root to add $list)" >&2
        return 1
      fi
      # The same archives the machine installs from, as source entries.
      {
        echo "# Source packages for Velorine's own builds of libraries (scripts/debian_sources.sh)"
        local f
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

  mkdir -p "$src"
  # The archive keeps only the latest security update, and a mirror may not serve its pool: when
  # the installed revision cannot be had, the newest one of the same upstream release that can
  # stands in for it.
  local w name version v fetched
  for w in "${wanted[@]}"; do
    name="${w%%=*}" version="${w#*=}"
    local candidates=("$version")
    while read -r v; do
      [ "$v" != "$version" ] && candidates+=("$v")
    done < <(debian_source_versions "$name" | grep -F "${version%-*}-" | sort -Vru)
    fetched=
    for v in "${candidates[@]}"; do
      if (cd "$src" && apt-get source -qq "$name=$v" >"apt-source-$name.log" 2>&1); then
        fetched="$v"
        break
      fi
    done
    if [ -z "$fetched" ]; then
      cat "$src/apt-source-$name.log" >&2
      echo "no source of $name ${version%-*} could be fetched" >&2
      return 1
    fi
    [ "$fetched" = "$version" ] || echo "$name $version cannot be fetched; built $fetched"
  done
}

debian_source_versions() { apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p'; }

# "NAME=VERSION" of the source package behind each development package: what a build stamps.
debian_source_stamp() {
  local p
  for p in "$@"; do dpkg-query -W -f='${source:Package}=${source:Version}\n' "$p"; done
}

# Compiles the C or C++ files given (relative to DIR) into the static library LIB, a file per
# core at a time, with the caller's `cflags`.
build_static_lib() {
  local lib="$1" compiler="$2" archiver="$3" dir="$4"
  shift 4
  local objs=() f
  for f in "$@"; do objs+=("$dir/${f%.*}.o"); done
  printf '%s\n' "$@" | xargs -P "$(nproc)" -I{} sh -c \
    'f="$1"; shift; "$@" -c "$f" -o "${f%.*}.o"' _ "$dir/{}" "$compiler" "${cflags[@]}" -I"$dir"
  rm -f "$lib"
  "$archiver" rcs "$lib" "${objs[@]}"
}

# libpng's library sources, and its configuration header as the release ships it.
libpng_sources=(png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c
  pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c)
prepare_libpng() { cp "$1/scripts/pnglibconf.h.prebuilt" "$1/pnglibconf.h"; }
