"""The documents the two servers answer with, built from plain values.

Delivery server: the database update index (UTF-16, as the radiator program
reads it). Product-data web service: the server list "zansrv_v4.xml", the
reply documents zanItems / zanOk / zanError. Content server: the FILELIST
document in exactly the form the catalogue writes its local list.
"""

import datetime
import os
from xml.sax.saxutils import escape


def _elements(values, fields):
    """The given fields of values, in this order, as escaped text elements."""
    return "".join("<%s>%s</%s>" % (f, escape(str(values[f])), f) for f in fields if f in values)


def update_index(names):
    """The update index: root, "products", one "FileUpdate" with "Name" per file.

    The client reads the bytes as UTF-16, so they go out as UTF-16LE with a
    byte order mark."""
    parts = ['<?xml version="1.0" encoding="utf-16"?>',
             "<DeliveryIndex><products>"]
    for name in names:
        parts.append("<FileUpdate><Name>%s</Name></FileUpdate>" % escape(name))
    parts.append("</products></DeliveryIndex>")
    return ("\ufeff" + "".join(parts)).encode("utf-16-le")


def server_list(servers, srvcount=None, addresses=None):
    """The web service's server list: srvcount, one srv per server, then any
    download addresses (element name -> address text)."""
    count = len(servers) if srvcount is None else srvcount
    parts = ['<?xml version="1.0" encoding="utf-8" ?>', "<zansrv>"]
    parts.append("<srvcount>%s</srvcount>" % escape(str(count)))
    for server in servers:
        parts.append("<srv>%s</srv>" % _elements(server, ("host", "port", "srvapp")))
    for key, address in (addresses or {}).items():
        parts.append("<%s>%s</%s>" % (key, escape(address), key))
    parts.append("</zansrv>")
    return "".join(parts).encode("utf-8")


def zan_items(items):
    """A zanItems reply: one child per node with id, desc and (families,
    sub-families, sizes) code."""
    parts = ['<?xml version="1.0" encoding="utf-8" ?>', "<zanItems>"]
    for item in items:
        parts.append("<item>%s</item>" % _elements(item, ("id", "desc", "code")))
    parts.append("</zanItems>")
    return "".join(parts).encode("utf-8")


def zan_ok():
    return b'<?xml version="1.0" encoding="utf-8" ?><zanOk></zanOk>'


def zan_error(error_id):
    return ('<?xml version="1.0" encoding="utf-8" ?><zanError><id>%s</id></zanError>'
            % escape(str(error_id))).encode("utf-8")


def file_list(entries):
    """A FILELIST document, line for line as the catalogue writes its local
    list (CR LF line ends, ids in UTF-8 unescaped, dates as decimals)."""
    lines = ['<?xml version="1.0" encoding="utf-8" ?>', " <FILELIST>"]
    for entry in entries:
        lines += ["  <i>", "  <id>%s</id>" % entry["id"], "  <dt>%d</dt>" % int(entry["dt"]),
                  "  </i>"]
    lines.append(" </FILELIST>")
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def folder_entries(folder):
    """FILELIST entries of the files in a folder, dated by their last write
    (yyyymmdd)."""
    entries = []
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            stamp = datetime.datetime.fromtimestamp(os.path.getmtime(path))
            entries.append({"id": name, "dt": int(stamp.strftime("%Y%m%d"))})
    return entries
