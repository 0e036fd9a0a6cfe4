// Entities: the common properties and the host's entity classes.
#include <cmath>
#include <cwchar>

#include "hc_jig.h"
#include "hc_session.h"

namespace {

// v is taken by value, so the caller's vector is left unchanged. As a vector it takes only the
// matrix's linear part, never the translation.
AcGeVector3d transformed(AcGeVector3d v, const AcGeMatrix3d& m) { return v.transformBy(m); }

// Copies the data of another object of exactly the same class.
template <class T>
Acad::ErrorStatus copyData(T* self, const AcRxObject* other, Acad::ErrorStatus writeStatus) {
  // cast also accepts subclasses, so the exact isA comparison is what refuses, for example,
  // copying an attribute into a plain text.
  const T* source = T::cast(other);
  if (!source || source->isA() != self->isA()) return Acad::eWrongObjectType;
  // The class is checked before write access, so a wrong class is reported even when the object is
  // not open for write. The copy is then plain assignment of the whole class.
  if (writeStatus != Acad::eOk) return writeStatus;
  *self = *source;
  return Acad::eOk;
}

}  // namespace

// ---- entity -------------------------------------------------------------------

HC_DEFINE_MEMBERS(AcDbEntity, AcDbObject)

AcDbEntity::AcDbEntity() : m_color(256), m_visibility(AcDb::kVisible), m_graphicsModified(0) {
  // New entities start with colour 256, layer "0" and linetype BYLAYER, names that every database
  // built by AcDbDatabase holds.
  hcCopyText(m_layer, 128, L"0");
  hcCopyText(m_linetype, 128, L"BYLAYER");
}

AcDbEntity::~AcDbEntity() = default;

// The layer must exist in the entity's database, or in the working database when the entity has
// not been added yet. Only the name is stored, and the bool argument is ignored.
Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* layerName, bool) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  if (!layerName || !*layerName) return Acad::eInvalidInput;
  AcDbDatabase* db = database() ? database() : acdbHostApplicationServices()->workingDatabase();
  AcDbSymbolTable* layers = db ? AcDbSymbolTable::cast(HcStore::peek(db->layerTableId())) : nullptr;
  if (!layers || !layers->has(layerName)) return Acad::eKeyNotFound;
  hcCopyText(m_layer, 128, layerName);
  return Acad::eOk;
}

// Returns a new string from hcNewString, not the entity's own buffer.
ACHAR* AcDbEntity::layer() const { return hcNewString(m_layer); }

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 index, bool) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  // Indexes 0 to 256 are accepted, and 256 is the constructor's default.
  if (index > 256) return Acad::eInvalidInput;
  m_color = index;
  return Acad::eOk;
}

// Linetype names are checked the same way as layers, against the linetype table.
Acad::ErrorStatus AcDbEntity::setLinetype(const ACHAR* linetypeName, bool) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  if (!linetypeName || !*linetypeName) return Acad::eInvalidInput;
  AcDbDatabase* db = database() ? database() : acdbHostApplicationServices()->workingDatabase();
  AcDbSymbolTable* types =
      db ? AcDbSymbolTable::cast(HcStore::peek(db->linetypeTableId())) : nullptr;
  if (!types || !types->has(linetypeName)) return Acad::eKeyNotFound;
  hcCopyText(m_linetype, 128, linetypeName);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility visibility, bool) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  m_visibility = visibility;
  return Acad::eOk;
}

void AcDbEntity::recordGraphicsModified(bool setModified) {
  // Only counts; passing false changes nothing.
  if (setModified) ++m_graphicsModified;
}

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d& transform) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  // The write check is done here once, so no subTransformBy repeats it. The base hook returns
  // eNotApplicable, so any class that does not override it cannot be transformed.
  return subTransformBy(transform);
}

// Drawing forwards to the sub hooks. The base worldDraw draws nothing and reports true.
bool AcDbEntity::worldDraw(AcGiWorldDraw* context) { return subWorldDraw(context); }
void AcDbEntity::viewportDraw(AcGiViewportDraw* context) { subViewportDraw(context); }
Adesk::UInt32 AcDbEntity::viewportDrawLogicalFlags(AcGiViewportDraw* context) {
  return subViewportDrawLogicalFlags(context);
}

