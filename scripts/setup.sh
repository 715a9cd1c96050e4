#!/usr/bin/env bash
# Makes a Debian 12 machine ready to build and test Velkarn: toolchains, Wine, Xvfb,
# fonts, the JSON library (header-only, used by both builds), Python 3 (the demo's package
# builder and package service), openssl (signing the demo's manifest, the HTTPS test's
# certificate), MariaDB (the demo packages' database template and the test that reads a
# deployed zone database; no system service is started, the tests run their own server)
# and the MinGW build of minizip from Debian's source package.
# Idempotent: a second run only checks and returns within seconds.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/build/deps"

packages=(
  cmake make g++ clang libclang-rt-14-dev googletest
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
  wine wine64 fonts-wine fonts-wqy-microhei locales
  unzip curl  # baselines of the package benchmarks (bench/package_bench.sh)
  zip  # baseline of the patch benchmark (bench/patch_bench.sh)
  xvfb xauth imagemagick dpkg-dev xz-utils
  nlohmann-json3-dev python3 openssl mariadb-server
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Packages with a service (MariaDB) must not start it: a policy that refuses every start,
  # only for this install when the machine has none of its own.
  policy=/usr/sbin/policy-rc.d own_policy=""
  if [[ ! -e $policy ]]; then
    printf '#!/bin/sh\nexit 101\n' >"$policy"
    chmod +x "$policy"
    own_policy=1
    trap 'rm -f "$policy"' EXIT
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  if [[ -n $own_policy ]]; then
    rm -f "$policy"
    trap - EXIT
  fi
fi

# The Chinese locale gives Wine the ANSI code page 936 for the GBK pass of the tests.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf8$'; then
  localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi

# minizip for the Windows target: Debian ships it for MinGW only as source, with its
# security patches applied by dpkg-source. A private apt configuration holds the deb-src
# entries so the machine's own sources stay untouched.
minizip_lib="$deps/mingw/lib/libminizip.a"
if [[ ! -f "$minizip_lib" ]]; then
  apt_dir="$deps/apt"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps/src"
  for f in /etc/apt/sources.list.d/*.sources; do
    grep -q '^Types: *deb$' "$f" || continue
    sed 's/^Types: *deb$/Types: deb-src/' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
  done
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$apt_dir/sources.list.d/main-src.list"
  fi
  apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
            -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
            -o "APT::Sandbox::User=root")
  apt-get "${apt_opts[@]}" update -qq
  rm -rf "$deps/src/minizip"*
  (cd "$deps/src" && apt-get "${apt_opts[@]}" source -qq minizip >/dev/null)
  src=$(find "$deps/src" -maxdepth 1 -type d -name 'minizip-*' | head -n 1)
  obj="$deps/src/minizip-obj"
  mkdir -p "$obj" "$deps/mingw/lib" "$deps/mingw/include/minizip"
  for c in ioapi unzip zip iowin32; do
    x86_64-w64-mingw32-gcc-posix -O2 -w -c "$src/$c.c" -o "$obj/$c.o"
  done
  x86_64-w64-mingw32-ar rcs "$minizip_lib" "$obj"/*.o
  cp "$src"/{ioapi,unzip,zip,iowin32,crypt}.h "$deps/mingw/include/minizip/"
  echo "setup: built $(basename "$src") for MinGW"
fi
