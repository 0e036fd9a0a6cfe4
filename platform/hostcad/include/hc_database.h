// Host CAD stand-in: the drawing database, its objects, tables and entities.
//
// Contract
// - A database owns its objects. An object joins a database when it is
//   added to a symbol table, appended to a block table record, appended to a
//   block reference as an attribute, or given to `addAcDbObject`; from then
//   on it is reached by its `AcDbObjectId` and its `AcDbHandle` (a 64-bit
//   number written in upper-case hexadecimal, never reused).
// - Open and close: a database object is opened by id (`acdbOpenAcDbObject`,
//   `acdbOpenAcDbEntity`, `acdbOpenObject`, the tables' `getAt`) for read
//   (many readers) or for write (one writer, no readers), and the opener
//   closes it with `close()`. The pointer stays valid until the database
//   goes; an erased object opens only when openErased is asked, and an
//   entity on a locked layer does not open for write (eOnLockedLayer).
// - Setters of an object in a database need it open for write
//   (`Acad::eNotOpenForWrite` otherwise); an object not in a database can be
//   changed freely, and `close()` on it deletes it.
// - Transactions (hc_document.h) record the state an object had when it was
//   first opened for write inside them; an abort puts every object back and
//   removes the objects created inside.
// - Names of symbol table records compare without regard to case.
// - Every text an object hands out through an ACHAR*& or as an ACHAR* result
//   is the caller's, freed with acutDelString.
#pragma once

#include "hc_geometry.h"
#include "hc_rx.h"

class AcDbDatabase;
class AcDbObject;
class AcGiWorldDraw;
class AcGiViewportDraw;
struct HcStub;
struct HcIdList;
struct HcTextList;

class HC_API AcDbHandle {
 public:
  AcDbHandle() : m_value(0) {}
  AcDbHandle(Adesk::UInt64 value) : m_value(value) {}
  // From hexadecimal text; a text that is not a hexadecimal number gives
  // the null handle.
  explicit AcDbHandle(const ACHAR* hexText);
  bool isNull() const { return m_value == 0; }
  Adesk::UInt64 value() const { return m_value; }
  // Writes the upper-case hexadecimal text; false when it does not fit.
  bool getIntoAsciiBuffer(ACHAR* buffer, size_t bufferLength) const;
  bool operator==(const AcDbHandle& other) const { return m_value == other.m_value; }
  bool operator!=(const AcDbHandle& other) const { return m_value != other.m_value; }

 private:
  Adesk::UInt64 m_value;
};

class HC_API AcDbObjectId {
 public:
  AcDbObjectId() : m_stub(nullptr) {}
  static const AcDbObjectId kNull;
  bool isNull() const { return m_stub == nullptr; }
  void setNull() { m_stub = nullptr; }
  bool isValid() const;  // names an object of a database that still holds it
  bool isErased() const;
  AcDbHandle handle() const;
  AcDbDatabase* database() const;
  bool operator==(const AcDbObjectId& o) const { return m_stub == o.m_stub; }
  bool operator!=(const AcDbObjectId& o) const { return m_stub != o.m_stub; }
  bool operator<(const AcDbObjectId& o) const { return m_stub < o.m_stub; }
  // The host's own use: ids are made by the database only.
  explicit AcDbObjectId(HcStub* stub) : m_stub(stub) {}
  HcStub* stub() const { return m_stub; }

 private:
  HcStub* m_stub;
};

class HC_API AcCmColor {
 public:
  AcCmColor() : m_index(256) {}
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 index);  // 0 by block .. 256 by layer
  Adesk::UInt16 colorIndex() const { return m_index; }

 private:
  Adesk::UInt16 m_index;
};

class HC_API AcDbObject : public AcRxObject {
  HC_DECLARE_MEMBERS(AcDbObject);

 public:
  AcDbObject();
  AcDbObject(const AcDbObject& other);             // copies the data, not the identity
  AcDbObject& operator=(const AcDbObject& other);  // likewise
  ~AcDbObject() override;

