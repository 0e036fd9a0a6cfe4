"""HTTP and HTTPS listeners on 127.0.0.1, the request recording and the
control requests that tests send.

Control requests (on any listener; never recorded):
  GET  /__control/ping                       "ok"
  PUT  /__control/sessions/<name>            body: the session's rules (JSON list);
                                             the session starts afresh
  GET  /__control/sessions/<name>/requests   the session's recorded requests, JSON lines
  POST /__control/stop                       the servers stop
"""

import base64
import json
import re
import socket
import struct
import sys
import threading
import time
import xml.etree.ElementTree as ET
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote, urlsplit

import defaults
from script import ScriptError, build_reply, text_reply

SESSION_PATH = re.compile(r"^/s/([A-Za-z0-9_.-]{1,64})(/.*)$")
CONTROL_SESSION = re.compile(r"^/__control/sessions/([A-Za-z0-9_.-]{1,64})(/requests)?$")
MAX_BODY = 64 * 1024 * 1024
CONNECTION_TIMEOUT = 30


def _recorded_headers(headers):
    """The headers as the recording keeps them: credentials are never written
    out, only the scheme they came with."""
    recorded = {}
    for name, value in headers.items():
        if name.lower() in ("authorization", "proxy-authorization"):
            value = value.split(" ", 1)[0] + " (withheld)"
        recorded[name] = value
    return recorded


class Request:
    """One request as the rules and the recording see it."""

    def __init__(self, server, scheme, method, target, headers, body):
        split = urlsplit(target)
        path = unquote(split.path)
        match = SESSION_PATH.match(path)
        self.server = server
        self.scheme = scheme
        self.method = method
        self.session = match.group(1) if match else ""
        self.session_prefix = "/s/" + self.session if match else ""
        self.path = match.group(2) if match else path
        self.query = split.query
        self.headers = headers
        self.body = body
        self.zanrequest = _zanrequest_fields(body)

    def record(self, seq, reply):
        entry = {"seq": seq, "time": round(time.time(), 3), "server": self.server,
                 "scheme": self.scheme, "session": self.session, "method": self.method,
                 "path": self.path, "query": self.query,
                 "headers": _recorded_headers(self.headers), "reply": reply.describe()}
        try:
            entry["body"] = self.body.decode("utf-8")
        except UnicodeDecodeError:
            entry["body_base64"] = base64.b64encode(self.body).decode("ascii")
        if self.zanrequest is not None:
            entry["zanrequest"] = self.zanrequest
        return entry


def _zanrequest_fields(body):
    """The child texts of a zanrequest document, or None for any other body."""
    if b"<zanrequest" not in body:
        return None
    try:
        root = ET.fromstring(body)
    except ET.ParseError:
        return None
    if root.tag != "zanrequest":
        return None
    return {child.tag: child.text or "" for child in root}


class Recorder:
    """Every request, one JSON line each, in the recording file and in memory."""

    def __init__(self, path):
        self._lock = threading.Lock()
        self._path = path
        self._entries = []
        open(path, "w").close()

    def add(self, request, reply):
        with self._lock:
            entry = request.record(len(self._entries) + 1, reply)
            line = json.dumps(entry, sort_keys=True, separators=(",", ":"))
            self._entries.append((request.session, line))
            with open(self._path, "a", encoding="utf-8") as f:
                f.write(line + "\n")

    def forget(self, session):
        """A session that starts afresh forgets its earlier requests (the file
        keeps them)."""
        with self._lock:
            self._entries = [(s, line) for s, line in self._entries if s != session]

    def lines_of(self, session):
        with self._lock:
            return [line for s, line in self._entries if s == session]