Acad::ErrorStatus AcDbEntity::subTransformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }
bool AcDbEntity::subWorldDraw(AcGiWorldDraw*) { return true; }
void AcDbEntity::subViewportDraw(AcGiViewportDraw*) {}
Adesk::UInt32 AcDbEntity::subViewportDrawLogicalFlags(AcGiViewportDraw*) { return 0; }

Acad::ErrorStatus AcDbEntity::copyFrom(const AcRxObject* other) {
  // Each class passes itself as T, so the assignment copies every member of its own class.
  return copyData(this, other, assertWriteEnabled());
}

// ---- line, circle, ellipse, face --------------------------------------------------

HC_DEFINE_MEMBERS(AcDbLine, AcDbEntity)
AcDbLine::AcDbLine() = default;
AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : m_start(start), m_end(end) {}
Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& point) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  m_start = point;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& point) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  m_end = point;
  return Acad::eOk;
}
// clone uses the copy constructor, which copies the whole entity.
AcRxObject* AcDbLine::clone() const { return new AcDbLine(*this); }
Acad::ErrorStatus AcDbLine::copyFrom(const AcRxObject* other) {
  return copyData(this, other, assertWriteEnabled());
}
Acad::ErrorStatus AcDbLine::subTransformBy(const AcGeMatrix3d& m) {
  // Both end points are moved, so the line keeps its endpoints under any affine transform.
  m_start.transformBy(m);
  m_end.transformBy(m);
  return Acad::eOk;
}
bool AcDbLine::subWorldDraw(AcGiWorldDraw* context) {
  AcGePoint3d points[2] = {m_start, m_end};
  // The line is drawn as a two-point polyline.
  context->geometry().polyline(2, points);
  return true;
}

HC_DEFINE_MEMBERS(AcDbCircle, AcDbEntity)
AcDbCircle::AcDbCircle() : m_normal(AcGeVector3d::kZAxis), m_radius(0) {}
AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : m_center(center), m_normal(normal), m_radius(radius) {}
Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& center) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  m_center = center;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setRadius(double radius) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  // A radius of zero or less is refused.
  if (radius <= 0) return Acad::eInvalidInput;
  m_radius = radius;
  return Acad::eOk;
}
AcRxObject* AcDbCircle::clone() const { return new AcDbCircle(*this); }
Acad::ErrorStatus AcDbCircle::copyFrom(const AcRxObject* other) {
  return copyData(this, other, assertWriteEnabled());
}
Acad::ErrorStatus AcDbCircle::subTransformBy(const AcGeMatrix3d& m) {
  // Uniform scale assumed: the radius follows the length of a transformed
  // in-plane vector.
  AcGeVector3d inPlane = m_normal.crossProduct(AcGeVector3d::kXAxis);
  // A normal parallel to world X gives a zero cross product, so Y is used instead. For example,
  // (1,0,0) crossed with Y gives (0,0,1).
  if (inPlane.isZeroLength()) inPlane = m_normal.crossProduct(AcGeVector3d::kYAxis);
  inPlane.normalize();
  // A uniform scale of 2 gives the unit vector a length of 2, doubling the radius.
  m_radius *= transformed(inPlane, m).length();
  m_center.transformBy(m);
  // The normal is made unit length again after the transform.
  m_normal = transformed(m_normal, m).normal();
  return Acad::eOk;
}
bool AcDbCircle::subWorldDraw(AcGiWorldDraw* context) {
  context->geometry().circle(m_center, m_radius, m_normal);
  return true;
}

HC_DEFINE_MEMBERS(AcDbEllipse, AcDbEntity)
AcDbEllipse::AcDbEllipse()
    : m_normal(AcGeVector3d::kZAxis),
      m_major(AcGeVector3d::kXAxis),
      m_ratio(1),
      m_start(0),
      m_end(6.28318530717958647692) {}