  AcDbObjectId objectId() const;
  AcDbObjectId ownerId() const { return m_owner; }
  AcDbHandle objectHandle() const;
  void getAcDbHandle(AcDbHandle& handle) const { handle = objectHandle(); }
  AcDbDatabase* database() const;
  bool isReadEnabled() const { return m_readers > 0 || m_writer; }
  bool isWriteEnabled() const { return m_writer; }
  bool isErased() const { return m_erased; }
  bool isNewObject() const;  // not in a database
  // Needs the object open for write (or not in a database); an entity in a
  // block table record stays listed there, and readers skip it.
  Acad::ErrorStatus erase(bool erasing = true);
  Acad::ErrorStatus upgradeOpen();
  Acad::ErrorStatus downgradeOpen();
  // Closes one opening; an object that is not in a database is deleted.
  Acad::ErrorStatus close();

  // Extended data: a copy of the chain of the application (every
  // application's chain for null), each starting with its 1001 entry; null
  // when there is none. The caller frees it with acutRelRb.
  resbuf* xData(const ACHAR* applicationName = nullptr) const;
  // Replaces the extended data of each application that starts a 1001
  // group in the chain; a group with only its 1001 entry removes that
  // application's data. Needs the application registered (acdbRegApp).
  Acad::ErrorStatus setXData(const resbuf* chain);

  AcRxObject* clone() const override;
  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 protected:
  Acad::ErrorStatus assertWriteEnabled() const;

 private:
  friend struct HcStore;
  HcStub* m_stub;
  AcDbObjectId m_owner;
  int m_readers;
  bool m_writer;
  bool m_erased;
  bool m_dropOnClose;
  resbuf* m_xdata;
};

class HC_API AcDbEntity : public AcDbObject {
  HC_DECLARE_MEMBERS(AcDbEntity);

 public:
  AcDbEntity();
  AcDbEntity(const AcDbEntity&) = default;
  AcDbEntity& operator=(const AcDbEntity&) = default;
  ~AcDbEntity() override;

  AcDbObjectId blockId() const { return ownerId(); }
  // The layer must exist in the entity's database (or in the working
  // database for an entity not yet in one).
  Acad::ErrorStatus setLayer(const ACHAR* layerName, bool doSubents = true);
  ACHAR* layer() const;
  const ACHAR* layerName() const { return m_layer; }
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 index, bool doSubents = true);
  Adesk::UInt16 colorIndex() const { return m_color; }
  Acad::ErrorStatus setLinetype(const ACHAR* linetypeName, bool doSubents = true);
  const ACHAR* linetypeName() const { return m_linetype; }
  Acad::ErrorStatus setVisibility(AcDb::Visibility visibility, bool doSubents = true);
  AcDb::Visibility visibility() const { return m_visibility; }
  // Tells the host that the entity's graphics changed.
  void recordGraphicsModified(bool setModified = true);
  Adesk::UInt32 graphicsModifiedCount() const { return m_graphicsModified; }

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform);
  // Drawing: worldDraw asks subWorldDraw; when that answers false the host
  // asks viewportDraw (subViewportDraw) for each viewport.
  bool worldDraw(AcGiWorldDraw* context);
  void viewportDraw(AcGiViewportDraw* context);
  Adesk::UInt32 viewportDrawLogicalFlags(AcGiViewportDraw* context);

  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 protected:
  virtual Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& transform);
  virtual bool subWorldDraw(AcGiWorldDraw* context);
  virtual void subViewportDraw(AcGiViewportDraw* context);
  virtual Adesk::UInt32 subViewportDrawLogicalFlags(AcGiViewportDraw* context);

 private:
  ACHAR m_layer[128];
  ACHAR m_linetype[128];
  Adesk::UInt16 m_color;
  AcDb::Visibility m_visibility;
  Adesk::UInt32 m_graphicsModified;
};

class HC_API AcDbLine : public AcDbEntity {
  HC_DECLARE_MEMBERS(AcDbLine);

 public:
  AcDbLine();
  AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);
  AcGePoint3d startPoint() const { return m_start; }
  AcGePoint3d endPoint() const { return m_end; }
  Acad::ErrorStatus setStartPoint(const AcGePoint3d& point);
  Acad::ErrorStatus setEndPoint(const AcGePoint3d& point);
  AcRxObject* clone() const override;
  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& transform) override;
  bool subWorldDraw(AcGiWorldDraw* context) override;

 private:
  AcGePoint3d m_start, m_end;
};

