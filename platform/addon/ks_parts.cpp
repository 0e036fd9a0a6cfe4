// Parts of the add-on as HcPartEntity objects of the host drawing.
#include "ks_parts.h"

#include "ks_project.h"
#include "ks_text.h"

namespace {

// Used as the starting best distance in ksFindAttachment, so a free connection farther than this
// from the requested point is never chosen; a distance of exactly 1.0 still qualifies because that
// test is `distance > best`.
const double kConnectionReach = 1.0;  // drawing units between a pipe end and a connection

// A part opened by id, closed at the end of the scope.
class OpenPart {
 public:
  // The id is read as the text of an entity handle. A missing working database, a null handle or
  // an unknown handle leaves m_part null. An entity that opens but does not cast to HcPartEntity
  // is closed at once, so only a part stays open for the scope.
  OpenPart(const std::wstring& id, AcDb::OpenMode mode) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbHandle handle(id.c_str());
    AcDbObjectId objectId;
    if (!db || handle.isNull() || db->getAcDbObjectId(objectId, false, handle) != Acad::eOk) return;
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, objectId, mode) != Acad::eOk) return;
    m_part = HcPartEntity::cast(entity);
    if (!m_part) entity->close();
  }
  // Closes only what the constructor kept open; a failed open has nothing to close.
  ~OpenPart() {
    if (m_part) m_part->close();
  }
  // Copying is refused because two copies would close the same entity twice.
  OpenPart(const OpenPart&) = delete;
  OpenPart& operator=(const OpenPart&) = delete;
  // Yields null when nothing was opened, so callers must go through check first or test the
  // pointer, as ksErasePart does for neighbours.
  HcPartEntity* operator->() const { return m_part; }
  // 0, or kKsNoPart with the reason.
  int check(const std::wstring& id, std::wstring& error) const {
    // Returning kKsDone (0) on success lets callers write `if (int result = part.check(id, error))
    // return result;`.
    if (m_part) return kKsDone;
    error = L"There is no part " + id + L" in the drawing.";
    return kKsNoPart;
  }

 private:
  // Non-null only while the entity is open; the destructor closes it.
  HcPartEntity* m_part = nullptr;
};

// For example, index 2 and leaf "Position/LCS" give "/Part/Connection[2]/Position/LCS".
std::wstring connectionPath(int index, const wchar_t* leaf) {
  return ksFormat(L"/Part/Connection[%d]/%s", index, leaf);
}

// Copies the entity's current placement so that ksFrame can build the part's coordinate system
// from it.
KsPlacement placementOf(const HcPartEntity* part) {
  KsPlacement p;
  p.position = part->position();
  p.direction = part->direction();
  p.normal = part->normal();
  return p;
}

// The property's value, found without regard to case.
const ACHAR* findProperty(const HcPartEntity* part, const std::wstring& path,
                          std::wstring* exactName = nullptr) {
  // Linear scan in property order; the first name that matches without regard to case wins, and
  // exactName receives that stored spelling. Null when no name matches.
  for (Adesk::UInt32 i = 0; i < part->numProperties(); ++i) {
    if (!ksSameText(part->propertyNameAt(i), path)) continue;
    if (exactName) *exactName = part->propertyNameAt(i);
    return part->propertyValueAt(i);
  }
  return nullptr;
}

// The count is the highest connection index plus one, so gaps still count: properties only for
// Connection[0] and Connection[3] give 4.
int connectionCount(const HcPartEntity* part) {
  std::vector<std::wstring> names;
  for (Adesk::UInt32 i = 0; i < part->numProperties(); ++i)
    names.push_back(part->propertyNameAt(i));
  return ksCountIndexed(names, L"/Part/Connection");
}

// The parse result is not checked; the components start at 0 before ksParseTriple is called.
AcGeVector3d asVector(const std::wstring& text) {
  double x = 0, y = 0, z = 0;
  ksParseTriple(text, x, y, z);
  return AcGeVector3d(x, y, z);
}