// The normal is stored as given, without normalising.
AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                         const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                         double endAngle)
    : m_center(center),
      m_normal(unitNormal),
      m_major(majorAxis),
      m_ratio(radiusRatio),
      m_start(startAngle),
      m_end(endAngle) {}
AcRxObject* AcDbEllipse::clone() const { return new AcDbEllipse(*this); }
Acad::ErrorStatus AcDbEllipse::copyFrom(const AcRxObject* other) {
  return copyData(this, other, assertWriteEnabled());
}
Acad::ErrorStatus AcDbEllipse::subTransformBy(const AcGeMatrix3d& m) {
  m_center.transformBy(m);
  // The major axis carries the transform's scale. The ratio and the angles are kept unchanged.
  m_major = transformed(m_major, m);
  m_normal = transformed(m_normal, m).normal();
  return Acad::eOk;
}

HC_DEFINE_MEMBERS(AcDbFace, AcDbEntity)
AcDbFace::AcDbFace() {
  // A default face has all edges visible, with corners at the default point.
  for (bool& v : m_visible) v = true;
}
AcDbFace::AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
                   const AcGePoint3d& p3, bool e0, bool e1, bool e2, bool e3)
    : m_corner{p0, p1, p2, p3}, m_visible{e0, e1, e2, e3} {}
// The three-point form repeats p2 as the fourth corner, so the edge from corner 2 to corner 3 has
// zero length.
AcDbFace::AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, bool e0,
                   bool e1, bool e2, bool e3)
    : m_corner{p0, p1, p2, p2}, m_visible{e0, e1, e2, e3} {}
Acad::ErrorStatus AcDbFace::getVertexAt(Adesk::UInt16 index, AcGePoint3d& point) const {
  // Corners and edges are indexed 0 to 3, and any other index gives eInvalidIndex.
  if (index > 3) return Acad::eInvalidIndex;
  point = m_corner[index];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::isEdgeVisibleAt(Adesk::UInt16 index, bool& visible) const {
  if (index > 3) return Acad::eInvalidIndex;
  visible = m_visible[index];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::makeEdgeInvisibleAt(Adesk::UInt16 index) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  if (index > 3) return Acad::eInvalidIndex;
  m_visible[index] = false;
  return Acad::eOk;
}
AcRxObject* AcDbFace::clone() const { return new AcDbFace(*this); }
Acad::ErrorStatus AcDbFace::copyFrom(const AcRxObject* other) {
  return copyData(this, other, assertWriteEnabled());
}
Acad::ErrorStatus AcDbFace::subTransformBy(const AcGeMatrix3d& m) {
  for (AcGePoint3d& p : m_corner) p.transformBy(m);
  return Acad::eOk;
}
bool AcDbFace::subWorldDraw(AcGiWorldDraw* context) {
  for (int i = 0; i < 4; ++i) {
    if (!m_visible[i]) continue;
    // Edge i runs from corner i to corner (i+1)%4, so edge 3 closes back to corner 0. Hidden edges
    // are not drawn.
    AcGePoint3d edge[2] = {m_corner[i], m_corner[(i + 1) % 4]};
    context->geometry().polyline(2, edge);
  }
  return true;
}

// ---- attributes and block references ----------------------------------------

AcDbObjectIterator::AcDbObjectIterator(const HcIdList* ids)
    : m_ids(new HcIdList(ids ? *ids : HcIdList())), m_at(0) {}
// The iterator owns a copy of the id list made at construction, so attributes appended later do
// not change a running iteration.
AcDbObjectIterator::~AcDbObjectIterator() { delete m_ids; }
void AcDbObjectIterator::start() { m_at = 0; }
bool AcDbObjectIterator::done() const { return m_at >= m_ids->ids.size(); }
void AcDbObjectIterator::step() {
  // Stepping past the end stays at the end, and objectId then gives a null id.
  if (!done()) ++m_at;
}
AcDbObjectId AcDbObjectIterator::objectId() const {
  return done() ? AcDbObjectId() : m_ids->ids[m_at];
}

HC_DEFINE_MEMBERS(AcDbText, AcDbEntity)
AcDbText::AcDbText() : m_height(1.0) { m_text[0] = 0; }
AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* text, double height)
    : m_position(position), m_height(height) {
  // The text is copied into a 256-character buffer. The height is not checked.
  hcCopyText(m_text, 256, text);
}
ACHAR* AcDbText::textString() const { return hcNewString(m_text); }
Acad::ErrorStatus AcDbText::setTextString(const ACHAR* text) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  hcCopyText(m_text, 256, text);
  return Acad::eOk;
}
AcRxObject* AcDbText::clone() const { return new AcDbText(*this); }
Acad::ErrorStatus AcDbText::copyFrom(const AcRxObject* other) {
  return copyData(this, other, assertWriteEnabled());
}
Acad::ErrorStatus AcDbText::subTransformBy(const AcGeMatrix3d& m) {
  // Only the position moves; the height is not scaled.
  m_position.transformBy(m);
  return Acad::eOk;
}

