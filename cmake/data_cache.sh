#!/bin/sh
# Runs one step of the generated data through a cache of its results kept outside the tree,
# as the compiler cache keeps objects: a fresh clone, or the other build tree, whose step
# would run the same tool on the same inputs takes the files an earlier run made instead of
# making them again.
#
#   data_cache.sh <build folder> <step> [--tool <program>]... [--input <file or folder>]...
#                 [--output <file or folder>]... -- <command> [<argument>...]
#
# The key is a checksum of everything the step's result depends on, byte for byte: each tool
# program and every shared library the loader gives it, each input (a folder: every file's
# name under it and its bytes), and the command's arguments with the build folder left out.
# Only the same tool on the same inputs finds an entry; anything else (one rebuilt object in
# the tool, another library version, an edited source) misses, runs the command and stores
# what it made. The outputs (under the build folder) are stored once the command has
# succeeded, in one archive a step, written aside and renamed into place, so a step running at
# the same time in another tree never reads half an entry.
#
# TV_DATA_CACHE_DIR names the cache's folder (default: tarnvale-data in XDG_CACHE_HOME or
# ~/.cache); TV_DATA_CACHE_DIR=off runs every step. TV_DATA_CACHE_MB bounds its size (default
# 4096): after a store the entries used longest ago go first.
root=$1
step=$2
shift 2

# Lists are kept one path a line, and split at line ends only.
nl='
'
tools=
inputs=
outputs=
while [ $# -gt 0 ]; do
  case "$1" in
    --tool) tools="$tools$nl$2"; shift 2 ;;
    --input) inputs="$inputs$nl$2"; shift 2 ;;
    --output) outputs="$outputs$nl$2"; shift 2 ;;
    --) shift; break ;;
    *) echo "data_cache.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
IFS=$nl

cache=${TV_DATA_CACHE_DIR:-${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/tarnvale-data}
if [ "$cache" = off ] || [ -z "$outputs" ] || ! mkdir -p "$cache" 2>/dev/null; then
  exec "$@"
fi

# Outputs are stored by their paths under the build folder.
rel_outputs=
for out in $outputs; do
  case "$out" in
    "$root"/*) rel_outputs="$rel_outputs$nl${out#"$root"/}" ;;
    *) echo "data_cache.sh: $out is not in the build folder" >&2; exec "$@" ;;
  esac
done

# A file: its bytes' checksum. A folder: every folder's, link's and file's name beneath it,
# and each file's bytes' checksum.
sum_path() {
  echo "input $1"
  if [ -d "$1" ]; then
    (
      cd "$1" || exit 1
      find . -type d | LC_ALL=C sort
      find . -type l -printf '%p -> %l\n' | LC_ALL=C sort
      find . -type f -print0 | LC_ALL=C sort -z | xargs -0r sha256sum
    )
  elif [ -f "$1" ]; then
    sha256sum < "$1"
  else
    echo "missing"
  fi
}
key=$(
  set -e
  echo "tarnvale data cache 1"
  echo "step $step"
  for arg in "$@"; do printf 'argument %s\n' "$arg"; done
  # Each tool, and the libraries it runs with as the loader finds them now.
  for tool in $tools; do
    echo "$tool"
    ldd "$tool" | awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// { print $1 }'
  done | xargs -d "$nl" -r sha256sum | sed "s|$root|<build>|g" | LC_ALL=C sort -u
  for input in $inputs; do sum_path "$input"; done
) || exec "$@"
# The build folder is left out (above before sorting, so that where the clone lies does not
# change the order): a clone elsewhere runs the same step.
key=$(printf '%s\n' "$key" | sed "s|$root|<build>|g" | sha256sum | cut -c1-40)
entry=$cache/$step-$key.tar

if [ -f "$entry" ]; then
  (cd "$root" && rm -rf $rel_outputs)
  # Extracted with the time of extraction, so the build sees them as just made.
  if tar -xmf "$entry" -C "$root" 2>/dev/null; then
    touch -c "$entry"
    echo "data_cache.sh: $step taken from the data cache"
    exit 0
  fi
  # An entry removed (or broken) under us: the outputs are made afresh.
  (cd "$root" && rm -rf $rel_outputs)
fi

"$@" || exit $?

tmp=$cache/.$step-$key.$$.tmp
if (cd "$root" && tar -cf "$tmp" $rel_outputs) 2>/dev/null; then
  mv -f "$tmp" "$entry"
else
  rm -f "$tmp"
fi
# Bounded: the entries used longest ago go first.
limit=$((${TV_DATA_CACHE_MB:-4096} * 1024))
used=$(du -sk "$cache" | cut -f1)
if [ "$used" -gt "$limit" ]; then
  for old in $(ls -tr "$cache"/*.tar 2>/dev/null); do
    [ "$used" -le "$limit" ] && break
    size=$(du -k "$old" | cut -f1)
    rm -f "$old"
    used=$((used - size))
  done
fi
exit 0