// Sets a property on a part open for write; false when the host refused.
bool put(HcPartEntity* part, const std::wstring& path, const std::wstring& value) {
  // When no property matches, the caller's spelling is used and a new property is made. An
  // existing property is written under its stored name, so "/part/x" after "/Part/X" updates that
  // entry instead of adding a second one.
  std::wstring name = path;
  findProperty(part, path, &name);  // keep the spelling it was first set with
  return part->setProperty(name.c_str(), value.c_str()) == Acad::eOk;
}

// Stores a world connection as connection `index` of the part.
bool putConnection(HcPartEntity* part, int index, const KsConnection& c) {
  // The inverse of the part's frame maps world coordinates into part coordinates. The point takes
  // the translation; AcGeVector3d::transformBy applies only the linear part, so direction and
  // normal are just rotated.
  AcGeMatrix3d toLocal = ksFrame(placementOf(part)).inverse();
  AcGePoint3d p = c.position;
  p.transformBy(toLocal);
  AcGeVector3d d = c.direction, n = c.normal;
  d.transformBy(toLocal);
  n.transformBy(toLocal);
  // The && chain stops at the first property the host refuses; the properties written before it
  // stay written. An empty connectedTo is stored as "0", the open-end marker.
  return put(part, connectionPath(index, L"Position/LCS"), ksTriple(p.x, p.y, p.z)) &&
         put(part, connectionPath(index, L"Direction/LCS"), ksTriple(d.x, d.y, d.z)) &&
         put(part, connectionPath(index, L"Normal/LCS"), ksTriple(n.x, n.y, n.z)) &&
         put(part, connectionPath(index, L"ConnectedTo"),
             c.connectedTo.empty() ? L"0" : c.connectedTo);
}

// A missing property, an empty value and "0" all count as an open end.
bool isOpenEnd(const ACHAR* connectedTo) {
  return !connectedTo || !*connectedTo || std::wstring(connectedTo) == L"0";
}

// The world form of a "/WCS" path kept in part coordinates ("/LCS").
bool worldValue(const HcPartEntity* part, const std::wstring& path, std::wstring& value) {
  // Only paths ending in "/WCS" (any case) are answered. For example,
  // "/Part/Connection[1]/Position/WCS" has the base "/Part/Connection[1]/Position" and reads
  // "/Part/Connection[1]/Position/LCS".
  const std::wstring suffix = L"/WCS";
  if (path.size() < suffix.size() || !ksSameText(path.substr(path.size() - 4), suffix))
    return false;
  const std::wstring base = path.substr(0, path.size() - 4);
  const ACHAR* local = findProperty(part, base + L"/LCS");
  if (!local) return false;
  AcGeMatrix3d toWorld = ksFrame(placementOf(part));
  AcGeVector3d v = asVector(local);
  // A base ending in "/Position" (9 characters) is a point and takes the frame's translation; any
  // other base, such as Direction or Normal, is a vector and is only rotated.
  bool isPoint = base.size() >= 9 && ksSameText(base.substr(base.size() - 9), L"/Position");
  if (isPoint) {
    // Adding to the origin turns the parsed vector into a point, so that transformBy also applies
    // the translation.
    AcGePoint3d p = AcGePoint3d::kOrigin + v;
    p.transformBy(toWorld);
    value = ksTriple(p.x, p.y, p.z);
  } else {
    v.transformBy(toWorld);
    value = ksTriple(v.x, v.y, v.z);
  }
  return true;
}

}  // namespace