class HC_API AcDbCircle : public AcDbEntity {
  HC_DECLARE_MEMBERS(AcDbCircle);

 public:
  AcDbCircle();
  AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  AcGePoint3d center() const { return m_center; }
  AcGeVector3d normal() const { return m_normal; }
  double radius() const { return m_radius; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& center);
  Acad::ErrorStatus setRadius(double radius);
  AcRxObject* clone() const override;
  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& transform) override;
  bool subWorldDraw(AcGiWorldDraw* context) override;

 private:
  AcGePoint3d m_center;
  AcGeVector3d m_normal;
  double m_radius;
};

class HC_API AcDbEllipse : public AcDbEntity {
  HC_DECLARE_MEMBERS(AcDbEllipse);

 public:
  AcDbEllipse();
  // radiusRatio = minor / major radius; the angles are measured from the
  // major axis about the normal, a whole ellipse from 0 to 2 pi.
  AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
              const AcGeVector3d& majorAxis, double radiusRatio, double startAngle = 0.0,
              double endAngle = 6.28318530717958647692);
  AcGePoint3d center() const { return m_center; }
  AcGeVector3d normal() const { return m_normal; }
  AcGeVector3d majorAxis() const { return m_major; }
  double radiusRatio() const { return m_ratio; }
  double startAngle() const { return m_start; }
  double endAngle() const { return m_end; }
  AcRxObject* clone() const override;
  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& transform) override;

 private:
  AcGePoint3d m_center;
  AcGeVector3d m_normal, m_major;
  double m_ratio, m_start, m_end;
};

class HC_API AcDbFace : public AcDbEntity {
  HC_DECLARE_MEMBERS(AcDbFace);

 public:
  AcDbFace();
  AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
           const AcGePoint3d& p3, bool e0visible = true, bool e1visible = true,
           bool e2visible = true, bool e3visible = true);
  AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
           bool e0visible = true, bool e1visible = true, bool e2visible = true,
           bool e3visible = true);
  Acad::ErrorStatus getVertexAt(Adesk::UInt16 index, AcGePoint3d& point) const;
  Acad::ErrorStatus isEdgeVisibleAt(Adesk::UInt16 index, bool& visible) const;
  Acad::ErrorStatus makeEdgeInvisibleAt(Adesk::UInt16 index);
  AcRxObject* clone() const override;
  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& transform) override;
  bool subWorldDraw(AcGiWorldDraw* context) override;

 private:
  AcGePoint3d m_corner[4];
  bool m_visible[4];
};

// Walks a list of object ids (a block reference's attributes).
class HC_API AcDbObjectIterator : public AcRxObject {
 public:
  explicit AcDbObjectIterator(const HcIdList* ids);
  ~AcDbObjectIterator() override;
  void start();
  bool done() const;
  void step();
  AcDbObjectId objectId() const;

 private:
  HcIdList* m_ids;  // a copy
  Adesk::UInt32 m_at;
};

// A line of text at a position; the base of attributes and their
// definitions.
class HC_API AcDbText : public AcDbEntity {
  HC_DECLARE_MEMBERS(AcDbText);

 public:
  AcDbText();
  AcDbText(const AcGePoint3d& position, const ACHAR* text, double height = 1.0);
  ACHAR* textString() const;
  const ACHAR* textStringConst() const { return m_text; }
  Acad::ErrorStatus setTextString(const ACHAR* text);  // at most 255 characters kept
  AcGePoint3d position() const { return m_position; }
  double height() const { return m_height; }
  AcRxObject* clone() const override;
  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& transform) override;

 private:
  AcGePoint3d m_position;
  double m_height;
  ACHAR m_text[256];
};

class HC_API AcDbAttribute : public AcDbText {
  HC_DECLARE_MEMBERS(AcDbAttribute);

