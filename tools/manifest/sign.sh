#!/usr/bin/env bash
# Signs the package manifest: writes MANIFEST.sig, the ECDSA P-256 signature of the
# SHA-256 of the manifest's exact bytes as r then s in hex (128 digits and a line end).
# Publish it beside the manifest, at the manifest's address followed by ".sig".
# Usage: sign.sh PRIVATE.pem MANIFEST
set -euo pipefail
(($# == 2)) || { echo "usage: $0 PRIVATE.pem MANIFEST" >&2; exit 64; }
private=$1
manifest=$2
[[ -f $manifest ]] || { echo "$0: no manifest at $manifest" >&2; exit 1; }

der=$(mktemp)
raw=$(mktemp)
trap 'rm -f "$der" "$raw"' EXIT
openssl dgst -sha256 -sign "$private" -out "$der" "$manifest"
"$(dirname "$0")/der-to-raw.sh" "$der" >"$raw"
mv "$raw" "$manifest.sig"
chmod 644 "$manifest.sig"
echo "signature: $manifest.sig"