// The frame comes from the direction and normal by Gram-Schmidt; a zero direction falls back on
// the world X axis.
AcGeMatrix3d ksFrame(const KsPlacement& placement) {
  AcGeVector3d x = placement.direction;
  if (x.isZeroLength()) x = AcGeVector3d::kXAxis;
  x.normalize();
  // Removes the normal's component along x. For example, direction (2,0,0) and normal (1,0,1) give
  // x = (1,0,0) and z = (1,0,1) - (1,0,0)*1 = (0,0,1).
  AcGeVector3d z = placement.normal - x * placement.normal.dotProduct(x);
  if (z.isZeroLength())
    z = x.isParallelTo(AcGeVector3d::kZAxis) ? AcGeVector3d::kXAxis.crossProduct(x)
                                             : x.crossProduct(AcGeVector3d::kZAxis).crossProduct(x);
  z.normalize();
  AcGeMatrix3d frame;
  // y = z×x completes a right-handed orthonormal set. setCoordSystem maps part coordinates to
  // world, with the part's position as origin.
  frame.setCoordSystem(placement.position, x, z.crossProduct(x), z);
  return frame;
}

// The entity is built and filled in memory before it is appended. putConnection therefore converts
// the given world connections against the new entity's own placement.
int ksNewPart(const std::wstring& type, const KsPlacement& placement,
              const KsProperties& properties, const std::vector<KsConnection>& connections,
              std::wstring& id, std::wstring& error) {
  HcPartEntity* part =
      new HcPartEntity(type.c_str(), placement.position, placement.direction, placement.normal);
  for (const auto& property : properties) put(part, property.first, property.second);
  for (size_t i = 0; i < connections.size(); ++i)
    putConnection(part, static_cast<int>(i), connections[i]);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* blocks = nullptr;
  AcDbBlockTableRecord* space = nullptr;
  // Without a working database the status becomes eNoDatabase, and the later steps are skipped by
  // the status checks.
  Acad::ErrorStatus es = db ? db->getBlockTable(blocks, AcDb::kForRead) : Acad::eNoDatabase;
  if (es == Acad::eOk) {
    es = blocks->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
    // The block table is needed only to reach model space, so it is closed as soon as model space
    // is open.
    blocks->close();
  }
  AcDbObjectId objectId;
  if (es == Acad::eOk) {
    es = space->appendAcDbEntity(objectId, part);
    space->close();
  }
  if (es != Acad::eOk) {
    delete part;
    error = ksFormat(L"The drawing refused the new part (status %d).", static_cast<int>(es));
    return kKsHostFailed;
  }
  part->close();
  // The handle's hexadecimal text becomes the id; OpenPart reads the same text back through
  // AcDbHandle.
  ACHAR text[20] = L"";
  objectId.handle().getIntoAsciiBuffer(text, 20);
  id = text;
  return kKsDone;
}

int ksGetPartAttribute(const std::wstring& id, const std::wstring& path, std::wstring& value,
                       std::wstring& error) {
  // Lookup order: a "Count(...)" form, then the three placement paths and the type define from the
  // entity itself, then a stored property, and last a "/WCS" value derived from its "/LCS"
  // property.
  OpenPart part(id, AcDb::kForRead);
  if (int result = part.check(id, error)) return result;
  const std::wstring countPrefix = L"Count(";
  if (ksStartsWith(path, countPrefix) && path.back() == L')') {
    std::vector<std::wstring> names;
    for (Adesk::UInt32 i = 0; i < part->numProperties(); ++i)
      names.push_back(part->propertyNameAt(i));
    // substr(6, size - 7) strips the 6-character "Count(" and the closing ")"; for example,
    // "Count(/Part/Connection)" counts "/Part/Connection".
    value = ksFormat(L"%d", ksCountIndexed(names, path.substr(6, path.size() - 7)));
    return kKsDone;
  }
  // The part's own world placement comes from the entity, not from stored properties.
  AcGePoint3d p = part->position();
  AcGeVector3d d = part->direction(), n = part->normal();
  if (ksSameText(path, L"/Part/Position/WCS"))
    value = ksTriple(p.x, p.y, p.z);
  else if (ksSameText(path, L"/Part/Direction/WCS"))
    value = ksTriple(d.x, d.y, d.z);
  else if (ksSameText(path, L"/Part/Normal/WCS"))
    value = ksTriple(n.x, n.y, n.z);
  else if (ksSameText(path, L"/Part/Type/Define"))
    value = part->typeDefine();
  else if (const ACHAR* stored = findProperty(part.operator->(), path))
    value = stored;
  else if (!worldValue(part.operator->(), path, value)) {
    // Reached only when no stored property matches and no "/WCS" value can be derived.
    error = L"The part " + id + L" has no attribute " + path + L".";
    return kKsUnknownPath;
  }
  return kKsDone;
}

