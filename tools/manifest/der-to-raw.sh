#!/usr/bin/env bash
# Prints an ECDSA P-256 signature given in DER (a sequence of the integers r and s) as the
# console reads it: r then s, 32 bytes each, big-endian, in 128 hex digits.
# Usage: der-to-raw.sh SIGNATURE.der
set -euo pipefail
(($# == 1)) || { echo "usage: $0 SIGNATURE.der" >&2; exit 64; }
mapfile -t integers < <(openssl asn1parse -inform DER -in "$1" | sed -n 's/.*INTEGER *://p')
((${#integers[@]} == 2)) || { echo "$0: not a DER signature: $1" >&2; exit 1; }
hex=""
for value in "${integers[@]}"; do
  value=$(tr 'A-F' 'a-f' <<<"$value")
  [[ $value =~ ^[0-9a-f]{1,64}$ ]] || { echo "$0: not a P-256 signature: $1" >&2; exit 1; }
  while ((${#value} < 64)); do value="0$value"; done
  hex+=$value
done
printf '%s\n' "$hex"
