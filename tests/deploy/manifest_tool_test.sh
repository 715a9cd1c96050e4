#!/usr/bin/env bash
# Signs a manifest with tools/manifest on the host and checks it with the console's code
# under the emulator: a good manifest and archive pass; a changed manifest, a missing
# signature, another key and a changed archive fail.
# Usage: manifest_tool_test.sh TOOLS_DIR CHECK.EXE [EMULATOR...]
set -u
tools=$1
exe=$2
shift 2
run=("$@" "$exe")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# A host path as the program sees it: Wine maps / to drive Z:.
winpath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# expect CODE WHAT: runs the check on $tmp and compares its exit code.
expect() {
  "${run[@]}" "$(winpath "$tmp")" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  [[ $got == "$1" ]] || { fail "$2: exit $got, expected $1"; cat "$tmp/out" "$tmp/err"; }
}

"$tools/make-key.sh" "$tmp/key" >/dev/null || fail "make-key.sh"
"$tools/make-key.sh" "$tmp/key" >/dev/null 2>&1 && fail "make-key.sh overwrote a key pair"
[[ $(stat -c %a "$tmp/key/manifest-private.pem") == 600 ]] || fail "private key readable by others"
head -c 200000 /dev/urandom >"$tmp/package.zip"
checks=$("$tools/hash.sh" "$tmp/package.zip" 4) || fail "hash.sh"
# The manifest in GBK, as the console reads it: 魔域 is C4 A7 D3 F2.
{
  printf '\xC4\xA7\xD3\xF2\r\n[start]\r\n'
  printf '[dowload4] http://127.0.0.1:8080/345.zip [/dowload4]\r\n'
  printf '%s\r\n[end]\r\n' "$checks"
} >"$tmp/manifest.txt"
"$tools/sign.sh" "$tmp/key/manifest-private.pem" "$tmp/manifest.txt" >/dev/null || fail "sign.sh"
[[ $(wc -c <"$tmp/manifest.txt.sig") == 129 ]] ||
  fail "signature file is not 128 digits and a line end"
expect 0 "signed manifest and its archive"

cp "$tmp/manifest.txt" "$tmp/manifest.orig"
printf ' ' >>"$tmp/manifest.txt"
expect 1 "manifest changed after signing"
cp "$tmp/manifest.orig" "$tmp/manifest.txt"

mv "$tmp/manifest.txt.sig" "$tmp/manifest.sig.orig"
expect 1 "missing signature"
grep -q "status 3" "$tmp/out" || fail "missing signature not reported as missing"

"$tools/make-key.sh" "$tmp/other" >/dev/null
"$tools/sign.sh" "$tmp/other/manifest-private.pem" "$tmp/manifest.txt" >/dev/null
expect 1 "signed with another key"
grep -q "status 5" "$tmp/out" || fail "another key's signature not reported as wrong"
mv "$tmp/manifest.sig.orig" "$tmp/manifest.txt.sig"

# DER signatures whose integers are shorter or longer than 32 bytes: r = 1, and s with its
# high bit set, which DER writes with a leading zero byte.
ff=$(printf 'ffeeddccbbaa99887766554433221100%.0s' 1 2)
printf '\x30\x26\x02\x01\x01\x02\x21\x00' >"$tmp/short.der"
printf '%s' "$ff" | sed 's/../\\x&/g' | xargs -0 printf >>"$tmp/short.der"
[[ $("$tools/der-to-raw.sh" "$tmp/short.der") == "$(printf '0%.0s' {1..63})1$ff" ]] ||
  fail "der-to-raw.sh does not write r and s as 32 bytes each"
printf '\x30\x06\x02\x01\xff\x02\x01\x01' >"$tmp/negative.der"
"$tools/der-to-raw.sh" "$tmp/negative.der" >/dev/null 2>&1 && fail "der-to-raw.sh took a negative r"
printf 'junk' >"$tmp/junk.der"
"$tools/der-to-raw.sh" "$tmp/junk.der" >/dev/null 2>&1 && fail "der-to-raw.sh took junk"

printf 'x' >>"$tmp/package.zip"
expect 2 "archive changed after hashing"

"$tools/hash.sh" "$tmp/package.zip" 4 >"$tmp/checks"
{
  printf '[start]\r\n[dowload4]http://127.0.0.1:8080/345.zip[/dowload4]\r\n'
  cat "$tmp/checks"
  printf '[end]\r\n'
} >"$tmp/manifest.txt"
"$tools/sign.sh" "$tmp/key/manifest-private.pem" "$tmp/manifest.txt" >/dev/null
expect 0 "manifest signed again after the archive changed"

((failures == 0)) && echo "manifest tools: all checks passed"
exit $((failures > 0))