int ksSetPartAttribute(const std::wstring& id, const std::wstring& path, const std::wstring& value,
                       std::wstring& error) {
  // The part is opened for write before the path is known, so a part id that cannot be opened
  // fails with kKsNoPart for every path.
  OpenPart part(id, AcDb::kForWrite);
  if (int result = part.check(id, error)) return result;
  KsPlacement placement = placementOf(part.operator->());
  AcGeVector3d* placed = nullptr;
  // The position is kept as a vector so that one AcGeVector3d pointer can aim at whichever of the
  // three placement values the path names.
  AcGeVector3d position = placement.position.asVector();
  if (ksSameText(path, L"/Part/Position/WCS"))
    placed = &position;
  else if (ksSameText(path, L"/Part/Direction/WCS"))
    placed = &placement.direction;
  else if (ksSameText(path, L"/Part/Normal/WCS"))
    placed = &placement.normal;
  if (placed) {
    // A value that does not parse returns before setPlacement, so the entity keeps its placement.
    if (!ksParseTriple(value, placed->x, placed->y, placed->z)) {
      error = L"\"" + value + L"\" is not a point.";
      return kKsBadArgument;
    }
    // All three placement values are written together, with the two that the path did not name
    // passed through unchanged.
    part->setPlacement(AcGePoint3d::kOrigin + position, placement.direction, placement.normal);
    return kKsDone;
  }
  // The type define and the counts are derived on reading and are refused here.
  if (ksSameText(path, L"/Part/Type/Define") || ksStartsWith(path, L"Count(")) {
    error = L"The attribute " + path + L" cannot be set.";
    return kKsBadArgument;
  }
  if (!put(part.operator->(), path, value)) {
    error = L"The drawing refused the attribute " + path + L".";
    return kKsHostFailed;
  }
  return kKsDone;
}

// The output is cleared first, so any failure leaves it empty.
int ksPartConnections(const std::wstring& id, std::vector<KsConnection>& connections,
                      std::wstring& error) {
  connections.clear();
  OpenPart part(id, AcDb::kForRead);
  if (int result = part.check(id, error)) return result;
  int count = connectionCount(part.operator->());
  for (int i = 0; i < count; ++i) {
    KsConnection c;
    std::wstring text;
    // A connection whose "/LCS" property is missing keeps the KsConnection default for that value.
    if (worldValue(part.operator->(), connectionPath(i, L"Position/WCS"), text))
      c.position = AcGePoint3d::kOrigin + asVector(text);
    if (worldValue(part.operator->(), connectionPath(i, L"Direction/WCS"), text))
      c.direction = asVector(text);
    if (worldValue(part.operator->(), connectionPath(i, L"Normal/WCS"), text))
      c.normal = asVector(text);
    const ACHAR* to = findProperty(part.operator->(), connectionPath(i, L"ConnectedTo"));
    // Every open end comes out as exactly "0", which ksFindAttachment and ksErasePart compare
    // against.
    c.connectedTo = isOpenEnd(to) ? L"0" : to;
    connections.push_back(c);
  }
  return kKsDone;
}

