#!/bin/sh
# Runs a command and passes when it ends with the given exit code and its output (standard
# output and error together) holds the given text.
#   expect_exit.sh <code> <text> <command> [arguments...]
want=$1 text=$2
shift 2
out=$("$@" 2>&1)
got=$?
printf '%s\n' "$out"
if [ "$got" -ne "$want" ]; then
    echo "expect_exit: exit code $got, wanted $want"
    exit 1
fi
case "$out" in
*"$text"*) exit 0 ;;
esac
echo "expect_exit: the output does not hold: $text"
exit 1
