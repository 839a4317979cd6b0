#!/usr/bin/env bash
# Keeps the arrows one way: lib -> engine -> platform.
#  - nothing outside platform/ includes SDL, GL, GTK, FFmpeg or POSIX headers;
#  - the engine never includes game headers;
#  - the platform layer includes neither game nor engine headers.
set -u
root=${1:?usage: check_layout.sh <source-root>}
cd "$root" || exit 2
fail=0

os_headers='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^>"]*|GL/[^>"]*|EGL/[^>"]*|gtk/[^>"]*|glib[^>"]*|libav[a-z]*/[^>"]*|libsw[a-z]*/[^>"]*|unistd\.h|fcntl\.h|dirent\.h|pthread\.h|dlfcn\.h|sys/[^>"]*|netinet/[^>"]*|arpa/[^>"]*|poll\.h|pwd\.h|semaphore\.h)[>"]'

check() {  # <description> <grep pattern> <folders...>
  local what=$1 pattern=$2; shift 2
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' "$pattern" "$@" 2>/dev/null)
  if [ -n "$hits" ]; then
    echo "$what:"; echo "$hits"; fail=1
  fi
}

dirs=()
for d in lib engine config; do [ -d "$d" ] && dirs+=("$d"); done
[ ${#dirs[@]} -gt 0 ] && check "operating-system headers outside platform/" "$os_headers" "${dirs[@]}"
[ -d engine ] && check "engine code including game headers" '#[[:space:]]*include[[:space:]]*"lib/' engine
[ -d platform ] && check "platform code including game or engine headers" '#[[:space:]]*include[[:space:]]*"(lib|engine)/' platform

if [ $fail -eq 0 ]; then echo "layout: 1 passed, 0 failed"; else echo "layout: 0 passed, 1 failed"; fi
exit $fail
