# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that build. `lock_build_folder DIR` holds DIR (build/
# by default) for this script and every script it starts, so that two started
# at once take turns instead of building into the same folder together. The
# lock's descriptor is in build_lock_fd, for a script that lets go before it
# runs something long (exec {build_lock_fd}>&-).
lock_build_folder() {
  local folder="${1:-build}" held
  held="OSTRAVEL_HOLDS_$(printf '%s' "$folder" | tr -c 'A-Za-z0-9' _)"
  [ -n "${!held:-}" ] && return 0
  mkdir -p "$folder"
  exec {build_lock_fd}>"$folder/.lock"
  if ! flock -n "$build_lock_fd"; then
    echo "Another script is using $folder/; waiting for it to finish..." >&2
    flock "$build_lock_fd"
  fi
  export "$held=1"
}
