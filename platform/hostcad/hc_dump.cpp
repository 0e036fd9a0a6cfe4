// The drawing dump: the working database as readable text for tests.
//
//   drawing "Drawing1.dwg" release 20.0
//   layers
//     "0" color 7 linetype "CONTINUOUS" [frozen] [off] [vpfrozen] [locked]
//   linetypes
//     "CONTINUOUS"
//   regapps
//     "VARN"
//   block "*Model_Space"
//     line 2A layer "0" color 256 from (0,0,0) to (10,0,0)
//       xdata "VARN" 1000 "Width=1.500"
//     insert 2B layer "0" color 256 block "B" at (1,2,0) scale (1,1,1) rotation 0 normal (0,0,1)
//       attribute 2C layer "0" color 256 tag "T" text "v" at (1,2,0)
//   block "B"
//     attdef 2D layer "0" color 256 tag "T" prompt "Code" text "v" at (0,0,0)
//
// Each entity is one line: its kind, handle, layer, colour index, linetype
// when not BYLAYER, "invisible" when hidden, then its geometry; erased
// objects are left out. Numbers are written with up to 10 significant
// digits; below 1e-12 in size they are written 0.
#include <cmath>

#include "hc_session.h"

namespace {

std::wstring number(double value) {
  // Values below 1e-12 in size become 0, so -0 and noise such as 1e-17 both print "0". %.10g keeps
  // 10 significant digits, so 0.52359877559829887 prints as 0.5235987756.
  if (std::fabs(value) < 1e-12) value = 0;  // no "-0" and no rounding noise
  return hcFormat(L"%.10g", value);
}

std::wstring point(const AcGePoint3d& p) {
  return L"(" + number(p.x) + L"," + number(p.y) + L"," + number(p.z) + L")";
}

// A vector is printed as the point it reaches from the origin.
std::wstring vector(const AcGeVector3d& v) { return point(AcGePoint3d::kOrigin + v); }

// A null text prints as an empty pair of quotes.
std::wstring quoted(const ACHAR* text) { return L"\"" + std::wstring(text ? text : L"") + L"\""; }

std::wstring handleOf(AcDbObjectId id) {
  ACHAR text[20] = L"";
  // The handle is written as text into a 20-character buffer.
  id.handle().getIntoAsciiBuffer(text, 20);
  return text;
}

std::wstring xdataLines(const AcDbObject* object, const std::wstring& indent) {
  std::wstring out;
  // The chain from xData is walked once and released at the end with acutRelRb.
  resbuf* chain = object->xData();
  std::wstring app;
  for (resbuf* rb = chain; rb; rb = rb->rbnext) {
    // A 1001 item names the application for the items after it and is not printed itself. Items
    // before any 1001 get an empty application name.
    if (rb->restype == 1001) {
      app = rb->resval.rstring ? rb->resval.rstring : L"";
      continue;
    }
    std::wstring value;
    int type = rb->restype;
    // Strings are codes 1000-1003 and 1005, points 1010-1013, reals 1040-1042, a short 1070 and a
    // long 1071. Binary data (1004) is shown only by its size. Any other code prints with no
    // value.
    if ((type >= 1000 && type <= 1003) || type == 1005)
      value = quoted(rb->resval.rstring);
    else if (type >= 1010 && type <= 1013)
      value = point(AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]));
    else if (type >= 1040 && type <= 1042)
      value = number(rb->resval.rreal);
    else if (type == 1070)
      value = hcFormat(L"%d", rb->resval.rint);
    else if (type == 1071)
      value = hcFormat(L"%ld", static_cast<long>(rb->resval.rlong));
    else if (type == 1004)
      value = hcFormat(L"%d bytes", rb->resval.rbinary.clen);
    out += indent + L"xdata " + quoted(app.c_str()) + hcFormat(L" %d ", type) + value + L"\n";
  }
  acutRelRb(chain);
  return out;
}