HC_DEFINE_MEMBERS(AcDbAttribute, AcDbText)
AcDbAttribute::AcDbAttribute() { m_tag[0] = 0; }
AcDbAttribute::AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                             double height)
    : AcDbText(position, text, height) {
  hcCopyText(m_tag, 64, tag);
}
ACHAR* AcDbAttribute::tag() const { return hcNewString(m_tag); }
Acad::ErrorStatus AcDbAttribute::setTag(const ACHAR* tag) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  // An empty or null tag is refused here, although the constructor takes any tag.
  if (!tag || !*tag) return Acad::eInvalidInput;
  hcCopyText(m_tag, 64, tag);
  return Acad::eOk;
}
AcRxObject* AcDbAttribute::clone() const { return new AcDbAttribute(*this); }
Acad::ErrorStatus AcDbAttribute::copyFrom(const AcRxObject* other) {
  return copyData(this, other, assertWriteEnabled());
}

HC_DEFINE_MEMBERS(AcDbAttributeDefinition, AcDbText)
AcDbAttributeDefinition::AcDbAttributeDefinition() { m_tag[0] = m_prompt[0] = 0; }
AcDbAttributeDefinition::AcDbAttributeDefinition(const AcGePoint3d& position,
                                                 const ACHAR* defaultText, const ACHAR* tag,
                                                 const ACHAR* prompt, double height)
    : AcDbText(position, defaultText, height) {
  // The tag buffer holds 64 characters and the prompt buffer 128.
  hcCopyText(m_tag, 64, tag);
  hcCopyText(m_prompt, 128, prompt);
}
AcRxObject* AcDbAttributeDefinition::clone() const { return new AcDbAttributeDefinition(*this); }
Acad::ErrorStatus AcDbAttributeDefinition::copyFrom(const AcRxObject* other) {
  return copyData(this, other, assertWriteEnabled());
}

HC_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity)
AcDbBlockReference::AcDbBlockReference()
    : m_rotation(0), m_normal(AcGeVector3d::kZAxis), m_attributes(new HcIdList) {}
AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId block)
    : m_block(block),
      m_position(position),
      m_rotation(0),
      m_normal(AcGeVector3d::kZAxis),
      m_attributes(new HcIdList) {}
// The copy gets its own id list with the same ids, so both references name the same attribute
// objects.
AcDbBlockReference::AcDbBlockReference(const AcDbBlockReference& other)
    : AcDbEntity(other),
      m_block(other.m_block),
      m_position(other.m_position),
      m_scale(other.m_scale),
      m_rotation(other.m_rotation),
      m_normal(other.m_normal),
      m_attributes(new HcIdList(*other.m_attributes)) {}
AcDbBlockReference& AcDbBlockReference::operator=(const AcDbBlockReference& other) {
  AcDbEntity::operator=(other);
  m_block = other.m_block;
  m_position = other.m_position;
  m_scale = other.m_scale;
  m_rotation = other.m_rotation;
  m_normal = other.m_normal;
  *m_attributes = *other.m_attributes;
  return *this;
}
AcDbBlockReference::~AcDbBlockReference() { delete m_attributes; }

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& position) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  m_position = position;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  // A zero factor is refused. Negative factors pass.
  if (scale.sx == 0 || scale.sy == 0 || scale.sz == 0) return Acad::eInvalidInput;
  m_scale = scale;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::setRotation(double angle) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  m_rotation = angle;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& normal) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  // The normal is stored with unit length.
  m_normal = normal.normal();
  return Acad::eOk;
}

