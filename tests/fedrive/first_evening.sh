#!/bin/sh
# The first evening's walk and what follows it, each in the documents folder of its own test
# (XDG_DOCUMENTS_DIR, set by the test):
#   first_evening.sh <fedrive> <scripts folder> walk
#       starts with no profile, runs first_evening.fed and checks the folders and files the
#       profile and the save made;
#   first_evening.sh <fedrive> <scripts folder> load|bad-save|bad-profile|bad-roster <walk's documents>
#       copies what the walk left, damages it for the bad-* cases (cut short, or bytes
#       overwritten), and runs the script that starts the game again on it.
set -u
fedrive=$1 scripts=$2 mode=$3
docs=${XDG_DOCUMENTS_DIR:?the test sets XDG_DOCUMENTS_DIR}
user="$docs/Quillary/Tarnvale/user-tester"

fail() {
    echo "first_evening: $*"
    exit 1
}

run() {
    "$fedrive" --quiet "$scripts/$1" || fail "$1 did not pass"
}

# <file> <bytes>: the file cut to that size.
cut_file() {
    head -c "$2" "$1" >"$1.part" && mv "$1.part" "$1" || fail "cannot cut $1"
}

# <file> <offset>: 4096 bytes of 0xff written over the file from the offset.
overwrite() {
    head -c 4096 /dev/zero | tr '\000' '\377' | dd of="$1" bs=4096 seek="$2" oflag=seek_bytes conv=notrunc 2>/dev/null ||
        fail "cannot overwrite $1"
}

rm -rf "$docs/Quillary"
if [ "$mode" = walk ]; then
    run first_evening.fed
    [ -d "$user" ] || fail "no folder $user"
    for f in user-tester roster.pak user01.sav; do
        [ -s "$user/$f" ] || fail "the profile's folder has no $f"
    done
    echo "first_evening: the profile's folder holds its record, its roster and slot 1"
    exit 0
fi

walk=${4:?the documents folder the walk left}
fresh() {
    rm -rf "$docs/Quillary"
    cp -R "$walk/Quillary" "$docs/" || fail "the walk left no documents (run fedrive_first_evening first)"
}
case "$mode" in
load)
    fresh
    run first_evening_load.fed
    ;;
bad-save)
    fresh
    cut_file "$user/user01.sav" 500000
    run first_evening_bad_save.fed
    fresh
    overwrite "$user/user01.sav" 400000
    run first_evening_bad_save.fed
    ;;
bad-profile)
    fresh
    cut_file "$user/user-tester" 6000
    run first_evening_bad_profile.fed
    ;;
bad-roster)
    fresh
    cut_file "$user/roster.pak" 300000
    run first_evening_bad_roster.fed
    ;;
*)
    fail "no mode $mode"
    ;;
esac
echo "first_evening: $mode passed"
