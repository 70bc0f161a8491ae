# Shared by the set-up tests: each is given the source tree, the build folder and the program.
set -euo pipefail
SOURCE=$1 BUILD=$2 PROGRAM=$3
WORK=$(mktemp -d "${TMPDIR:-/tmp}/prepay-setup.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The files every install holds, sorted, below the prefix given.
expected_files() {
  grep -v '^#' "$SOURCE/tests/install/installed_files.txt" | sed "s|^|$1/|" | sort
}

# A client file the export can read, with its investment rate.
write_client_file() {
  cat >"$1" <<'TOML'
client = "Lee Sample"
address = "4 Oak Road"
original_balance = 87500
term_months = 180
interest_rate = 7.125
payments_made = 12
next_payment = "2027-02-28"
extra_monthly = 75
investment_rate = 8
TOML
}
