// Drawing element classes: plain reads and writes of packed fields, the point
// list of a polyline and the owned strings of texts and attributes.
#include "CGmPrimitive.h"

#include <string.h>

#include <new>

#include "gm_vector.h"

namespace {

// The full-precision constants of this family (not the kernel's truncated ones).
const double kPi = 3.141592653589793;
// k2Pi is the full turn used for the default ellipse end angle and in the perimeter.
const double k2Pi = 6.283185307179586;

// The string getters return this in place of a null pointer, so they never return null.
const wchar_t kEmpty[] = L"";

// A heap copy of text with room for its length + 2 units; null for a null or
// empty text, or when memory is short.
wchar_t *copyText(const wchar_t *text) {
  // An empty text is stored as null, just like a null text, and textOrEmpty turns both back into
  // "" on reading.
  if (!text || !text[0]) return nullptr;
  const size_t n = wcslen(text);
  // The copy takes n + 1 units, the text and its terminator. When memory is short, copy is null,
  // and the slot then reads back as empty.
  wchar_t *copy = new (std::nothrow) wchar_t[n + 2];
  if (copy) memcpy(copy, text, (n + 1) * sizeof(wchar_t));
  return copy;
}

// The slot owns its string. The old string is freed with delete[] only after the new copy exists,
// and the slot ends up holding the copy or null.
void replaceText(wchar_t *&slot, const wchar_t *text) {
  // text may be the slot's own string: copy before freeing.
  wchar_t *copy = copyText(text);
  delete[] slot;
  slot = copy;
}

const wchar_t *textOrEmpty(const wchar_t *text) { return text ? text : kEmpty; }

// The normalised cross product a x b into a result that starts as (0, 0, 0).
CGmVector normCross(const CGmVector &a, const CGmVector &b) {
  CGmVector out;
  gm_vector_crossproduct_normalized(&a, &b, &out);
  return out;
}

}  // namespace

// ---- CGmPrimitive

CGmPrimitive::CGmPrimitive() : m_lineType(1) {}

// Only the line type goes back to its default of 1.
void CGmPrimitive::reset() { m_lineType = 1; }

short CGmPrimitive::gmLinetype() const { return m_lineType; }

void CGmPrimitive::setGmLinetype(short lineType) { m_lineType = lineType; }

// ---- CGmPolyline

CGmPolyline::CGmPolyline() {}

CGmPolyline::~CGmPolyline() { m_points.reset(); }

void CGmPolyline::reset() {
  // Clears both the inherited line type and the points.
  CGmPrimitive::reset();
  m_points.reset();
}

// Copying into its own list would reset the source first, so that case answers true at once.
// Otherwise out is replaced, not extended.
bool CGmPolyline::getPoints(CGmPointArray &out) const {
  if (&out == &m_points) return true;
  out.reset();
  return out.append(m_points);
}

bool CGmPolyline::setPoints(const CGmPointArray &points) {
  // The self check keeps reset from emptying the list it is about to copy from.
  if (&points == &m_points) return true;
  m_points.reset();
  return m_points.append(points);
}

// Gives direct, mutable access to the point list, and changes made through it bypass setPoints.
CGmPointArray *CGmPolyline::pts() { return &m_points; }

// ---- CGmCircle and CGmRing

CGmCircle::CGmCircle() { reset(); }

// Defaults: centre at the origin, normal along +z, radius 1.
void CGmCircle::reset() {
  CGmPrimitive::reset();
  m_centre.set(0.0, 0.0, 0.0);
  m_normal.set(0.0, 0.0, 1.0);
  m_radius = 1.0;
}

CGmPoint CGmCircle::centerPt() const { return m_centre; }

void CGmCircle::setCenterPt(const CGmPoint &p) { m_centre = p; }

CGmVector CGmCircle::normal() const { return m_normal; }

void CGmCircle::setNormal(const CGmVector &n) { m_normal = n; }

double CGmCircle::radius() const { return m_radius; }

