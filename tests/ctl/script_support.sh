# Shell functions the test scripts of the real programs share. Sourced at the top of a
# script; fail() counts into the script's $failures.

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# A host path as the program sees it: Wine maps / to drive Z:.
winpath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
# Standard input as GBK with CR LF line ends, as the console's files hold text.
gbk() { iconv -f UTF-8 -t GBK | sed 's/$/\r/'; }
# A TCP port of 127.0.0.1 that nothing listens on now.
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
# listens PORT: something accepts connections on 127.0.0.1:PORT (waiting up to 20 s).
listens() {
  python3 - "$1" <<'PY'
import socket, sys, time
for _ in range(200):
    try:
        socket.create_connection(("127.0.0.1", int(sys.argv[1])), 5).close()
        sys.exit(0)
    except OSError:
        time.sleep(0.1)
sys.exit(1)
PY
}
