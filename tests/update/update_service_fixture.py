#!/usr/bin/env python3
"""The update service as a fixture of the self-update tests.

  update_service_fixture.py start DIR NEW_PROGRAM OLD_PROGRAM   start it; returns once
                                                               DIR/port holds its port
  update_service_fixture.py stop DIR                           stop it

The package service serves DIR/root. A key pair is made in DIR/keys (its public key in
DIR/public-key) and another in DIR/other-keys. Each case is a folder root/cases/NAME whose
update service address is http://127.0.0.1:PORT/cases/NAME/update; it holds the answer
update.txt and, where the answer names one, the program file Velkarn-VERSION.exe:

  valid          2.1.0, NEW_PROGRAM, signed          older          1.9.9, signed
  same           2.0.2 (the running version), signed
  replay         an earlier release's genuine answer: 2.0.1 with OLD_PROGRAM, signed
  bad-signature  the signature of other bytes        wrong-key      signed with other-keys
  unsigned       no signature line                   failure        the service's error text
  wrong-digest   another file's SHA-256, signed      wrong-size     the size plus 100, signed
  truncated      as valid, the file cut after 2048 bytes
  no-length      a larger file (NEW_PROGRAM and 400 KiB of zeros), sent without
                 Content-Length, slowly
  slow           that larger file, sent slowly
"""

import hashlib
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
sys.path.insert(0, os.path.join(SOURCE, "tools", "update"))
import background_server  # noqa: E402
import update_answer  # noqa: E402

SERVICE = os.path.join(SOURCE, "tools", "package-service", "package_service.py")
MAKE_KEY = os.path.join(SOURCE, "tools", "manifest", "make-key.sh")
PROGRAM = "Velkarn-2.1.0.exe"
FAILURE_MESSAGE = "更新服务器维护中，请稍后再试"
FAULTS = [
    f"/cases/truncated/{PROGRAM} drop-after=2048",
    f"/cases/no-length/{PROGRAM} no-length",
    f"/cases/no-length/{PROGRAM} trickle=0.2",
    f"/cases/slow/{PROGRAM} trickle=0.2",
]


def Read(path):
    with open(path, "rb") as f:
        return f.read()


def Write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def PrepareCases(folder, port, new_program, old_program):
    root = os.path.join(folder, "root")
    key = os.path.join(folder, "keys", "manifest-private.pem")
    other_key = os.path.join(folder, "other-keys", "manifest-private.pem")
    new_bytes = Read(new_program)
    size, sha256 = update_answer.FileCheck(new_program)

    def Case(name):
        return os.path.join(root, "cases", name)

    def Address(name, program=PROGRAM):
        return f"http://127.0.0.1:{port}/cases/{name}/{program}"

    def Offer(name, version=b"2.1.0", size=size, sha256=sha256, program=PROGRAM):
        return update_answer.OfferText(version.decode(), Address(name, program), size, sha256)

    answers = {
        "valid": update_answer.Signed(key, Offer("valid")),
        "older": update_answer.Signed(key, Offer("older", b"1.9.9")),
        "same": update_answer.Signed(key, Offer("same", b"2.0.2")),
        "wrong-key": update_answer.Signed(other_key, Offer("wrong-key")),
        "unsigned": Offer("unsigned"),
        "failure": update_answer.ErrorText(FAILURE_MESSAGE),
        "wrong-size": update_answer.Signed(key, Offer("wrong-size", size=size + 100)),
        "truncated": update_answer.Signed(key, Offer("truncated")),
    }
    larger = new_bytes + bytes(400 * 1024)
    larger_sha256 = hashlib.sha256(larger).hexdigest()
    for name in ("no-length", "slow"):
        answers[name] = update_answer.Signed(
            key, Offer(name, size=len(larger), sha256=larger_sha256))
    signed = update_answer.Signed(key, Offer("bad-signature"))
    answers["bad-signature"] = signed.replace(b"version=2.1.0", b"version=2.1.1")
    other_digest = hashlib.sha256(new_bytes + b"x").hexdigest()
    answers["wrong-digest"] = update_answer.Signed(key, Offer("wrong-digest", sha256=other_digest))
    old_size, old_sha256 = update_answer.FileCheck(old_program)
    answers["replay"] = update_answer.Signed(
        key, Offer("replay", b"2.0.1", old_size, old_sha256, "Velkarn-2.0.1.exe"))
    Write(os.path.join(Case("replay"), "Velkarn-2.0.1.exe"), Read(old_program))

    for name, answer in answers.items():
        Write(os.path.join(Case(name), "update.txt"), answer)
        Write(os.path.join(Case(name), PROGRAM),
              larger if name in ("no-length", "slow") else new_bytes)


def start(folder, new_program, old_program):
    os.makedirs(folder, exist_ok=True)
    stop(folder)
    for name in ("port", "service-port", "requests.log", "root", "keys", "other-keys",
                 "public-key"):
        path = os.path.join(folder, name)
        if os.path.isdir(path):
            shutil.rmtree(path)
        elif os.path.exists(path):
            os.remove(path)
    os.makedirs(os.path.join(folder, "root"))
    for keys in ("keys", "other-keys"):
        subprocess.run(["bash", MAKE_KEY, os.path.join(folder, keys)], check=True,
                       stdout=subprocess.DEVNULL)
    shutil.copy(os.path.join(folder, "keys", "manifest-public.hex"),
                os.path.join(folder, "public-key"))
    command = [sys.executable, SERVICE, "--root", os.path.join(folder, "root"), "--port", "0",
               "--port-file", os.path.join(folder, "port"),
               "--log", os.path.join(folder, "requests.log")]
    for fault in FAULTS:
        command += ["--fault", fault]
    background_server.launch(folder, command, "update service")
    with open(os.path.join(folder, "port")) as f:
        PrepareCases(folder, int(f.read()), new_program, old_program)
    # The tests read the port once the cases are in place.
    os.replace(os.path.join(folder, "port"), os.path.join(folder, "service-port"))


def stop(folder):
    background_server.stop(folder)


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "start":
        start(*sys.argv[2:])
    elif len(sys.argv) == 3 and sys.argv[1] == "stop":
        stop(sys.argv[2])
    else:
        sys.exit(__doc__)