void CGmCircle::setRadius(double r) { m_radius = r; }

// With the default radius of 1 this is exactly kPi, and a radius of 2 gives 4 kPi.
double CGmCircle::area() const { return m_radius * kPi * m_radius; }

// Circumference 2πr, so a radius of 1 gives k2Pi.
double CGmCircle::perimeter() const { return m_radius * k2Pi; }

// The CGmCircle base constructor has already reset the circle, so only the width is set here.
CGmRing::CGmRing() : m_width(1.0) {}

// The circle part, line type included, is reset before the width goes back to 1.
void CGmRing::reset() {
  CGmCircle::reset();
  m_width = 1.0;
}

double CGmRing::width() const { return m_width; }

void CGmRing::setWidth(double w) { m_width = w; }

// ---- CGmArc and CGmRingArc

CGmArc::CGmArc() { reset(); }

void CGmArc::reset() {
  CGmPrimitive::reset();
  m_centre.set(0.0, 0.0, 0.0);
  m_xDirection.set(1.0, 0.0, 0.0);
  m_normal.set(0.0, 0.0, 1.0);
  m_radius = 1.0;
  // The default angle is half a turn.
  m_angle = kPi;
}

CGmPoint CGmArc::centerPt() const { return m_centre; }

void CGmArc::setCenterPt(const CGmPoint &p) { m_centre = p; }

CGmVector CGmArc::xDirection() const { return m_xDirection; }

void CGmArc::setXDirection(const CGmVector &v) { m_xDirection = v; }

CGmVector CGmArc::normal() const { return m_normal; }

void CGmArc::setNormal(const CGmVector &n) { m_normal = n; }

// Computed on each call as normal x xDirection, normalised. The defaults give (0,0,1) x (1,0,0) =
// (0,1,0), and an x direction of (0,1,0) gives (-1,0,0). The stored x direction itself is not
// normalised.
CGmVector CGmArc::yDirection() const { return normCross(m_normal, m_xDirection); }

double CGmArc::radius() const { return m_radius; }

void CGmArc::setRadius(double r) { m_radius = r; }

double CGmArc::angle() const { return m_angle; }

void CGmArc::setAngle(double a) { m_angle = a; }

// CGmArc's constructor has already reset the arc, so only the width is added.
CGmRingArc::CGmRingArc() : m_width(1.0) {}

void CGmRingArc::reset() {
  CGmArc::reset();
  m_width = 1.0;
}

double CGmRingArc::width() const { return m_width; }

void CGmRingArc::setWidth(double w) { m_width = w; }

// ---- CGmEllipse

CGmEllipse::CGmEllipse() { reset(); }

void CGmEllipse::reset() {
  CGmPrimitive::reset();
  m_centre.set(0.0, 0.0, 0.0);
  m_xDirection.set(1.0, 0.0, 0.0);
  m_normal.set(0.0, 0.0, 1.0);
  m_xRadius = 1.0;
  m_yRadius = 0.5;
  m_startAngle = 0.0;
  // The default sweep runs from 0 to a full turn, which makes a closed ellipse.
  m_endAngle = k2Pi;
}

CGmPoint CGmEllipse::centerPt() const { return m_centre; }

void CGmEllipse::setCenterPt(const CGmPoint &p) { m_centre = p; }

CGmVector CGmEllipse::xDirection() const { return m_xDirection; }

void CGmEllipse::setXDirection(const CGmVector &v) { m_xDirection = v; }

CGmVector CGmEllipse::normal() const { return m_normal; }

void CGmEllipse::setNormal(const CGmVector &n) { m_normal = n; }

// Same rule as the arc's yDirection: normal x xDirection, normalised.
CGmVector CGmEllipse::yDirection() const { return normCross(m_normal, m_xDirection); }

double CGmEllipse::xRadius() const { return m_xRadius; }

void CGmEllipse::setXRadius(double r) { m_xRadius = r; }

double CGmEllipse::yRadius() const { return m_yRadius; }