 public:
  AcDbAttribute();
  AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                double height = 1.0);
  ACHAR* tag() const;
  const ACHAR* tagConst() const { return m_tag; }
  Acad::ErrorStatus setTag(const ACHAR* tag);
  AcRxObject* clone() const override;
  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 private:
  ACHAR m_tag[64];
};

// An attribute definition in a block: INSERT gives every reference of the
// block an attribute with its tag and default text, placed by the
// reference's block transform.
class HC_API AcDbAttributeDefinition : public AcDbText {
  HC_DECLARE_MEMBERS(AcDbAttributeDefinition);

 public:
  AcDbAttributeDefinition();
  AcDbAttributeDefinition(const AcGePoint3d& position, const ACHAR* defaultText, const ACHAR* tag,
                          const ACHAR* prompt, double height = 1.0);
  const ACHAR* tagConst() const { return m_tag; }
  const ACHAR* promptConst() const { return m_prompt; }
  AcRxObject* clone() const override;
  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 private:
  ACHAR m_tag[64];
  ACHAR m_prompt[128];
};

class HC_API AcDbBlockReference : public AcDbEntity {
  HC_DECLARE_MEMBERS(AcDbBlockReference);

 public:
  AcDbBlockReference();
  AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);
  AcDbBlockReference(const AcDbBlockReference& other);
  AcDbBlockReference& operator=(const AcDbBlockReference& other);
  ~AcDbBlockReference() override;

  AcDbObjectId blockTableRecord() const { return m_block; }
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  AcGeScale3d scaleFactors() const { return m_scale; }
  Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double angle);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  // Block coordinates to world: scale, rotation about the normal, position.
  AcGeMatrix3d blockTransform() const;

  // Adds the attribute to the reference's database (the reference must be
  // in one and open for write).
  Acad::ErrorStatus appendAttribute(AcDbObjectId& id, AcDbAttribute* attribute);
  Acad::ErrorStatus appendAttribute(AcDbAttribute* attribute);
  // A new iterator over the attributes; the caller deletes it.
  AcDbObjectIterator* attributeIterator() const;
  AcRxObject* clone() const override;
  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& transform) override;

 private:
  AcDbObjectId m_block;
  AcGePoint3d m_position;
  AcGeScale3d m_scale;
  double m_rotation;
  AcGeVector3d m_normal;
  HcIdList* m_attributes;
};

// The drawing object of a part of the host's building-services add-on: a
// placement (position, direction, normal), the add-on's type define and
// any number of named text properties that the add-on keeps on it. It
// moves and turns with transformBy like every other entity.
class HC_API HcPartEntity : public AcDbEntity {
  HC_DECLARE_MEMBERS(HcPartEntity);

 public:
  HcPartEntity();
  HcPartEntity(const ACHAR* typeDefine, const AcGePoint3d& position, const AcGeVector3d& direction,
               const AcGeVector3d& normal);
  HcPartEntity(const HcPartEntity& other);
  HcPartEntity& operator=(const HcPartEntity& other);
  ~HcPartEntity() override;

  const ACHAR* typeDefine() const { return m_type; }
  AcGePoint3d position() const { return m_position; }
  AcGeVector3d direction() const { return m_direction; }
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setPlacement(const AcGePoint3d& position, const AcGeVector3d& direction,
                                 const AcGeVector3d& normal);
  // Named text properties; an empty or null value removes the name.
  Acad::ErrorStatus setProperty(const ACHAR* name, const ACHAR* value);
  // The value's length, or -1 when there is no such property; the value is
  // cut to size - 1 characters.
  int getProperty(const ACHAR* name, ACHAR* value, size_t size) const;
  Adesk::UInt32 numProperties() const;
  const ACHAR* propertyNameAt(Adesk::UInt32 index) const;
  const ACHAR* propertyValueAt(Adesk::UInt32 index) const;
  AcRxObject* clone() const override;
  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& transform) override;
  bool subWorldDraw(AcGiWorldDraw* context) override;

 private:
  ACHAR m_type[64];
  AcGePoint3d m_position;
  AcGeVector3d m_direction, m_normal;
  HcTextList* m_properties;
};

// ---- symbol tables ---------------------------------------------------------

