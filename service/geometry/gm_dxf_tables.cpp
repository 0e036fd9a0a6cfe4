// The DXF writer's state: construction, the handle counter, the registered
// layers, text styles and blocks, and unique block names.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "CGmDxf.h"
#include "gm_cs.h"

namespace {

// Handles are issued upward from here; the STANDARD style's handle 0x11 lies below, outside the
// counter's range.
const int kFirstHandle = 0x1001;
// $HANDSEED is a six-character field: the last handle it can hold.
const int kLastHandle = 0xFFFFFF;
const int kStandardStyleHandle = 0x11;
// Width and height factors not above this are replaced by 1 in createTextStyle.
const float kMinFactor = 0.005f;

// Copies at most size - 1 bytes and always ends the copy.
void dxfCopyName(char *out, size_t size, const char *name) {
  if (size == 0) return;
  // A null name is copied as the empty text.
  snprintf(out, size, "%s", name ? name : "");
}

bool dxfEmpty(const char *text) { return !text || !text[0]; }

// ASCII case only, in the C locale: the same rule for every name look-up.
bool dxfSameName(const char *a, const char *b) { return _stricmp(a, b) == 0; }

}  // namespace

// The STANDARD style is registered first, so every writer starts with one text style that
// setDefaultTextStyle and getTextStylePointer find, and with a view system whose x and z run along
// the world axes, its y axis left to gm_cs_init.
CGmDxf::CGmDxf()
    : m_file(nullptr),
      m_nextHandle(kFirstHandle),
      m_layers(nullptr),
      m_layerCount(0),
      m_blocks(nullptr),
      m_blockCount(0),
      m_handseedPos(),
      m_defaultTextStyle(),
      m_textStyles(),
      m_textStyleCount(0),
      m_dimTextStyle(),
      m_dimTextHeight(100.0),
      m_dimArrowLength(50.0),
      m_dimTextWidthFactor(0.7),
      m_viewCs(),
      m_blockNameCounter(0),
      m_blockNameStamp(),
      m_targetPath(nullptr),
      m_tempPath(nullptr),
      m_handseedSaved(false),
      m_failed(false) {
  createStandardTextStyle();
  dxfCopyName(m_defaultTextStyle, sizeof m_defaultTextStyle, "STANDARD");
  const gm_point origin = {0, 0, 0};
  const gm_vector x = {1, 0, 0}, z = {0, 0, 1};
  gm_cs_init(&m_viewCs, &origin, &x, nullptr, &z);
}

CGmDxf::~CGmDxf() {
  // The document is closed before the tables are freed.
  closeFile();
  free(m_layers);
  free(m_blocks);
}

long CGmDxf::nextHandle() {
  // Beyond the last handle $HANDSEED can hold the document cannot be read
  // back correctly: it fails as a write error would.
  if (m_nextHandle >= kLastHandle) m_failed = true;
  // At 0xFFFFFE the call answers 0xFFFFFE and moves to 0xFFFFFF; every later call sets m_failed
  // and answers 0xFFFFFF again without counting on.
  return m_nextHandle < kLastHandle ? m_nextHandle++ : m_nextHandle;
}

// ---- layers ----

int CGmDxf::registerLayer(const char *name, short id) {
  // Each registration grows the array by one record; names are not checked for repeats, and
  // look-ups take the first match.
  void *grown = realloc(m_layers, (m_layerCount + 1) * sizeof(LayerRecord));
  if (!grown) {  // look-ups then fail rather than find a stale record
    free(m_layers);
    m_layers = nullptr;
    m_layerCount = 0;
    return -1;
  }
  m_layers = static_cast<LayerRecord *>(grown);
  LayerRecord &record = m_layers[m_layerCount++];
  dxfCopyName(record.name, sizeof record.name, name);
  record.id = id;
  return 0;
}

int CGmDxf::hasLayer(const char *name) {
  if (dxfEmpty(name)) return 0;
  for (int i = 0; i < m_layerCount; ++i)
    if (dxfSameName(m_layers[i].name, name)) return 1;
  return 0;
}

// out receives the caller's spelling when the layer is known and "0" otherwise; the answer is 1
// for a known or empty name and 0 for an unknown one, e.g. "pipes" with "Pipes" registered copies
// "pipes" and answers 1, while "Ducts" copies "0" and answers 0.
int CGmDxf::checkLayer(const char *name, char *out, int size) {
  const int known = hasLayer(name);
  dxfCopyName(out, size, known ? name : "0");
  return known || dxfEmpty(name) ? 1 : 0;
}

// The first layer registered with the id wins; an unknown id falls back to layer "0".
void CGmDxf::findLayer(char *out, int size, short id) {
  for (int i = 0; i < m_layerCount; ++i)
    if (m_layers[i].id == id) return dxfCopyName(out, size, m_layers[i].name);
  dxfCopyName(out, size, "0");
}

// ---- blocks ----

int CGmDxf::registerBlockId(const char *name, long handle) {
  void *grown = realloc(m_blocks, (m_blockCount + 1) * sizeof(BlockRecord));
  if (!grown) {
    free(m_blocks);
    m_blocks = nullptr;
    m_blockCount = 0;
    return -1;
  }
  m_blocks = static_cast<BlockRecord *>(grown);
  BlockRecord &record = m_blocks[m_blockCount++];
  record.handle = handle;
  dxfCopyName(record.name, sizeof record.name, name);
  return 0;
}