class App:
    """What all listeners share: files, sessions, recording, the stop signal."""

    def __init__(self, files_dir, sessions, recorder):
        self.files_dir = files_dir
        self.sessions = sessions
        self.recorder = recorder
        self.stop = threading.Event()
        self.last_activity = time.monotonic()
        self.web_http_port = 0

    def answer(self, request):
        wanted = self.sessions.take(request.session, request.method, request.path,
                                  request.query, request.body)
        if wanted is not None:
            try:
                return build_reply(wanted, self.files_dir, request.headers.get("Authorization"))
            except (ScriptError, ValueError, TypeError) as e:
                return text_reply(500, "bad scripted reply: %s" % e)
        if request.server == "delivery":
            return defaults.delivery(request, self.files_dir)
        return defaults.web_service(request, self.files_dir, self.web_http_port)

    def control(self, method, path, body):
        """(status, text) of a control request."""
        if path == "/__control/ping":
            return 200, "ok"
        if path == "/__control/stop" and method == "POST":
            self.stop.set()
            return 200, "stopping"
        match = CONTROL_SESSION.match(path)
        if match and match.group(2) and method == "GET":
            return 200, "".join(line + "\n" for line in self.recorder.lines_of(match.group(1)))
        if match and not match.group(2) and method == "PUT":
            try:
                self.sessions.set_rules(match.group(1), json.loads(body.decode("utf-8")))
            except (ScriptError, ValueError, TypeError) as e:
                return 400, "refused: %s" % e
            self.recorder.forget(match.group(1))
            return 200, "ok"
        return 404, "unknown control request"


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "KelvZanStandin/1"

    def do_GET(self):
        self._handle()

    do_POST = do_PUT = do_HEAD = do_GET

    def log_message(self, format, *args):
        sys.stderr.write("%s %s\n" % (self.server.label, format % args))

    def _handle(self):
        app = self.server.app
        app.last_activity = time.monotonic()
        length = int(self.headers.get("Content-Length") or 0)
        if length < 0 or length > MAX_BODY:
            self._send(text_reply(413, "body too large"))
            return
        body = self.rfile.read(length) if length else b""
        path = unquote(urlsplit(self.path).path)
        if path.startswith("/__control/"):
            status, text = app.control(self.command, path, body)
            self._send(text_reply(status, text))
            return
        request = Request(self.server.kind, self.server.scheme, self.command, self.path,
                          self.headers, body)
        reply = app.answer(request)
        app.recorder.add(request, reply)
        self._send(reply)

    def _send(self, reply):
        if reply.delay:
            self.server.app.stop.wait(reply.delay)
        if reply.drop:
            # Reset rather than close: the client sees a broken connection.
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.close_connection = True
            return
        self.send_response(reply.status)
        for name, value in reply.headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(reply.body)))
        if reply.truncate is not None:
            self.send_header("Connection", "close")
        self.end_headers()
        if self.command != "HEAD":
            sent = reply.body if reply.truncate is None else reply.body[:reply.truncate]
            self.wfile.write(sent)
        self.wfile.flush()
        if reply.truncate is not None:
            self.close_connection = True


class Listener(ThreadingHTTPServer):
    """One listener: server kind ("delivery" or "web"), scheme, TLS context."""

    daemon_threads = True

    def __init__(self, app, kind, scheme, ssl_context=None, label=None):
        super().__init__(("127.0.0.1", 0), Handler)
        self.app = app
        self.kind = kind
        self.scheme = scheme
        self.ssl_context = ssl_context
        self.label = label or "%s.%s" % (kind, scheme)
        self.port = self.server_address[1]

    def finish_request(self, request, client_address):
        request.settimeout(CONNECTION_TIMEOUT)
        if self.ssl_context is None:
            super().finish_request(request, client_address)
            return
        # The handshake runs on the connection's own thread, not in accept.
        secure = self.ssl_context.wrap_socket(request, server_side=True)
        try:
            super().finish_request(secure, client_address)
        finally:
            secure.close()

    def handle_error(self, request, client_address):
        sys.stderr.write("%s: connection error: %s\n" % (self.label, sys.exc_info()[1]))
