# Shared by the scripts of make demo and make gui-walk (sourced): taravik on
# a display.

# Runs COMMAND on the display in $DISPLAY, or under an Xvfb of its own with a
# screen of SIZE (WIDTHxHEIGHTxDEPTH) when there is none, and returns its
# status. Ends the script when there is neither.
#   on_display NAME SIZE COMMAND...
on_display() {
  local name=$1 size=$2
  shift 2
  if [ -n "${DISPLAY:-}" ]; then
    "$@"
  elif command -v xvfb-run > /dev/null; then
    xvfb-run -a -s "-screen 0 $size" "$@"
  else
    echo "$name: no display and no xvfb-run (make deps installs it)" >&2
    exit 1
  fi
}

# Without a runtime folder of the session, FOLDER/runtime is taravik's: its
# single-instance lock lives there (and Qt's runtime files).
#   use_runtime_folder FOLDER
use_runtime_folder() {
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$1/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  fi
}
