# Sourced by scripts/test and scripts/demo: what a run leaves in the checkout. Tests and
# programs write under build/ or a temporary folder; a file that a run leaves anywhere else
# in the checkout fails the run, named, rather than being hidden by an ignore rule.
# Files that were already new or changed before the run do not count.
checkout_state() {
  git -C "$root" status --porcelain --untracked-files=all 2>/dev/null | LC_ALL=C sort
}
checkout_before=$(checkout_state)
# Answers 1 and names them when the run left files in the checkout.
checkout_left() {
  local after left
  after=$(checkout_state)
  left=$(LC_ALL=C comm -13 <(printf '%s\n' "$checkout_before") <(printf '%s\n' "$after") | sed '/^$/d')
  [ -z "$left" ] && return 0
  echo "$1: the run left files in the checkout (tests and programs write under build/ or a temporary folder):" >&2
  printf '%s\n' "$left" | sed 's/^/  /' >&2
  return 1
}