std::wstring entityHead(const wchar_t* kind, const AcDbEntity* e) {
  std::wstring line = std::wstring(kind) + L" " + handleOf(e->objectId()) + L" layer " +
                      quoted(e->layerName()) + hcFormat(L" color %d", e->colorIndex());
  // The linetype is printed only when it differs from BYLAYER.
  if (!hcSameName(e->linetypeName(), L"BYLAYER")) line += L" linetype " + quoted(e->linetypeName());
  if (e->visibility() == AcDb::kInvisible) line += L" invisible";
  return line;
}

std::wstring recordName(AcDbObjectId id) {
  // peek reads the object without opening it. An id that is not a symbol table record prints as
  // "?".
  AcDbSymbolTableRecord* record = AcDbSymbolTableRecord::cast(HcStore::peek(id));
  return record ? record->name() : L"?";
}

// The first line of an entity: its kind, properties and geometry.
std::wstring entityText(const AcDbEntity* e) {
  // Order matters: attributes and attribute definitions derive from AcDbText, so they are tested
  // before text, or they would print as "text".
  if (const AcDbLine* line = AcDbLine::cast(e))
    return entityHead(L"line", e) + L" from " + point(line->startPoint()) + L" to " +
           point(line->endPoint());
  if (const AcDbCircle* circle = AcDbCircle::cast(e))
    return entityHead(L"circle", e) + L" center " + point(circle->center()) + L" radius " +
           number(circle->radius()) + L" normal " + vector(circle->normal());
  if (const AcDbEllipse* ellipse = AcDbEllipse::cast(e))
    return entityHead(L"ellipse", e) + L" center " + point(ellipse->center()) + L" major " +
           vector(ellipse->majorAxis()) + L" ratio " + number(ellipse->radiusRatio()) +
           L" angles " + number(ellipse->startAngle()) + L" " + number(ellipse->endAngle()) +
           L" normal " + vector(ellipse->normal());
  if (const AcDbFace* face = AcDbFace::cast(e)) {
    std::wstring text = entityHead(L"face", e);
    // All four corners are always printed. A face built from three points repeats its third point
    // as the fourth.
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
      AcGePoint3d p;
      bool visible = true;
      face->getVertexAt(i, p);
      face->isEdgeVisibleAt(i, visible);
      text += L" " + point(p) + (visible ? L"" : L" hidden");
    }
    return text;
  }
  if (const AcDbAttribute* attribute = AcDbAttribute::cast(e))
    return entityHead(L"attribute", e) + L" tag " + quoted(attribute->tagConst()) + L" text " +
           quoted(attribute->textStringConst()) + L" at " + point(attribute->position());
  if (const AcDbAttributeDefinition* definition = AcDbAttributeDefinition::cast(e))
    return entityHead(L"attdef", e) + L" tag " + quoted(definition->tagConst()) + L" prompt " +
           quoted(definition->promptConst()) + L" text " + quoted(definition->textStringConst()) +
           L" at " + point(definition->position());
  if (const AcDbText* text = AcDbText::cast(e))
    return entityHead(L"text", e) + L" text " + quoted(text->textStringConst()) + L" at " +
           point(text->position());
  if (const AcDbBlockReference* ref = AcDbBlockReference::cast(e)) {
    AcGeScale3d s = ref->scaleFactors();
    return entityHead(L"insert", e) + L" block " +
           quoted(recordName(ref->blockTableRecord()).c_str()) + L" at " + point(ref->position()) +
           L" scale " + point(AcGePoint3d(s.sx, s.sy, s.sz)) + L" rotation " +
           number(ref->rotation()) + L" normal " + vector(ref->normal());
  }
  if (const HcPartEntity* part = HcPartEntity::cast(e))
    return entityHead(L"part", e) + L" type " + quoted(part->typeDefine()) + L" at " +
           point(part->position()) + L" direction " + vector(part->direction()) + L" normal " +
           vector(part->normal());
  // Any other entity prints its common properties and its class name.
  return entityHead(L"entity", e) + L" class " + e->isA()->name();
}

