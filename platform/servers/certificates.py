"""The test certificate authority and the servers' certificates, made with
openssl into the servers' build folder at every start (never committed).

  ca.pem, ca.der, ca.key      the test CA; the fixture makes the Wine prefix
                              trust ca.der as a root
  server.pem, server.key      127.0.0.1's certificate, issued by the test CA
  untrusted.pem, untrusted.key  a self-signed certificate of 127.0.0.1 that
                              nothing trusts: a client whose certificate
                              checks are on must refuse it
"""

import os
import subprocess
import tempfile

DAYS = "7"
SERVER_EXTENSIONS = """\
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:127.0.0.1, DNS:localhost
"""


def _openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE)


def ca_subject(name):
    """The CA's subject; the trust tool replaces an older root of the same
    subject, so the prefix holds one test CA per build folder name."""
    return "/O=KelvZan test/CN=KelvZan test CA %s" % name


def generate(folder, name):
    """Writes a fresh CA and both server certificates into folder."""
    p = lambda f: os.path.join(folder, f)
    for f in ("ca.key", "server.key", "untrusted.key"):
        if os.path.exists(p(f)):
            os.remove(p(f))
    _openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", DAYS,
             "-keyout", p("ca.key"), "-out", p("ca.pem"), "-subj", ca_subject(name),
             "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    _openssl("x509", "-in", p("ca.pem"), "-outform", "DER", "-out", p("ca.der"))

    with tempfile.TemporaryDirectory() as work:
        csr = os.path.join(work, "server.csr")
        ext = os.path.join(work, "server.ext")
        with open(ext, "w") as f:
            f.write(SERVER_EXTENSIONS)
        _openssl("req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", p("server.key"),
                 "-out", csr, "-subj", "/O=KelvZan test/CN=127.0.0.1")
        _openssl("x509", "-req", "-in", csr, "-CA", p("ca.pem"), "-CAkey", p("ca.key"),
                 "-set_serial", "0x" + os.urandom(8).hex(), "-days", DAYS,
                 "-extfile", ext, "-out", p("server.pem"))
        _openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", DAYS,
                 "-keyout", p("untrusted.key"), "-out", p("untrusted.pem"),
                 "-subj", "/O=KelvZan test/CN=127.0.0.1",
                 "-addext", "subjectAltName=IP:127.0.0.1,DNS:127.0.0.1,DNS:localhost")
    for f in ("ca.key", "server.key", "untrusted.key"):
        os.chmod(p(f), 0o600)
