"""Scripted replies: rules that a test sets for its session, and the reply
each rule describes.

A session is a name that a test puts in front of every path it requests
("/s/<session>/Delivery/CheckForUpdates.ashx"); its rules answer only its own
requests, so test programs that share the servers do not disturb each other.
Requests without a session, and requests no rule matches, get the servers'
canned default replies.

A rule (JSON object):
  method          "GET", "POST" or "*" (default "*")
  path            the path after the session, without the query, matched exactly
  operation       instead of path: a web-service operation ("getSubnodesOf"),
                  matching any path ending in "/zansrv.svc/<operation>"
  query_contains  text the query must contain
  body_contains   text the request body must contain (UTF-8)
  times           how often the rule answers before it is used up (default: always)
  reply           the reply (below)

A reply (JSON object), one body source at most:
  status          HTTP status (default 200)
  headers         extra headers {name: value}
  content_type    the Content-Type (a default follows from the body source)
  text            a UTF-8 text body
  base64          a binary body, base64-encoded
  file            a file of the servers' files folder
  index           the delivery server's update index of these file names
  serverlist      {"servers": [{host, port, srvapp}], "srvcount": n, "addresses": {key: url}}
  items           a zanItems reply of these nodes [{id, desc, code}]
  ok              true: a zanOk reply
  error           a zanError reply with this id
  filelist        a FILELIST document of these entries [{id, dt}]
  truncate        send only this many bytes of the body, then close (the
                  Content-Length still announces the whole body)
  delay           seconds to wait before answering (at most 60)
  drop            true: close the connection at once, with no reply at all
  auth            "user:password": answer 401 unless the request carries these
                  Basic credentials
"""

import base64
import os
import re
import threading

import documents

SESSION_NAME = re.compile(r"^[A-Za-z0-9_.-]{1,64}$")
MAX_DELAY = 60.0


class ScriptError(ValueError):
    """A rule or reply that cannot be used; the control request is refused."""


class Reply:
    """One reply as the listener sends it."""

    def __init__(self, status=200, body=b"", content_type="text/plain; charset=utf-8"):
        self.status = status
        self.body = body
        self.headers = {"Content-Type": content_type}
        self.truncate = None
        self.delay = 0.0
        self.drop = False

    def describe(self):
        """What the recording keeps of the reply."""
        if self.drop:
            return {"drop": True}
        out = {"status": self.status, "bytes": len(self.body)}
        if self.truncate is not None:
            out["truncate"] = self.truncate
        if self.delay:
            out["delay"] = self.delay
        return out


def text_reply(status, text):
    return Reply(status, text.encode("utf-8"))


def file_reply(files_dir, name):
    """A file of the files folder by its plain name; never a path outside it."""
    if not name or name != os.path.basename(name) or name in (".", ".."):
        return text_reply(400, "bad file name")
    path = os.path.join(files_dir, name)
    if not os.path.isfile(path):
        return text_reply(404, "no such file: %s" % name)
    with open(path, "rb") as f:
        return Reply(200, f.read(), "application/octet-stream")


def _body_of(wanted, files_dir):
    """(body, content type, file error reply) from the reply's body source."""
    xml = "text/xml; charset=utf-8"
    if "text" in wanted:
        return str(wanted["text"]).encode("utf-8"), "text/plain; charset=utf-8", None
    if "base64" in wanted:
        try:
            return base64.b64decode(wanted["base64"], validate=True), "application/octet-stream", None
        except ValueError as e:
            raise ScriptError("reply base64: %s" % e)
    if "file" in wanted:
        reply = file_reply(files_dir, str(wanted["file"]))
        return reply.body, reply.headers["Content-Type"], (reply if reply.status != 200 else None)
    if "index" in wanted:
        return documents.update_index(list(wanted["index"])), "text/xml; charset=utf-16", None
    if "serverlist" in wanted:
        sl = wanted["serverlist"]
        return (documents.server_list(sl.get("servers", []), sl.get("srvcount"),
                                      sl.get("addresses")), xml, None)
    if "items" in wanted:
        return documents.zan_items(list(wanted["items"])), xml, None
    if wanted.get("ok"):
        return documents.zan_ok(), xml, None
    if "error" in wanted:
        return documents.zan_error(wanted["error"]), xml, None
    if "filelist" in wanted:
        return documents.file_list(list(wanted["filelist"])), xml, None
    return b"", "text/plain; charset=utf-8", None


def build_reply(wanted, files_dir, authorization):
    """The Reply a rule's reply wanted describes for a request that carried the
    given Authorization header (or None)."""
    if not isinstance(wanted, dict):
        raise ScriptError("a reply must be an object")
    if "auth" in wanted:
        expected = "Basic " + base64.b64encode(str(wanted["auth"]).encode("utf-8")).decode("ascii")
        if authorization != expected:
            reply = text_reply(401, "authorization required")
            reply.headers["WWW-Authenticate"] = 'Basic realm="standin"'
            return reply
    body, content_type, failed = _body_of(wanted, files_dir)
    if failed is not None:
        return failed
    reply = Reply(int(wanted.get("status", 200)), body, wanted.get("content_type", content_type))
    if reply.status == 401:
        reply.headers["WWW-Authenticate"] = 'Basic realm="standin"'
    for name, value in wanted.get("headers", {}).items():
        reply.headers[str(name)] = str(value)
    if "truncate" in wanted:
        reply.truncate = max(0, min(int(wanted["truncate"]), len(body)))
    reply.delay = max(0.0, min(float(wanted.get("delay", 0)), MAX_DELAY))
    reply.drop = bool(wanted.get("drop", False))
    return reply


def _check_rule(rule):
    if not isinstance(rule, dict) or not isinstance(rule.get("reply"), dict):
        raise ScriptError("a rule must be an object with a reply object")
    if rule.get("method", "*") not in ("*", "GET", "POST", "PUT", "HEAD"):
        raise ScriptError("unknown method %r" % rule.get("method"))
    if "times" in rule and int(rule["times"]) < 1:
        raise ScriptError("times must be at least 1")
    # Build once with an empty files folder so that a bad reply is refused now
    # rather than when the client asks.
    build_reply(rule["reply"], "", None)


class Sessions:
    """The rules of every session, used up in order, first match first."""

    def __init__(self):
        self._lock = threading.Lock()
        self._rules = {}

    def set_rules(self, session, rules):
        if not SESSION_NAME.match(session):
            raise ScriptError("bad session name")
        if not isinstance(rules, list):
            raise ScriptError("rules must be a list")
        for rule in rules:
            _check_rule(rule)
        with self._lock:
            self._rules[session] = [dict(rule) for rule in rules]

    def take(self, session, method, path, query, body):
        """The reply wanted of the first rule that matches, or None."""
        with self._lock:
            for rule in self._rules.get(session, []):
                if rule.get("times", 1) < 1 or not _matches(rule, method, path, query, body):
                    continue
                if "times" in rule:
                    rule["times"] -= 1
                return rule["reply"]
        return None


def _matches(rule, method, path, query, body):
    if rule.get("method", "*") not in ("*", method):
        return False
    if "operation" in rule:
        if not path.endswith("/zansrv.svc/" + rule["operation"]):
            return False
    elif "path" in rule and rule["path"] != path:
        return False
    if rule.get("query_contains", "") not in query:
        return False
    text = body.decode("utf-8", "replace")
    return rule.get("body_contains", "") in text
