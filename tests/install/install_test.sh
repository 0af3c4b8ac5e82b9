#!/usr/bin/env bash
# install_test.sh BUILD_DIR CMAKE: installs BUILD_DIR into a temporary prefix, checks what a desktop and a
# package manager read, and runs the installed game and validator from a folder of their own, with the
# player's folders in the temporary folder too.
set -euo pipefail
build="$1"
cmake="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/tw_install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "install"; }

app=org.trundleworks.Trundleworks
for f in bin/trundleworks bin/trundleworks-validate share/trundleworks/build.json \
         share/trundleworks/icons/trundleworks.png \
         "share/applications/$app.desktop" "share/metainfo/$app.metainfo.xml" \
         share/icons/hicolor/scalable/apps/trundleworks.svg share/icons/hicolor/48x48/apps/trundleworks.png \
         share/icons/hicolor/256x256/apps/trundleworks.png share/man/man6/trundleworks.6.gz \
         share/man/man1/trundleworks-validate.1.gz share/doc/trundleworks/LICENSE \
         share/doc/trundleworks/copyright; do
    [ -s "$prefix/$f" ] || fail "$f was not installed"
done

desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "the .desktop file"
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" > "$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "the metainfo"; }
grep -q "<release version=\"[0-9]" "$prefix/share/metainfo/$app.metainfo.xml" || fail "the metainfo's release version"

# Every option the game offers is in its man page.
zcat "$prefix/share/man/man6/trundleworks.6.gz" | sed 's/\\-/-/g' > "$work/man.txt"
options=$("$prefix/bin/trundleworks" --help | grep -o '^  --[a-z-]*')
[ -n "$options" ] || fail "no options in --help"
for o in $options; do grep -Eq -- "^\.BI? $o( |\$)" "$work/man.txt" || fail "the man page lacks $o"; done

# A player's session: nothing from the source or build tree, the player's folders in XDG places.
mkdir -p "$work/elsewhere" "$work/home"
run() {
    (cd "$work/elsewhere" &&
     env -u TW_CONTENT_DIR -u TW_VERBOSE HOME="$work/home" XDG_DATA_HOME="$work/data" \
         XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" "$@")
}
run "$prefix/bin/trundleworks" --headless --frames 600 --verbose > "$work/game.out" 2>&1 ||
    { cat "$work/game.out"; fail "the installed game"; }
log="$work/state/trundleworks/trundleworks.log"
[ -f "$log" ] || fail "no log in XDG_STATE_HOME"
grep -q "Content folder: $prefix/share/trundleworks" "$log" || { cat "$log"; fail "content not from the prefix"; }
[ -f "$work/data/trundleworks/saveFile.json" ] || fail "no save in XDG_DATA_HOME"

# Tools leave the player's log alone.
before=$(cksum < "$log")
run "$prefix/bin/trundleworks-validate" > "$work/validate.out" 2>&1 || { cat "$work/validate.out"; fail "the validator"; }
run "$prefix/bin/trundleworks" --replay "$prefix/share/trundleworks/replays/level1.json" > "$work/replay.out" 2>&1 ||
    { cat "$work/replay.out"; fail "the installed replay"; }
[ "$(cksum < "$log")" = "$before" ] || fail "a replay or the validator changed the player's log"
[ ! -e "$work/state/trundleworks/trundleworks-prev.log" ] || fail "a replay rotated the player's log"
echo "installed into $prefix, played, validated"
