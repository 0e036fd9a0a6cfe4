"""Canned replies of the two servers for requests that no rule answers.

Delivery server:
  GET /Delivery/CheckForUpdates.ashx?ProductType=Database&Platform=Autocad
      the update index of the *.zan files of the files folder
  GET /downloadPublicFiles.ashx?file=<name>&type=db_for_AC
      that file of the files folder
Product-data web service (and content server):
  GET  /zansrv_v4.xml                  a server list naming this server's HTTP
                                       listener with the service path "/zan"
  POST <srvapp>/zansrv.svc/<operation> an empty zanItems list for the four node
                                       operations; 404 for getFamilyFile
  GET  /content/filelist.xml           a FILELIST of the files folder
  GET  /content/<name>                 that file of the files folder
Anything else: 404. Wrong queries and bodies: 400, so that a client that asks
wrongly notices.
"""

import os
from urllib.parse import parse_qs

import documents
from script import Reply, file_reply, text_reply

NODE_OPERATIONS = ("getManufacturers", "getSubnodesOf", "getSiblingsOf",
                   "getFamiliesInCriterias")
FAMILY_OPERATION = "getFamilyFile"
SERVICE_PATH = "/zan"


def delivery(request, files_dir):
    if request.method != "GET":
        return text_reply(405, "GET only")
    query = parse_qs(request.query, keep_blank_values=True)
    if request.path == "/Delivery/CheckForUpdates.ashx":
        if query.get("ProductType") != ["Database"] or query.get("Platform") != ["Autocad"]:
            return text_reply(400, "expected ProductType=Database&Platform=Autocad")
        names = sorted(n for n in os.listdir(files_dir) if n.lower().endswith(".zan"))
        return Reply(200, documents.update_index(names), "text/xml; charset=utf-16")
    if request.path == "/downloadPublicFiles.ashx":
        if query.get("type") != ["db_for_AC"] or len(query.get("file", [])) != 1:
            return text_reply(400, "expected file=<name>&type=db_for_AC")
        return file_reply(files_dir, query["file"][0])
    return text_reply(404, "not found")


def web_service(request, files_dir, own_port):
    if request.path == "/zansrv_v4.xml" and request.method == "GET":
        server = {"host": "127.0.0.1", "port": own_port,
                  "srvapp": request.session_prefix + SERVICE_PATH}
        return Reply(200, documents.server_list([server]), "text/xml; charset=utf-8")
    if "/zansrv.svc/" in request.path:
        if request.method != "POST":
            return text_reply(405, "POST only")
        if request.zanrequest is None:
            return text_reply(400, "expected a zanrequest document")
        operation = request.path.rsplit("/", 1)[1]
        if operation in NODE_OPERATIONS:
            return Reply(200, documents.zan_items([]), "text/xml; charset=utf-8")
        return text_reply(404, "no family file" if operation == FAMILY_OPERATION
                          else "unknown operation")
    if request.path == "/content/filelist.xml" and request.method == "GET":
        return Reply(200, documents.file_list(documents.folder_entries(files_dir)),
                     "text/xml; charset=utf-8")
    if request.path.startswith("/content/") and request.method == "GET":
        return file_reply(files_dir, request.path[len("/content/"):])
    return text_reply(404, "not found")
