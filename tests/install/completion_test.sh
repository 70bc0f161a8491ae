# Bash completes prepay's options, their values and the export subcommand, in a
# shell set up as a user's is (bash-completion, then prepay's completion).
source "$(dirname "$0")/common.sh"
cd "$WORK"
completions=$(bash --norc --noprofile -c '
  source /usr/share/bash-completion/bash_completion 2>/dev/null || true
  source "$1"
  shift
  function_name=$(complete -p prepay | sed -n "s/.*-F \([^ ]*\) .*/\1/p")
  [[ -n $function_name ]] || { echo "no completion for prepay"; exit 1; }
  while IFS= read -r line; do
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$line COMP_POINT=${#line} COMPREPLY=()
    "$function_name" prepay "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    echo "$line|${COMPREPLY[*]}"
  done
' bash "$SOURCE/completion/prepay" <<'CASES'
prepay --gr
prepay export c.toml --pl
prepay ex
prepay --printer-charset 
prepay --graphics s
prepay export c.toml --plan t
prepay export c.toml --paper 
prepay export c.toml --layout p
prepay export --he
prepay --ver
prepay export --to plans --fo
prepay export --format 
prepay export --format pdf,j
prepay export --format pdf,
CASES
)
expected='prepay --gr|--graphics
prepay export c.toml --pl|--plan
prepay ex|export
prepay --printer-charset |utf8 cp437
prepay --graphics s|sixel
prepay export c.toml --plan t|traditional
prepay export c.toml --paper |letter a4
prepay export c.toml --layout p|printout
prepay export --he|--help
prepay --ver|--version
prepay export --to plans --fo|--format
prepay export --format |pdf txt csv json html
prepay export --format pdf,j|pdf,json
prepay export --format pdf,|pdf,txt pdf,csv pdf,json pdf,html'
diff -u <(echo "$expected") <(echo "$completions") || fail "completions differ"

# Every option that --help lists completes.
for help in "" export; do
  for option in $("$PROGRAM" $help --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    got=$(bash --norc -c 'source "$1"; COMP_WORDS=(prepay $2 "$3"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      _prepay; echo "${COMPREPLY[*]}"' bash "$SOURCE/completion/prepay" "$help" "$option")
    [[ " $got " == *" $option "* ]] || fail "prepay $help $option does not complete: '$got'"
  done
done
echo "completion: every case and option"
