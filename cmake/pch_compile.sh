#!/bin/sh
# Compiles the test code's precompiled header outside the compiler cache, then writes beside
# it (<header>.gch.sum or .pch.sum) a checksum of what went into it: the compiler, its
# arguments with the source folder left out, and the text of every header it read. The cache
# hashes that file instead of the precompiled header, whose bytes name this clone's folders,
# so a fresh clone in another folder still finds the test code it compiled before.
#   pch_compile.sh <source folder> <compiler to run> <CMake's compiler> <arguments...>
root=$1
compiler=$2
shift 3

out=
deps=
prev=
for arg in "$@"; do
  case "$prev" in
    -o) out=$arg ;;
    -MF) deps=$arg ;;
  esac
  prev=$arg
done
case "$out" in
  *.gch | *.pch) ;;
  *) exec "$compiler" "$@" ;;
esac
# clang, asked to include a header beside which a precompiled one already lies, reads that one
# first: a header made again must not start from the one it replaces.
rm -f "$out" "$out.sum"
"$compiler" "$@" || exit $?

sum=$out.sum
{
  "$compiler" --version
  for arg in "$@"; do printf '%s\n' "$arg"; done | sed "s|$root||g"
  if [ -n "$deps" ] && [ -f "$deps" ]; then
    # The dependency file lists the target, then every header read: hash each one's text.
    # Sorted once the folder is left out: where the clone lies must not change the order (a
    # clone under /tmp sorts its own headers before the system's, one under /work after).
    sed -e 's/\\$//' -e 's/^[^:]*://' "$deps" | tr ' ' '\n' | sed '/^$/d' | sort -u |
      xargs md5sum | sed "s|$root||g" | LC_ALL=C sort
  else
    echo "no dependency file"
    date +%s%N
  fi
} | md5sum >"$sum.tmp" && mv "$sum.tmp" "$sum"