// An entity with its nested lines: extended data, a part's properties, a
// reference's attributes.
std::wstring entityLines(const AcDbEntity* e, const std::wstring& indent) {
  const std::wstring inner = indent + L"  ";
  // Nested lines are indented two more spaces. Extended data comes first, then a part's
  // properties, then a reference's attributes.
  std::wstring out = indent + entityText(e) + L"\n" + xdataLines(e, inner);
  if (const HcPartEntity* part = HcPartEntity::cast(e)) {
    for (Adesk::UInt32 i = 0; i < part->numProperties(); ++i)
      out += inner + L"property " + quoted(part->propertyNameAt(i)) + L" " +
             quoted(part->propertyValueAt(i)) + L"\n";
  }
  if (const AcDbBlockReference* ref = AcDbBlockReference::cast(e)) {
    AcDbObjectIterator* it = ref->attributeIterator();
    // Attributes are printed through entityLines, so their extended data appears too. Erased or
    // unresolved ids are skipped, and the iterator is deleted here.
    for (it->start(); !it->done(); it->step()) {
      AcDbEntity* attribute = AcDbEntity::cast(HcStore::peek(it->objectId()));
      if (attribute && !attribute->isErased()) out += entityLines(attribute, inner);
    }
    delete it;
  }
  return out;
}

template <class Visit>
void forEachRecord(AcDbObjectId tableId, Visit visit) {
  // Records are visited in table order. A missing table visits nothing, and records that are
  // erased or do not resolve are skipped.
  AcDbSymbolTable* table = AcDbSymbolTable::cast(HcStore::peek(tableId));
  if (!table) return;
  for (Adesk::UInt32 i = 0; i < table->numRecords(); ++i) {
    AcDbObject* record = HcStore::peek(table->recordAt(i));
    if (record && !record->isErased()) visit(record);
  }
}

}  // namespace

std::wstring hcDumpText(AcDbDatabase* db) {
  HcSession& s = hcSession();
  // The file name is empty when the session has no document. The release is written as
  // major.minor.
  std::wstring out = L"drawing " + quoted(s.document ? s.document->fileName() : L"") +
                     hcFormat(L" release %d.%d\n", s.releaseMajor, s.releaseMinor);
  out += L"layers\n";
  forEachRecord(db->layerTableId(), [&](AcDbObject* object) {
    AcDbLayerTableRecord* layer = AcDbLayerTableRecord::cast(object);
    std::wstring linetype = recordName(layer->linetypeObjectId());
    out += L"  " + quoted(layer->name()) + hcFormat(L" color %d", layer->color().colorIndex()) +
           L" linetype " + quoted(layer->linetypeObjectId().isNull() ? L"" : linetype.c_str());
    // The flags are written in a fixed order, and only those that are set appear.
    if (layer->isFrozen()) out += L" frozen";
    if (layer->isOff()) out += L" off";
    if (layer->VPDFLT()) out += L" vpfrozen";
    if (layer->isLocked()) out += L" locked";
    out += L"\n" + xdataLines(layer, L"    ");
  });
  out += L"linetypes\n";
  forEachRecord(db->linetypeTableId(), [&](AcDbObject* object) {
    out += L"  " + quoted(AcDbSymbolTableRecord::cast(object)->name()) + L"\n";
  });
  out += L"regapps\n";
  forEachRecord(db->regAppTableId(), [&](AcDbObject* object) {
    out += L"  " + quoted(AcDbSymbolTableRecord::cast(object)->name()) + L"\n";
  });
  // Every block record is printed, model and paper space included, each followed by its live
  // entities in block order.
  forEachRecord(db->blockTableId(), [&](AcDbObject* object) {
    AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(object);
    out += L"block " + quoted(block->name()) + L"\n";
    for (Adesk::UInt32 i = 0; i < block->numEntities(); ++i) {
      AcDbEntity* entity = AcDbEntity::cast(HcStore::peek(block->entityAt(i)));
      if (entity && !entity->isErased()) out += entityLines(entity, L"  ");
    }
  });
  return out;
}
