#!/usr/bin/env bash
# The plugin check of the install test: each case is a Depends field, the plugin
# lines Qt printed, the status the check must end with and a text it must print.
# It asks dpkg who owns each plugin, so the Qt packages the set-up installs must be there.
set -uo pipefail
check="$(dirname "$0")/../../tools/check-plugin-packages.sh"
plugins=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/qt6/plugins
svg="qt.core.library: \"$plugins/imageformats/libqsvg.so\" loaded library"
offscreen="qt.core.library: \"$plugins/platforms/libqoffscreen.so\" loaded library"

cases=(
  # Depends # Qt's lines # status # printed
  "libqt6gui6 (>= 6.1.2), libqt6sql6-sqlite#$svg#1#comes from libqt6svg6, which Depends does not name"
  "libqt6gui6 (>= 6.1.2), libqt6svg6#$svg#0#libqsvg.so: libqt6svg6"
  "libc6, libfoo | libqt6svg6:amd64 (>= 6.4)#$svg#0#libqsvg.so: libqt6svg6"
  "libqt6gui6#qt.core.library: \"Xcursor\" loaded library\n$offscreen#0#libqoffscreen.so: libqt6gui6"
  "libqt6gui6#qt.core.library: \"/opt/nowhere/plugins/x/libq.so\" loaded library#1#belongs to no installed package"
  "libqt6gui6#no plugin lines at all#1#no plugin was reported loaded"
)

failed=0
for entry in "${cases[@]}"; do
  IFS='#' read -r depends lines status printed <<<"$entry"
  out=$(printf '%b\n' "$lines" | bash "$check" "$depends" 2>&1)
  got=$?
  if [ "$got" != "$status" ] || [[ $out != *"$printed"* ]]; then
    echo "FAIL: Depends '$depends': status $got (wanted $status), printed:"
    echo "$out"
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "plugin package cases: all passed"
exit $failed
