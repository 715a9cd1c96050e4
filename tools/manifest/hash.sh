#!/usr/bin/env bash
# Prints the check lines of an archive for entry N of the package manifest: its SHA-256
# and its size in bytes. Put them inside the manifest's section, beside the entry's
# "[dowloadN]" line, then sign the manifest.
# Usage: hash.sh ARCHIVE N
set -euo pipefail
(($# == 2)) || { echo "usage: $0 ARCHIVE N" >&2; exit 64; }
archive=$1
n=$2
[[ $n =~ ^(0|[1-9][0-9]*)$ ]] ||
  { echo "$0: N must be a number without leading zeros" >&2; exit 64; }
[[ -f $archive ]] || { echo "$0: no archive at $archive" >&2; exit 1; }
sha256=$(openssl dgst -sha256 -r "$archive" | cut -d' ' -f1)
size=$(wc -c <"$archive" | tr -d ' ')
printf '[sha256-%s]%s[/sha256-%s]\r\n' "$n" "$sha256" "$n"
printf '[size-%s]%s[/size-%s]\r\n' "$n" "$size" "$n"
