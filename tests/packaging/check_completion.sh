#!/usr/bin/env bash
# The bash completion of velmora-cli against the built program: each case is
# a command line (the word under the cursor last) and the words it offers.
# Usage: check_completion.sh COMPLETION_SCRIPT VELMORA_CLI
set -uo pipefail
completion=$1 cli=$2
# shellcheck source=/dev/null
source "$completion"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && touch slope.prc slope.asc

failures=0
# check LINE EXPECTED: exactly these words. With "contains" third, at least
# these (subcommands and options that others may add to).
check() {
  local line=$1 expected=$2 mode=${3:-exact}
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_WORDS=("$cli" "${COMP_WORDS[@]}")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _velmora_cli
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//')
  if [ "$mode" = contains ]; then
    local word
    for word in $expected; do
      [[ " $got " == *" $word "* ]] || { got="$got (no $word)"; break; }
    done
    [[ $got == *"(no "* ]] || got=$expected
  fi
  if [ "$got" != "$expected" ]; then
    echo "FAIL: velmora-cli $line| offers '$got', expected '$expected'" >&2
    failures=$((failures + 1))
  fi
}

check " " "border cliff convert cutoff envelope render run" contains
check "cu" "cutoff"
check "--" "--help --version" contains
check "border --" "--help --quiet" contains
check "border -" "--help --quiet -h -q" contains
check "border --progress " "lines"
check "run --" "--engine --help --quiet --threads" contains
check "run --engine " "fast reference"
check "run --engine f" "fast"
check "run --threads " ""
check "cutoff --below " ""
check "cutoff --below 2 --value 0 slope.a" "slope.asc"
check "run slope.p" "slope.prc"
check "run --quiet sl" "slope.asc slope.prc"
check "--version run " "slope.asc slope.prc"

[ "$failures" -eq 0 ] || exit 1
echo "completion checked"
