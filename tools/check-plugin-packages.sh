#!/usr/bin/env bash
# Checks that every Qt plugin a program loaded comes from a package the program's
# package depends on. Qt loads its plugins by name at run time (the platform, the
# picture formats, the SQL driver), so no library link shows them to dpkg-shlibdeps:
# a package that misses one installs cleanly and then draws no check mark, or no window.
# Usage: tools/check-plugin-packages.sh DEPENDS < PLUGIN_LOG
#   DEPENDS     the Depends field of the .deb ("libqt6gui6 (>= 6.4), a | b, ...")
#   PLUGIN_LOG  the program's standard error under QT_DEBUG_PLUGINS=1; its
#               '"/.../plugins/x/y.so" loaded library' lines name the plugins loaded
# Prints each plugin with its package; exits 1 naming each package not in DEPENDS.
set -euo pipefail
depends=${1?usage: $0 DEPENDS < PLUGIN_LOG}

# The package names of the field, without versions or architectures; each
# alternative counts, since any one of them satisfies the dependency.
declare -A named=()
IFS=',|' read -ra items <<<"$depends"
for item in "${items[@]}"; do
  name=${item%%(*}
  name=${name%%:*}
  name=${name//[[:space:]]/}
  [ -n "$name" ] && named[$name]=1
done

# Only plugins: Qt also reports the system libraries it opens by name (Xcursor),
# which are the platform plugin's own dependencies.
plugins=$(sed -n 's|.*"\(/[^"]*/plugins/[^"]*\)" loaded library$|\1|p' | sort -u)
[ -n "$plugins" ] || { echo "plugin packages: no plugin was reported loaded" >&2; exit 1; }
status=0
while read -r plugin; do
  owner=$(dpkg-query -S "$plugin" 2>/dev/null | head -n1 | cut -d: -f1) || owner=""
  if [ -z "$owner" ]; then
    echo "plugin packages: $plugin belongs to no installed package" >&2
    status=1
  elif [ -z "${named[$owner]:-}" ]; then
    echo "plugin packages: $plugin comes from $owner, which Depends does not name" >&2
    status=1
  else
    echo "$plugin: $owner"
  fi
done <<<"$plugins"
exit $status
