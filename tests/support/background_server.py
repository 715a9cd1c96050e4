"""Starting and stopping the test servers that run in the background for a whole test
run, as ctest fixtures: each writes its port to FOLDER/port once it listens, and its
process id is kept in FOLDER/pid for the stop."""

import os
import signal
import subprocess
import time


def launch(folder, command, what):
    """Starts `command` detached and returns once FOLDER/port exists; exits the calling
    script with a message naming `what` when it doesn't within 10 s."""
    server = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, start_new_session=True)
    with open(os.path.join(folder, "pid"), "w") as f:
        f.write(str(server.pid))
    deadline = time.monotonic() + 10
    while not os.path.exists(os.path.join(folder, "port")):
        if time.monotonic() > deadline or server.poll() is not None:
            raise SystemExit(f"the {what} did not start")
        time.sleep(0.05)


def stop(folder):
    """Ends the server started on FOLDER, if it still runs."""
    pid_file = os.path.join(folder, "pid")
    if os.path.exists(pid_file):
        with open(pid_file) as f:
            pid = int(f.read())
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        os.remove(pid_file)