class HC_API AcDbSymbolTableRecord : public AcDbObject {
  HC_DECLARE_MEMBERS(AcDbSymbolTableRecord);

 public:
  AcDbSymbolTableRecord();
  Acad::ErrorStatus getName(ACHAR*& name) const;        // the caller's copy
  Acad::ErrorStatus getName(const ACHAR*& name) const;  // valid while open
  const ACHAR* name() const { return m_name; }
  Acad::ErrorStatus setName(const ACHAR* name);  // at most 255 characters
  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 private:
  ACHAR m_name[256];
};

class HC_API AcDbBlockTableRecord : public AcDbSymbolTableRecord {
  HC_DECLARE_MEMBERS(AcDbBlockTableRecord);

 public:
  AcDbBlockTableRecord();
  AcDbBlockTableRecord(const AcDbBlockTableRecord& other);
  AcDbBlockTableRecord& operator=(const AcDbBlockTableRecord& other);
  ~AcDbBlockTableRecord() override;
  // Adds the entity to the record's database and lists it in the record,
  // which must be in a database and open for write.
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
  Adesk::UInt32 numEntities() const;
  AcDbObjectId entityAt(Adesk::UInt32 index) const;
  AcRxObject* clone() const override;
  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 private:
  HcIdList* m_entities;
};

class HC_API AcDbLayerTableRecord : public AcDbSymbolTableRecord {
  HC_DECLARE_MEMBERS(AcDbLayerTableRecord);

 public:
  AcDbLayerTableRecord();
  bool isFrozen() const { return m_frozen; }
  Acad::ErrorStatus setIsFrozen(bool frozen);
  bool isOff() const { return m_off; }
  void setIsOff(bool off);
  bool VPDFLT() const { return m_vpdflt; }
  void setVPDFLT(bool frozenInNewViewports);
  bool isLocked() const { return m_locked; }
  void setIsLocked(bool locked);
  AcCmColor color() const { return m_color; }
  void setColor(const AcCmColor& color);
  AcDbObjectId linetypeObjectId() const { return m_linetype; }
  void setLinetypeObjectId(AcDbObjectId id);
  AcRxObject* clone() const override;
  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 private:
  bool m_frozen, m_off, m_vpdflt, m_locked;
  AcCmColor m_color;
  AcDbObjectId m_linetype;
};

class HC_API AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
  HC_DECLARE_MEMBERS(AcDbLinetypeTableRecord);

 public:
  AcDbLinetypeTableRecord();
  AcRxObject* clone() const override;
};

class HC_API AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
  HC_DECLARE_MEMBERS(AcDbRegAppTableRecord);

 public:
  AcDbRegAppTableRecord();
  AcRxObject* clone() const override;
};

class HC_API AcDbSymbolTable : public AcDbObject {
  HC_DECLARE_MEMBERS(AcDbSymbolTable);

 public:
  AcDbSymbolTable();
  AcDbSymbolTable(const AcDbSymbolTable& other);
  AcDbSymbolTable& operator=(const AcDbSymbolTable& other);
  ~AcDbSymbolTable() override;
  bool has(const ACHAR* name) const;
  bool has(AcDbObjectId id) const;
  Acad::ErrorStatus getAt(const ACHAR* name, AcDbObjectId& id, bool getErased = false) const;
  Adesk::UInt32 numRecords() const;
  AcDbObjectId recordAt(Adesk::UInt32 index) const;  // in the order added
  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 protected:
  // Adds a record of this table's kind (the table in a database and open
  // for write; the record new and named uniquely).
  Acad::ErrorStatus addRecord(AcDbObjectId& id, AcDbSymbolTableRecord* record,
                              const AcRxClass* recordClass);
  Acad::ErrorStatus openRecord(const ACHAR* name, AcDbObject*& record, AcDb::OpenMode mode,
                               bool openErased) const;

 private:
  HcIdList* m_records;
};

