# The man page lints clean with both formatters, has every section a reader
# looks for, and names every option that --help lists; --help points to it.
source "$(dirname "$0")/common.sh"
page=$SOURCE/man/prepay.1
lint=$(mandoc -T lint -W warning "$page" 2>&1) || true
[[ -z $lint ]] || fail "mandoc -T lint: $lint"
warnings=$(groff -ww -z -man "$page" 2>&1) || fail "groff: $warnings"
[[ -z $warnings ]] || fail "groff -ww: $warnings"

for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS" EXAMPLES; do
  grep -qx "\.SH \"\?$section\"\?" "$page" || fail "no section $section"
done
text=$(mandoc -T ascii "$page" | sed 's/.\x08//g')
for name in PREPAY_PRINTER SOURCE_DATE_EPOCH LANG XDG_CONFIG_HOME config.toml .client.toml.lock; do
  grep -qF -- "$name" <<<"$text" || fail "the man page does not mention $name"
done
for help in "$PROGRAM --help" "$PROGRAM export --help"; do
  usage=$($help)
  grep -q 'man prepay' <<<"$usage" || fail "$help does not point to man prepay"
  for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$usage" | sort -u); do
    grep -qF -- "$option" <<<"$text" || fail "the man page lacks $option of '$help'"
  done
done
echo "man page clean"
