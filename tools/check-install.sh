#!/usr/bin/env bash
# Checks Dashwren as an installed and as a portable program, from a build folder in
# which the program is built:
#   - the desktop entry and the AppStream metainfo validate;
#   - installed into a temporary DESTDIR and started from an unrelated folder by a
#     user who cannot write to the install, it finds a county list, an effect and
#     its practice texts, keeps morse.cfg in the user's configuration folder (read
#     back at the next start) and leaves the install untouched;
#   - a portable copy (program and data in one folder) keeps morse.cfg beside the
#     program; a read-only one with a writable morse.cfg saves it in place, and one
#     whose morse.cfg is read-only too saves to the configuration folder;
#   - every Qt plugin the program loads at run time comes from a package that the
#     .deb's Depends names (tools/check-plugin-packages.sh).
# The program's --self-check does the work inside the program. Run as root, the
# program is started as "nobody"; otherwise the install is made read-only
# (DW_NO_NOBODY=1 takes that way as root too, to try it).
# Usage: tools/check-install.sh BUILD_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_FOLDER}" && pwd)
app_id=org.dashwren.Dashwren
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

fail() { echo "check-install: $*" >&2; exit 1; }

desktop-file-validate "$here/dist/$app_id.desktop"
appstreamcli validate --no-net "$here/dist/$app_id.metainfo.xml"

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
root="$work/install"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
for f in usr/bin/dashwren usr/share/applications/$app_id.desktop \
         usr/share/metainfo/$app_id.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$app_id.svg \
         usr/share/icons/hicolor/48x48/apps/$app_id.png \
         usr/share/dashwren/txcounty2.txt usr/share/dashwren/Static.wav \
         usr/share/doc/dashwren/README.md usr/share/doc/dashwren/LICENSE; do
  [ -e "$root/$f" ] || fail "$f is not installed"
done

# The user who runs the program: "nobody" when we are root (root writes anywhere);
# where root may not change its identity, root without the capabilities that let it
# write anywhere. Either way nothing of the install may be written.
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
if [ "$(id -u)" -eq 0 ] && "${as_nobody[@]}" true 2>/dev/null && [ -z "${DW_NO_NOBODY:-}" ]; then
  as_user=("${as_nobody[@]}")
  give() { chown -R nobody:nogroup "$@"; }
else
  as_user=()
  [ "$(id -u)" -eq 0 ] && as_user=(setpriv --bounding-set=-all --inh-caps=-all)
  give() { :; }
  chmod -R a-w "$root"
fi
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere" "$work/home"
give "$work/home"

# Runs the program's self-check from the unrelated folder; $1 is the program,
# $2 the configuration folder.
self_check() {
  (cd "$elsewhere" && env HOME="$work/home" XDG_CONFIG_HOME="$2" XDG_RUNTIME_DIR= \
     "${as_user[@]}" "$1" --self-check 2>/dev/null) || fail "self-check of $1 failed"
}
snapshot() {
  (cd "$1" && find . -printf '%p %m %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort)
}

echo "== installed program"
config="$work/config"
mkdir -p "$config"
give "$config"
before=$(snapshot "$root")
self_check "$root/usr/bin/dashwren" "$config"
[ "$(cat "$config/dashwren/morse.cfg")" = $'\r\n20\r\n700\r' ] ||
  fail "the first start did not save the defaults to the configuration folder"
# The next start reads the file from there: the settings survive.
printf 'K1ABC\r\n25\r\n650\r\n' >"$config/dashwren/morse.cfg"
self_check "$root/usr/bin/dashwren" "$config"
[ "$(cat "$config/dashwren/morse.cfg")" = $'K1ABC\r\n25\r\n650\r' ] ||
  fail "the settings did not survive a restart"
[ "$before" = "$(snapshot "$root")" ] || fail "the install folder was changed"
[ -z "$(ls -A "$elsewhere")" ] || fail "files were left in the working folder"

# A portable copy: the program and its data in one folder, as the build tree has them.
portable() {
  rm -rf "$work/portable"
  mkdir -p "$work/portable"
  cp -r "$root/usr/bin/dashwren" "$root/usr/share/dashwren/." "$work/portable/"
  chmod -R u+w "$work/portable"
}
echo "== portable copy, writable"
portable
give "$work/portable"
rm -rf "$config"/*
self_check "$work/portable/dashwren" "$config"
[ -f "$work/portable/morse.cfg" ] || fail "morse.cfg was not kept beside the portable program"
[ -z "$(ls -A "$config")" ] || fail "a portable copy wrote to the configuration folder"

echo "== portable copy, read-only, with a writable morse.cfg"
portable
printf 'K2XYZ\r\n30\r\n650\r\nEXTRA\r\n' >"$work/portable/morse.cfg"
give "$work/portable"
chmod a-w "$work/portable"
self_check "$work/portable/dashwren" "$config"
chmod u+w "$work/portable"
# The save wrote the three lines the program keeps, in place of the four.
[ "$(cat "$work/portable/morse.cfg")" = $'K2XYZ\r\n30\r\n650\r' ] ||
  fail "morse.cfg in a read-only folder was not saved in place"
[ -z "$(ls -A "$config")" ] || fail "a portable copy wrote to the configuration folder"

echo "== portable copy, read-only, with a read-only morse.cfg"
portable
printf 'K3RO\r\n22\r\n640\r\n' >"$work/portable/morse.cfg"
give "$work/portable"
chmod a-w "$work/portable/morse.cfg" "$work/portable"
self_check "$work/portable/dashwren" "$config"
chmod u+w "$work/portable" "$work/portable/morse.cfg"
# Nothing there can be saved: the values read there went to the configuration folder.
[ "$(cat "$config/dashwren/morse.cfg" 2>/dev/null)" = $'K3RO\r\n22\r\n640\r' ] ||
  fail "a read-only copy's settings were not saved to the configuration folder"
[ "$(cat "$work/portable/morse.cfg")" = $'K3RO\r\n22\r\n640\r' ] ||
  fail "a read-only morse.cfg was changed"

echo "== run-time plugins against the package's Depends"
# The package as cpack makes it, so that the Depends checked is the one shipped:
# dpkg-shlibdeps' share for the linked libraries and the names given by hand.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
debs=("$work"/package/dashwren_*.deb)
depends=$(dpkg-deb -f "${debs[0]}" Depends)
# The plugins the installed program loads, offscreen and, where Xvfb is there, on
# the X11 platform a desktop gives it.
plugin_log() {
  (cd "$elsewhere" && env HOME="$work/home" XDG_CONFIG_HOME="$work/plugin-config" \
     XDG_RUNTIME_DIR= QT_DEBUG_PLUGINS=1 "$@" --self-check 2>&1 >/dev/null) ||
    fail "self-check of $* failed"
}
{
  plugin_log "$root/usr/bin/dashwren"
  if command -v xvfb-run >/dev/null; then
    QT_QPA_PLATFORM=xcb plugin_log xvfb-run -a "$root/usr/bin/dashwren"
  fi
} | bash "$here/tools/check-plugin-packages.sh" "$depends" ||
  fail "a plugin the program loads comes from a package that Depends does not name"
echo "check-install: all passed"