void CGmEllipse::setYRadius(double r) { m_yRadius = r; }

double CGmEllipse::startAngle() const { return m_startAngle; }

void CGmEllipse::setStartAngle(double a) { m_startAngle = a; }

double CGmEllipse::endAngle() const { return m_endAngle; }

void CGmEllipse::setEndAngle(double a) { m_endAngle = a; }

// ---- CGmText

CGmText::CGmText() : m_fontFamily(nullptr), m_text(nullptr) { reset(); }

// Copies every field and gives the copy its own heap strings through copyText, so the two objects
// never share a buffer. An empty source string becomes null.
CGmText::CGmText(const CGmText &other)
    : CGmPrimitive(other),
      m_base(other.m_base),
      m_textDirection(other.m_textDirection),
      m_heightDirection(other.m_heightDirection),
      m_colour(other.m_colour),
      m_height(other.m_height),
      m_alignFlags(other.m_alignFlags),
      m_fontFamily(copyText(other.m_fontFamily)),
      m_text(copyText(other.m_text)) {}

CGmText &CGmText::operator=(const CGmText &other) {
  if (&other == this) return *this;
  // The base part is assigned first, then the value fields. The two strings go through the
  // setters, which free the old buffers.
  CGmPrimitive::operator=(other);
  m_base = other.m_base;
  m_textDirection = other.m_textDirection;
  m_heightDirection = other.m_heightDirection;
  m_colour = other.m_colour;
  m_height = other.m_height;
  m_alignFlags = other.m_alignFlags;
  setFontFamily(other.m_fontFamily);
  setText(other.m_text);
  return *this;
}

CGmText::~CGmText() {
  delete[] m_fontFamily;
  delete[] m_text;
}

// Unlike the resets of the non-text elements, this does not call CGmPrimitive::reset, so the line
// type keeps its value. Calling the string setters with null frees both strings and leaves the
// slots null.
void CGmText::reset() {
  m_base.set(0.0, 0.0, 0.0);
  m_textDirection.set(1.0, 0.0, 0.0);
  m_heightDirection.set(0.0, 1.0, 0.0);
  m_colour.set(0, 0, 0);
  m_height = 1.0;
  m_alignFlags = 0;
  setFontFamily(nullptr);
  setText(nullptr);
}

CGmPoint CGmText::basePt() const { return m_base; }

void CGmText::setBasePt(const CGmPoint &p) { m_base = p; }

CGmVector CGmText::textDirection() const { return m_textDirection; }

void CGmText::setTextDirection(const CGmVector &v) { m_textDirection = v; }

CGmVector CGmText::heightDirection() const { return m_heightDirection; }

void CGmText::setHeightDirection(const CGmVector &v) { m_heightDirection = v; }

// Text direction x height direction, normalised. The defaults (1,0,0) and (0,1,0) give (0,0,1).
CGmVector CGmText::normal() const { return normCross(m_textDirection, m_heightDirection); }

double CGmText::textHeight() const { return m_height; }

void CGmText::setTextHeight(double h) { m_height = h; }

short CGmText::alignFlags() const { return m_alignFlags; }

void CGmText::setAlignFlags(short flags) { m_alignFlags = flags; }

CGmColor CGmText::textColor() const { return m_colour; }

void CGmText::setTextColor(const CGmColor &c) { m_colour = c; }

// Never null: a missing family reads as "".
const wchar_t *CGmText::fontFamily() const { return textOrEmpty(m_fontFamily); }

void CGmText::setFontFamily(const wchar_t *family) {
  wchar_t *slot = m_fontFamily;  // a packed field: work on a local copy of the pointer
  replaceText(slot, family);
  m_fontFamily = slot;
}

const wchar_t *CGmText::text() const { return textOrEmpty(m_text); }

void CGmText::setText(const wchar_t *text) {
  wchar_t *slot = m_text;
  replaceText(slot, text);
  m_text = slot;
}

// ---- CGmAttribute

