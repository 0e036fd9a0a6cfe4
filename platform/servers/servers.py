#!/usr/bin/env python3
"""Local stand-ins of the maker's delivery server and of the product-data web
service (with its content server), for tests. They listen on 127.0.0.1 only.

  servers.py start --dir DIR [--name NAME] [--files FILES] [--idle S] [--lifetime S]
      makes a fresh test CA and certificates in DIR, starts the servers in
      the background and returns once they answer; DIR/servers.json (and
      the same as "key value" lines in DIR/servers.txt) then names the
      ports, DIR/requests.jsonl records every request
  servers.py stop --dir DIR
      asks the servers started in DIR to stop and waits for them
  servers.py serve --dir DIR ...
      runs the servers in the foreground (what start runs)

The servers stop by themselves after --idle seconds without a request or
--lifetime seconds in all, whichever comes first.
"""

import argparse
import json
import os
import signal
import ssl
import subprocess
import sys
import threading
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import certificates  # noqa: E402
from listener import App, Listener, Recorder  # noqa: E402
from script import Sessions  # noqa: E402

STATE = "servers.json"
FLAT_STATE = "servers.txt"
RECORDING = "requests.jsonl"
LOG = "servers.log"
START_WAIT = 30.0
STOP_WAIT = 15.0


def _tls(folder, name):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(os.path.join(folder, name + ".pem"),
                            os.path.join(folder, name + ".key"))
    return context


def _write_json(path, value):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        json.dump(value, f, indent=1, sort_keys=True)
    os.replace(tmp, path)


def _write_flat(path, state):
    """The same state as "key value" lines, for the Windows test programs."""
    lines = ["%s.%s %d" % (kind, scheme, port) for kind in ("delivery", "web")
             for scheme, port in sorted(state[kind].items())]
    lines += ["recording " + state["recording"], "files " + state["files"]]
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(tmp, path)


def serve(args):
    folder = os.path.abspath(args.dir)
    files = os.path.abspath(args.files or os.path.join(folder, "files"))
    os.makedirs(files, exist_ok=True)
    app = App(files, Sessions(), Recorder(os.path.join(folder, RECORDING)))
    trusted = _tls(folder, "server")
    listeners = {
        ("delivery", "http"): Listener(app, "delivery", "http"),
        ("delivery", "https"): Listener(app, "delivery", "https", trusted),
        ("delivery", "https_untrusted"): Listener(app, "delivery", "https",
                                                  _tls(folder, "untrusted"),
                                                  "delivery.https_untrusted"),
        ("web", "http"): Listener(app, "web", "http"),
        ("web", "https"): Listener(app, "web", "https", trusted),
    }
    app.web_http_port = listeners[("web", "http")].port
    threads = [threading.Thread(target=l.serve_forever, daemon=True) for l in listeners.values()]
    for t in threads:
        t.start()

    state = {"pid": os.getpid(), "files": files, "recording": os.path.join(folder, RECORDING),
             "ca_der": os.path.join(folder, "ca.der"), "delivery": {}, "web": {}}
    for (kind, scheme), listener in listeners.items():
        state[kind][scheme] = listener.port
    _write_json(os.path.join(folder, STATE), state)
    _write_flat(os.path.join(folder, FLAT_STATE), state)
    sys.stderr.write("servers: listening %s\n" % json.dumps(state, sort_keys=True))
    sys.stderr.flush()

    signal.signal(signal.SIGTERM, lambda *_: app.stop.set())
    started = time.monotonic()
    while not app.stop.wait(1.0):
        now = time.monotonic()
        if now - app.last_activity > args.idle or now - started > args.lifetime:
            sys.stderr.write("servers: time is up\n")
            break
    app.stop.set()  # ends delayed replies at once
    for listener in listeners.values():
        listener.shutdown()
        listener.server_close()
    for name in (STATE, FLAT_STATE):
        os.remove(os.path.join(folder, name))
    sys.stderr.write("servers: stopped\n")
    return 0


def _read_state(folder):
    try:
        with open(os.path.join(folder, STATE)) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def _ours(pid, folder):
    """Whether pid is a servers.py serve of this folder (not a reused pid)."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            words = f.read().split(b"\0")
    except OSError:
        return False
    return (any(w.endswith(b"servers.py") for w in words) and b"serve" in words
            and os.fsencode(folder) in words)


def _control(port, path, method="GET", body=None, timeout=5):
    request = urllib.request.Request("http://127.0.0.1:%d%s" % (port, path), data=body,
                                     method=method)
    with urllib.request.urlopen(request, timeout=timeout) as reply:
        return reply.read().decode("utf-8")


def stop(args):
    folder = os.path.abspath(args.dir)
    state = _read_state(folder)
    if not state:
        print("servers: none running in %s" % folder)
        return 0
    pid = state["pid"]
    try:
        _control(state["web"]["http"], "/__control/stop", "POST", b"")
    except OSError:
        pass
    deadline = time.monotonic() + STOP_WAIT
    while _ours(pid, folder) and time.monotonic() < deadline:
        time.sleep(0.1)
    if _ours(pid, folder):
        os.kill(pid, signal.SIGTERM)
    print("servers: stopped (pid %d)" % pid)
    return 0


def start(args):
    folder = os.path.abspath(args.dir)
    os.makedirs(folder, exist_ok=True)
    stop(args)
    for name in (STATE, FLAT_STATE):
        if os.path.exists(os.path.join(folder, name)):
            os.remove(os.path.join(folder, name))
    certificates.generate(folder, args.name)

    command = [sys.executable, os.path.abspath(__file__), "serve", "--dir", folder,
               "--idle", str(args.idle), "--lifetime", str(args.lifetime)]
    if args.files:
        command += ["--files", os.path.abspath(args.files)]
    # Detached from the caller's output: ctest waits until every holder of
    # its pipes has ended.
    with open(os.path.join(folder, LOG), "w") as log:
        server = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                  start_new_session=True, close_fds=True)
    deadline = time.monotonic() + START_WAIT
    while time.monotonic() < deadline:
        if server.poll() is not None:
            break
        state = _read_state(folder)
        if state and state["pid"] == server.pid:
            try:
                if _control(state["delivery"]["http"], "/__control/ping") == "ok":
                    print("servers: started in %s: %s" % (folder, json.dumps(
                        {k: state[k] for k in ("delivery", "web")}, sort_keys=True)))
                    return 0
            except OSError:
                pass
        time.sleep(0.1)
    if server.poll() is None:
        server.terminate()
    with open(os.path.join(folder, LOG)) as log:
        sys.stderr.write(log.read())
    print("servers: did not start", file=sys.stderr)
    return 1


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=("start", "stop", "serve"))
    parser.add_argument("--dir", required=True, help="state, certificates and recording")
    parser.add_argument("--name", default="local", help="names the test CA")
    parser.add_argument("--files", help="files served (default DIR/files)")
    parser.add_argument("--idle", type=float, default=1800.0)
    parser.add_argument("--lifetime", type=float, default=4 * 3600.0)
    args = parser.parse_args(argv)
    return {"start": start, "stop": stop, "serve": serve}[args.command](args)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