// The X axis of the plane of a normal, by the arbitrary-axis rule of
// drawings (world Y or Z crossed with the normal).
static AcGeVector3d planeXAxis(const AcGeVector3d& normal) {
  // A normal within 1/64 of world Z in both X and Y uses world Y, otherwise world Z. For example,
  // normal (0,0,1) gives Y×Z = (1,0,0), and normal (1,0,0) gives Z×X = (0,1,0).
  bool nearZ = std::fabs(normal.x) < 1.0 / 64 && std::fabs(normal.y) < 1.0 / 64;
  return (nearZ ? AcGeVector3d::kYAxis : AcGeVector3d::kZAxis).crossProduct(normal).normal();
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const {
  AcGeMatrix3d scale;
  scale.entry[0][0] = m_scale.sx;
  scale.entry[1][1] = m_scale.sy;
  scale.entry[2][2] = m_scale.sz;
  AcGeVector3d x = planeXAxis(m_normal);
  AcGeVector3d y = m_normal.crossProduct(x).normal();
  AcGeMatrix3d plane;
  plane.setCoordSystem(m_position, x, y, m_normal);
  // Scale is applied first, then the rotation about Z, then the placement in the plane. With
  // position (10,0,0), scale 2, rotation 0 and normal Z, the block point (1,0,0) maps to (12,0,0).
  return plane * AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis) * scale;
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& id, AcDbAttribute* attribute) {
  // The attribute is added to the store as owned by this reference, and its id is appended to the
  // list. id receives the new id.
  return HcStore::addOwned(this, attribute, m_attributes, id);
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbAttribute* attribute) {
  AcDbObjectId id;
  return appendAttribute(id, attribute);
}

AcDbObjectIterator* AcDbBlockReference::attributeIterator() const {
  // The caller deletes the returned iterator.
  return new AcDbObjectIterator(m_attributes);
}

AcRxObject* AcDbBlockReference::clone() const { return new AcDbBlockReference(*this); }
Acad::ErrorStatus AcDbBlockReference::copyFrom(const AcRxObject* other) {
  return copyData(this, other, assertWriteEnabled());
}

Acad::ErrorStatus AcDbBlockReference::subTransformBy(const AcGeMatrix3d& m) {
  // The block's X axis in the world, carried by the transform; the new
  // rotation is its angle from the new plane's X axis.
  AcGeVector3d blockX = planeXAxis(m_normal);
  blockX.rotateBy(m_rotation, m_normal);
  blockX = transformed(blockX, m);
  m_position.transformBy(m);
  m_normal = transformed(m_normal, m).normal();
  // Example: with normal Z and rotation 0, a 90-degree turn about Z carries the block X (1,0,0) to
  // (0,1,0). The plane X stays (1,0,0), so the new rotation is pi/2. Scale factors are not
  // changed.
  m_rotation = planeXAxis(m_normal).angleTo(blockX, m_normal);
  // Attributes in the database follow their reference.
  for (AcDbObjectId id : m_attributes->ids) {
    AcDbEntity* attribute = nullptr;
    // Attributes that cannot be opened for write are skipped. The others take the same matrix.
    if (acdbOpenAcDbEntity(attribute, id, AcDb::kForWrite) != Acad::eOk) continue;
    attribute->transformBy(m);
    attribute->close();
  }
  return Acad::eOk;
}

// ---- parts of the add-on --------------------------------------------------------

