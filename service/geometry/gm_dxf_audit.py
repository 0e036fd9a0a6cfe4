#!/usr/bin/python3
"""Reads a DXF file written by the geometry kernel's fixed-model test with an
independent reader (the distribution's ezdxf) and audits it: a read error, an
audit error or a fix the audit had to make fails, and so does a document that
is not one inserted block holding every kind of entity the model writes.
Usage: gm_dxf_audit.py FILE.dxf [KIND ...]
(the kinds the block must hold; by default those of the fixed model)"""
import sys

import ezdxf

EXPECTED_KINDS = {"LINE", "ELLIPSE", "ARC", "3DFACE", "POLYLINE", "TEXT"}


def main(path, expected_kinds=EXPECTED_KINDS):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    for error in auditor.errors:
        print("error:", error.message)
    for fix in auditor.fixes:
        print("fix:", fix.message)
    inserts = [e for e in doc.modelspace()]
    print(f"{path}: read as {doc.dxfversion}, model space {[e.dxftype() for e in inserts]}")
    if auditor.errors or auditor.fixes:
        return 1
    if len(inserts) != 1 or inserts[0].dxftype() != "INSERT":
        print("model space does not hold exactly one INSERT")
        return 1
    block = doc.blocks.get(inserts[0].dxf.name)
    if block is None:
        print("the inserted block is missing")
        return 1
    kinds = [e.dxftype() for e in block]
    print(f"block {block.name}: {kinds}")
    missing = set(expected_kinds) - set(kinds)
    if missing:
        print("entities missing from the block:", sorted(missing))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:] or EXPECTED_KINDS))
