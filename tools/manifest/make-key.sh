#!/usr/bin/env bash
# Makes a key pair for signing the package manifest, in DIR:
#   manifest-private.pem  the private key (PEM, readable by its owner only; keep it off
#                         every machine that runs the console)
#   manifest-public.hex   the public key as 128 hex digits (X then Y), the value of the
#                         console's setting ManifestPublicKey
# Usage: make-key.sh DIR
set -euo pipefail
(($# == 1)) || { echo "usage: $0 DIR" >&2; exit 64; }
dir=$1
private="$dir/manifest-private.pem"
public="$dir/manifest-public.hex"
[[ ! -e $private && ! -e $public ]] || { echo "$0: $dir already holds a key pair" >&2; exit 1; }
mkdir -p "$dir"

(umask 077 && openssl ecparam -name prime256v1 -genkey -noout -out "$private")
# The public key in DER ends with the uncompressed point 04 || X || Y; keep X || Y.
openssl ec -in "$private" -pubout -outform DER -conv_form uncompressed 2>/dev/null |
  tail -c 64 | od -An -v -tx1 | tr -d ' \n' >"$public"
echo >>"$public"
[[ $(tr -d '\n' <"$public" | wc -c) == 128 ]] || { echo "$0: unexpected public key" >&2; exit 1; }
echo "private key: $private"
echo "public key (ManifestPublicKey): $(cat "$public")"