int ksFindAttachment(const std::wstring& to, const AcGePoint3d* at, KsAttachment& attachment,
                     std::wstring& error) {
  std::vector<KsConnection> connections;
  // Connections come in world coordinates, so distances to `at` are world distances.
  if (int result = ksPartConnections(to, connections, error)) return result;
  attachment = KsAttachment();
  attachment.to = to;
  // The first free connection within reach is taken, and a later one replaces it only when
  // strictly closer. For example, free ends at 0.5, 0.5 and 1.2 keep the first. Without `at` every
  // distance is 0, so the first free connection wins.
  double best = kConnectionReach;
  for (size_t i = 0; i < connections.size(); ++i) {
    // Only open ends are candidates; connected ones are skipped.
    if (connections[i].connectedTo != L"0") continue;
    double distance = at ? connections[i].position.distanceTo(*at) : 0;
    if (distance > best || (attachment.index >= 0 && distance >= best)) continue;
    best = distance;
    attachment.index = static_cast<int>(i);
    attachment.position = connections[i].position;
  }
  if (attachment.index >= 0) return kKsDone;
  // A branch on the part: where asked, else at the part's own position.
  if (at) {
    attachment.position = *at;
    return kKsDone;
  }
  std::wstring position;
  // Opens the part a second time, through the attribute reader, to get its world position.
  if (int result = ksGetPartAttribute(to, L"/Part/Position/WCS", position, error)) return result;
  attachment.position = AcGePoint3d::kOrigin + asVector(position);
  return kKsDone;
}

int ksApplyAttachment(const KsAttachment& attachment, const std::wstring& id, std::wstring& error) {
  OpenPart part(attachment.to, AcDb::kForWrite);
  if (int result = part.check(attachment.to, error)) return result;
  // An existing connection only gets the new part's id.
  if (attachment.index >= 0) {
    put(part.operator->(), connectionPath(attachment.index, L"ConnectedTo"), id);
    return kKsDone;
  }
  KsConnection branch;
  branch.position = attachment.position;
  branch.direction = part->direction();
  branch.normal = part->normal();
  branch.connectedTo = id;
  // The branch becomes a new connection at index connectionCount, one past the highest existing
  // index. It takes the part's direction and normal, and putConnection stores it in part
  // coordinates.
  putConnection(part.operator->(), connectionCount(part.operator->()), branch);
  return kKsDone;
}

int ksErasePart(const std::wstring& id, std::wstring& error) {
  std::vector<KsConnection> connections;
  // The connections are read before the erase because the neighbours are found through them.
  if (int result = ksPartConnections(id, connections, error)) return result;
  {
    // The inner scope closes the erased part before any neighbour is opened.
    OpenPart part(id, AcDb::kForWrite);
    if (int result = part.check(id, error)) return result;
    if (part->erase() != Acad::eOk) {
      error = L"The drawing refused to erase the part " + id + L".";
      return kKsHostFailed;
    }
  }
  for (const KsConnection& c : connections) {
    if (c.connectedTo == L"0") continue;
    OpenPart neighbour(c.connectedTo, AcDb::kForWrite);
    if (!neighbour.operator->()) continue;  // erased before, or not a part
    int count = connectionCount(neighbour.operator->());
    for (int i = 0; i < count; ++i) {
      const ACHAR* to = findProperty(neighbour.operator->(), connectionPath(i, L"ConnectedTo"));
      // Every connection of the neighbour that names the erased id, compared exactly and
      // case-sensitive, becomes open again.
      if (to && id == to) put(neighbour.operator->(), connectionPath(i, L"ConnectedTo"), L"0");
    }
  }
  return kKsDone;
}

int ksTransformPart(const std::wstring& id, const AcGeMatrix3d& transform, std::wstring& error) {
  OpenPart part(id, AcDb::kForWrite);
  if (int result = part.check(id, error)) return result;
  // Only the entity's placement changes; connection properties are stored in part coordinates and
  // need no update.
  if (part->transformBy(transform) != Acad::eOk) {
    error = L"The drawing refused to move the part " + id + L".";
    return kKsHostFailed;
  }
  return kKsDone;
}
