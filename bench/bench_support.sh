# Shell functions of the benchmark scripts; source it after setting `root` (the source
# tree) and `state` (the Wine state folder of the Windows build).

run_wine() { "$root/tools/wine/wine-run" --state "$state" "$@"; }
# Windows path of a host path: Wine's drive Z: is the host's root.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
now() { printf '%s' "$EPOCHREALTIME"; }
seconds_since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
field() { sed -n "s/.*\b$1=\([0-9.]*\).*/\1/p" <<<"$2"; }
megabytes() { awk -v b="$1" 'BEGIN { printf "%.1f MB", b / 1e6 }'; }