#define HC_DECLARE_TABLE(TABLE, RECORD)                                              \
  class HC_API TABLE : public AcDbSymbolTable {                                      \
    HC_DECLARE_MEMBERS(TABLE);                                                       \
                                                                                     \
   public:                                                                           \
    TABLE();                                                                         \
    using AcDbSymbolTable::getAt;                                                    \
    Acad::ErrorStatus getAt(const ACHAR* name, RECORD*& record, AcDb::OpenMode mode, \
                            bool openErased = false) const;                          \
    Acad::ErrorStatus add(RECORD* record);                                           \
    Acad::ErrorStatus add(AcDbObjectId& id, RECORD* record);                         \
    AcRxObject* clone() const override;                                              \
  }

HC_DECLARE_TABLE(AcDbBlockTable, AcDbBlockTableRecord);
HC_DECLARE_TABLE(AcDbLayerTable, AcDbLayerTableRecord);
HC_DECLARE_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord);
HC_DECLARE_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord);

// The names of the standard records.
HC_API extern const ACHAR* const ACDB_MODEL_SPACE;  // "*Model_Space"
HC_API extern const ACHAR* const ACDB_PAPER_SPACE;  // "*Paper_Space"

// ---- database ---------------------------------------------------------------

struct HcDatabaseImpl;

class HC_API AcDbDatabase : public AcRxObject {
  HC_DECLARE_MEMBERS(AcDbDatabase);

 public:
  // A new drawing: the four tables, the blocks "*Model_Space" and
  // "*Paper_Space", the layer "0" (colour 7, "CONTINUOUS") and the linetypes
  // "BYBLOCK", "BYLAYER" and "CONTINUOUS".
  AcDbDatabase();
  ~AcDbDatabase() override;

  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& table, AcDb::OpenMode mode);
  AcDbObjectId blockTableId() const;
  AcDbObjectId layerTableId() const;
  AcDbObjectId linetypeTableId() const;
  AcDbObjectId regAppTableId() const;
  AcDbObjectId currentSpaceId() const;  // the model space record

  // The id of the object with the handle; eKeyNotFound when there is none
  // (createIfNotFound is not supported: nothing is ever created).
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                    const AcDbHandle& handle, Adesk::UInt32 xRefId = 0);
  // Adds an object that no table or record owns.
  Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* object);

  // Drawing settings.
  bool tilemode() const;
  AcGePoint3d ucsorg() const;
  AcGeVector3d ucsxdir() const;
  AcGeVector3d ucsydir() const;
  // The current UCS (identity: the UCS is the WCS).
  AcGeMatrix3d currentUcs() const;
  void setCurrentUcs(const AcGeMatrix3d& ucs);

  HcDatabaseImpl* impl() const { return m_impl; }

 private:
  HcDatabaseImpl* m_impl;
};

class HC_API AcDbHostApplicationServices {
 public:
  AcDbDatabase* workingDatabase() const;
  void setWorkingDatabase(AcDbDatabase* database);
  int releaseMajorVersion() const;  // 18, 19 or 20
  int releaseMinorVersion() const;
};

HC_API AcDbHostApplicationServices* acdbHostApplicationServices();

HC_API Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id,
                                            AcDb::OpenMode mode, bool openErased = false);
// As acdbOpenAcDbObject; eNotAnEntity (and nothing opened) for an object
// that is not an entity.
HC_API Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id,
                                            AcDb::OpenMode mode, bool openErased = false);

// Opens the object as a T; eWrongObjectType (and nothing opened) when it is
// not one.
template <class T>
Acad::ErrorStatus acdbOpenObject(T*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased = false) {
  object = nullptr;
  AcDbObject* opened = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbObject(opened, id, mode, openErased);
  if (es != Acad::eOk) return es;
  object = T::cast(opened);
  if (object == nullptr) {
    opened->close();
    return Acad::eWrongObjectType;
  }
  return Acad::eOk;
}

// Registers an application name for extended data in the working database:
// RTNORM when it is registered now, RTNORM too when it already was; RTERROR
// for an empty name or without a database.
HC_CAPI int acdbRegApp(const ACHAR* applicationName);
// Entity names of the command-line functions and object ids.
HC_API Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name entityName);
HC_API Acad::ErrorStatus acdbGetAdsName(ads_name entityName, AcDbObjectId id);