CGmAttribute::CGmAttribute() : m_prompt(nullptr) { memset(m_tag, 0, sizeof m_tag); }

// CGmText's copy constructor handles the text part and its strings. The prompt gets its own copy,
// and the tag bytes are copied raw.
CGmAttribute::CGmAttribute(const CGmAttribute &other)
    : CGmText(other), m_prompt(copyText(other.m_prompt)) {
  memcpy(m_tag, other.m_tag, sizeof m_tag);
}

CGmAttribute &CGmAttribute::operator=(const CGmAttribute &other) {
  if (&other == this) return *this;
  CGmText::operator=(other);
  memcpy(m_tag, other.m_tag, sizeof m_tag);
  // The prompt goes through setPrompt, so the old prompt buffer is freed and a fresh copy is
  // stored.
  setPrompt(other.m_prompt);
  return *this;
}

CGmAttribute::~CGmAttribute() { delete[] m_prompt; }

// The tag is zeroed and the prompt freed after the text part has been reset, so the line type is
// kept, as in CGmText::reset.
void CGmAttribute::reset() {
  CGmText::reset();
  memset(m_tag, 0, sizeof m_tag);
  setPrompt(nullptr);
}

// Returns a view onto the tag bytes, not a copy, so a later setTag changes what it points at.
const wchar_t *CGmAttribute::tag() const { return reinterpret_cast<const wchar_t *>(m_tag); }

void CGmAttribute::setTag(const wchar_t *tag) {
  // Unit by unit through bytes: the tag is not aligned in the packed layout.
  memset(m_tag, 0, sizeof m_tag);
  // Takes at most TagChars characters and stops early at a terminator or a null tag. The memset
  // above leaves every byte after them zero, so "ABCDEFGHIJ" keeps only its first TagChars units.
  for (int i = 0; tag && i < TagChars && tag[i]; ++i) memcpy(m_tag + 2 * i, &tag[i], 2);
}

const wchar_t *CGmAttribute::prompt() const { return textOrEmpty(m_prompt); }

// Same owned-string rule as the text setters: an empty or null prompt stores null.
void CGmAttribute::setPrompt(const wchar_t *prompt) {
  wchar_t *slot = m_prompt;
  replaceText(slot, prompt);
  m_prompt = slot;
}

// ---- CGmConnectionPoint

CGmConnectionPoint::CGmConnectionPoint() { reset(); }

// Defaults: point at the origin, direction +x, normal +z, both ids 0 and all three dimensions 0.
void CGmConnectionPoint::reset() {
  CGmPrimitive::reset();
  m_point.set(0.0, 0.0, 0.0);
  m_direction.set(1.0, 0.0, 0.0);
  m_normal.set(0.0, 0.0, 1.0);
  m_id = 0;
  m_typeId = 0;
  setDimensions(0.0, 0.0, 0.0);
}

CGmPoint CGmConnectionPoint::pt() const { return m_point; }

void CGmConnectionPoint::setPt(const CGmPoint &p) { m_point = p; }

CGmVector CGmConnectionPoint::direction() const { return m_direction; }

void CGmConnectionPoint::setDirection(const CGmVector &v) { m_direction = v; }

CGmVector CGmConnectionPoint::normal() const { return m_normal; }

void CGmConnectionPoint::setNormal(const CGmVector &n) { m_normal = n; }

short CGmConnectionPoint::id() const { return m_id; }

void CGmConnectionPoint::setId(short id) { m_id = id; }

short CGmConnectionPoint::typeId() const { return m_typeId; }

void CGmConnectionPoint::setTypeId(short typeId) { m_typeId = typeId; }

// The three values come back in the order setDimensions stored them.
void CGmConnectionPoint::getDimensions(double &a, double &b, double &c) const {
  a = m_dimensions[0];
  b = m_dimensions[1];
  c = m_dimensions[2];
}

void CGmConnectionPoint::setDimensions(double a, double b, double c) {
  m_dimensions[0] = a;
  m_dimensions[1] = b;
  m_dimensions[2] = c;
}