HC_DEFINE_MEMBERS(HcPartEntity, AcDbEntity)
HcPartEntity::HcPartEntity()
    : m_direction(AcGeVector3d::kXAxis),
      m_normal(AcGeVector3d::kZAxis),
      m_properties(new HcTextList) {
  m_type[0] = 0;
}
HcPartEntity::HcPartEntity(const ACHAR* typeDefine, const AcGePoint3d& position,
                           const AcGeVector3d& direction, const AcGeVector3d& normal)
    : m_position(position), m_direction(direction), m_normal(normal), m_properties(new HcTextList) {
  // The type name is copied into a 64-character buffer.
  hcCopyText(m_type, 64, typeDefine);
}
// The copy gets its own property list, so changing one part's properties leaves the other
// unchanged.
HcPartEntity::HcPartEntity(const HcPartEntity& other)
    : AcDbEntity(other),
      m_position(other.m_position),
      m_direction(other.m_direction),
      m_normal(other.m_normal),
      m_properties(new HcTextList(*other.m_properties)) {
  hcCopyText(m_type, 64, other.m_type);
}
HcPartEntity& HcPartEntity::operator=(const HcPartEntity& other) {
  AcDbEntity::operator=(other);
  hcCopyText(m_type, 64, other.m_type);
  m_position = other.m_position;
  m_direction = other.m_direction;
  m_normal = other.m_normal;
  *m_properties = *other.m_properties;
  return *this;
}
HcPartEntity::~HcPartEntity() { delete m_properties; }

Acad::ErrorStatus HcPartEntity::setPlacement(const AcGePoint3d& position,
                                             const AcGeVector3d& direction,
                                             const AcGeVector3d& normal) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  m_position = position;
  m_direction = direction;
  m_normal = normal;
  return Acad::eOk;
}

Acad::ErrorStatus HcPartEntity::setProperty(const ACHAR* name, const ACHAR* value) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  if (!name || !*name) return Acad::eInvalidInput;
  // Names compare exactly, with case significant. An empty or null value removes the property, and
  // a new property is added only with a value. Insertion order is kept, and eOk is returned even
  // when there was nothing to remove.
  auto& items = m_properties->items;
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (it->first != name) continue;
    if (!value || !*value)
      items.erase(it);
    else
      it->second = value;
    // Returns straight after the erase, so the invalidated iterator is never stepped.
    return Acad::eOk;
  }
  if (value && *value) items.emplace_back(name, value);
  return Acad::eOk;
}

// Returns the length of the stored value, not of what fits in the buffer, so a null buffer asks
// for the length only. A missing or null name gives -1 and clears a non-empty buffer.
int HcPartEntity::getProperty(const ACHAR* name, ACHAR* value, size_t size) const {
  for (const auto& item : m_properties->items) {
    if (!name || item.first != name) continue;
    if (value) hcCopyText(value, size, item.second.c_str());
    return static_cast<int>(item.second.size());
  }
  if (value && size) value[0] = 0;
  return -1;
}

Adesk::UInt32 HcPartEntity::numProperties() const {
  return static_cast<Adesk::UInt32>(m_properties->items.size());
}
const ACHAR* HcPartEntity::propertyNameAt(Adesk::UInt32 index) const {
  // The value at the same index belongs to the name. Out-of-range indexes give nullptr.
  return index < m_properties->items.size() ? m_properties->items[index].first.c_str() : nullptr;
}
const ACHAR* HcPartEntity::propertyValueAt(Adesk::UInt32 index) const {
  return index < m_properties->items.size() ? m_properties->items[index].second.c_str() : nullptr;
}

AcRxObject* HcPartEntity::clone() const { return new HcPartEntity(*this); }
Acad::ErrorStatus HcPartEntity::copyFrom(const AcRxObject* other) {
  return copyData(this, other, assertWriteEnabled());
}

Acad::ErrorStatus HcPartEntity::subTransformBy(const AcGeMatrix3d& m) {
  m_position.transformBy(m);
  m_direction = transformed(m_direction, m);
  // Direction and normal carry any scale of the transform, since neither is renormalised.
  m_normal = transformed(m_normal, m);
  return Acad::eOk;
}

bool HcPartEntity::subWorldDraw(AcGiWorldDraw* context) {
  // A marker: the direction arrow from the position.
  AcGePoint3d points[2] = {m_position, m_position + m_direction};
  // The marker runs from the position to position plus direction, so its length is the direction's
  // length.
  context->geometry().polyline(2, points);
  return true;
}