// An unknown handle leaves out empty and answers -1.
int CGmDxf::getBlkname(long handle, char *out, int size) {
  for (int i = 0; i < m_blockCount; ++i)
    if (m_blocks[i].handle == handle) {
      dxfCopyName(out, size, m_blocks[i].name);
      return 0;
    }
  dxfCopyName(out, size, "");
  return -1;
}

int CGmDxf::createBlockName(const char *prefix, char *out, int size) {
  // The stamp is taken once per writer, so all its block names share it and differ by the counter;
  // if localtime fails the stamp stays empty and is tried again on the next call.
  if (!m_blockNameStamp[0]) {
    const time_t now = time(nullptr);
    const struct tm *t = localtime(&now);
    if (t)
      snprintf(m_blockNameStamp, sizeof m_blockNameStamp, "_%4.4d%2.2d%2.2d%2.2d%2.2d%2.2d_",
               t->tm_year + 1900, t->tm_mon + 1, t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec);
  }
  // The counter moves on even when the name fails, so a number is never handed out twice.
  ++m_blockNameCounter;
  char name[256];
  const int n = snprintf(name, sizeof name, "%s%s%ld", prefix ? prefix : "", m_blockNameStamp,
                         static_cast<long>(m_blockNameCounter));
  // The whole name must fit out with its terminator: prefix "B" with counter 1 gives "B", the
  // 16-character stamp and "1", 18 characters, which needs a size of at least 19.
  if (n >= 0 && n < size && n < static_cast<int>(sizeof name)) {
    dxfCopyName(out, size, name);
    return 0;
  }
  // When too long, out gets the counter alone, cut to size if need be, and the call answers -1.
  if (out && size > 0) snprintf(out, size, "%ld", static_cast<long>(m_blockNameCounter));
  return -1;
}

// ---- text styles ----

int CGmDxf::createStandardTextStyle() {
  // STANDARD takes the fixed handle rather than one from nextHandle.
  if (m_textStyleCount >= MaxTextStyles) return -1;
  gmDxfStyleDefType &style = m_textStyles[m_textStyleCount++];
  dxfCopyName(style.name, sizeof style.name, "STANDARD");
  dxfCopyName(style.fontFile, sizeof style.fontFile, "txt");
  style.handle = kStandardStyleHandle;
  style.widthFactor = 1.0f;
  style.heightFactor = 1.0f;
  return 0;
}

int CGmDxf::createTextStyle(const char *name, const char *fontFile, float widthFactor,
                            float heightFactor) {
  // Name and font file must be non-empty; a repeated name is accepted, and getTextStylePointer
  // then finds the earlier style.
  if (m_textStyleCount >= MaxTextStyles || dxfEmpty(name) || dxfEmpty(fontFile)) return -1;
  gmDxfStyleDefType &style = m_textStyles[m_textStyleCount++];
  dxfCopyName(style.name, sizeof style.name, name);
  dxfCopyName(style.fontFile, sizeof style.fontFile, fontFile);
  // The handle comes from the shared counter, so creating a style moves every later entity handle
  // on by one.
  style.handle = static_cast<int>(nextHandle());
  style.widthFactor = widthFactor > kMinFactor ? widthFactor : 1.0f;
  style.heightFactor = heightFactor > kMinFactor ? heightFactor : 1.0f;
  return 0;
}

CGmDxf::gmDxfStyleDefType *CGmDxf::getTextStylePointer(const char *name) {
  if (dxfEmpty(name)) return nullptr;
  for (int i = 0; i < m_textStyleCount; ++i)
    if (dxfSameName(m_textStyles[i].name, name)) return &m_textStyles[i];
  return nullptr;
}

int CGmDxf::setDefaultTextStyle(const char *name) {
  const gmDxfStyleDefType *style = getTextStylePointer(name);
  if (!style) return -1;
  dxfCopyName(m_defaultTextStyle, sizeof m_defaultTextStyle, style->name);
  return 0;
}

int CGmDxf::setDimTextStyle(const char *name, double widthFactor) {
  // The width factor is stored before the look-up, so it takes effect even when the style name is
  // unknown and the call answers -1.
  m_dimTextWidthFactor = widthFactor;
  const gmDxfStyleDefType *style = getTextStylePointer(name);
  if (!style) return -1;
  dxfCopyName(m_dimTextStyle, sizeof m_dimTextStyle, style->name);
  return 0;
}

int CGmDxf::setDimTextHeight(double height) {
  m_dimTextHeight = height;
  return 0;
}

int CGmDxf::setDimTextArrowLength(double length) {
  m_dimArrowLength = length;
  return 0;
}

void CGmDxf::setViewDirections(const double *viewDirection, const double *upDirection) {
  // Either pointer null leaves the view system unchanged; otherwise the up direction becomes y and
  // the view direction z, and gm_cs_init is given no x axis.
  if (!viewDirection || !upDirection) return;
  const gm_point origin = {0, 0, 0};
  const gm_vector y = {upDirection[0], upDirection[1], upDirection[2]};
  const gm_vector z = {viewDirection[0], viewDirection[1], viewDirection[2]};
  gm_cs_init(&m_viewCs, &origin, nullptr, &y, &z);
}
