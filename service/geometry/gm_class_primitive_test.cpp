/*
 * Tests the drawing element classes. One test reads raw bytes at fixed offsets to pin down the
 * packed field layout. The others check defaults and derived vectors, which fields a reset clears,
 * that strings are copied rather than shared, and that setting polyline points replaces rather
 * than adds. The expected offsets assume fields packed with no padding, so everything after the
 * two-byte line type sits at unaligned places.
 */
#include "CGmPrimitive.h"

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <functional>
#include <string>

#include "gm_testutil.h"

namespace {

class GmClassPrimitive : public GmKernelTest {};

// The pointer size shifts every field after the text's owned pointers, so those offsets are
// written with P.
const size_t P = sizeof(void *);

// A field read straight from an object's bytes: 'p' three doubles, 'd' a
// double, 's' a 16-bit integer, 'c' three bytes.
std::string fieldAt(const void *object, size_t offset, char kind) {
  // Each field is copied out with memcpy because the packed offsets are not aligned for a direct
  // read.
  const char *at = static_cast<const char *>(object) + offset;
  char text[80];
  switch (kind) {
    case 'p': {
      gm_point p;
      memcpy(&p, at, sizeof p);
      // Points are compared in the "(x,y,z)" form gmPointText gives, as the expected rows show.
      return gmPointText(p);
    }
    case 'd': {
      double d;
      memcpy(&d, at, sizeof d);
      // %.17g prints enough digits to tell any two doubles apart, so the default pi reads as
      // 3.1415926535897931.
      snprintf(text, sizeof text, "%.17g", d);
      return text;
    }
    case 's': {
      short s;
      memcpy(&s, at, sizeof s);
      return std::to_string(s);
    }
    case 'c': {
      const unsigned char *b = reinterpret_cast<const unsigned char *>(at);
      // The colour's three bytes are printed as decimal values, for example 200,100,50.
      snprintf(text, sizeof text, "%d,%d,%d", b[0], b[1], b[2]);
      return text;
    }
  }
  // An unknown kind gives "?", which matches no expected value.
  return "?";
}

const void *pointerAt(const void *object, size_t offset) {
  const void *p;
  memcpy(&p, static_cast<const char *>(object) + offset, sizeof p);
  return p;
}

TEST_F(GmClassPrimitive, PackedLayouts) {
  CGmCircle circle;
  circle.setGmLinetype(7);
  circle.setCenterPt(CGmPoint(1, 2, 3));
  circle.setNormal(CGmVector(0, 1, 0));
  circle.setRadius(2.5);
  CGmRing ring;
  ring.setWidth(0.25);
  CGmArc arc;
  arc.setCenterPt(CGmPoint(4, 5, 6));
  arc.setXDirection(CGmVector(0, 0, 2));
  arc.setNormal(CGmVector(3, 0, 0));
  arc.setRadius(7);
  arc.setAngle(0.5);
  CGmRingArc ringArc;
  ringArc.setWidth(0.75);
  CGmEllipse ellipse;
  ellipse.setXRadius(4);
  ellipse.setYRadius(3);
  ellipse.setStartAngle(0.125);
  ellipse.setEndAngle(1.5);
  CGmText text;
  text.setBasePt(CGmPoint(1, 1, 1));
  text.setTextDirection(CGmVector(0, 1, 0));
  text.setHeightDirection(CGmVector(-1, 0, 0));
  text.setTextColor(CGmColor(200, 100, 50));
  text.setTextHeight(3.5);
  text.setAlignFlags(0x21);
  CGmConnectionPoint conn;
  conn.setPt(CGmPoint(9, 8, 7));
  conn.setDirection(CGmVector(0, 0, 1));
  conn.setNormal(CGmVector(1, 0, 0));
  conn.setId(12);
  conn.setTypeId(-3);
  conn.setDimensions(10, 20, 30);

  // Each row names an object, a byte offset, a field kind and the text expected at that offset.
  struct Row {
    const char *field;
    const void *object;
    size_t offset;
    char kind;
    std::string value;
  } rows[] = {
      {"circle line type", &circle, 0, 's', "7"},
      {"circle centre", &circle, 2, 'p', "(1,2,3)"},
      {"circle normal", &circle, 26, 'p', "(0,1,0)"},
      {"circle radius", &circle, 50, 'd', "2.5"},
      {"ring radius", &ring, 50, 'd', "1"},
      {"ring width", &ring, 58, 'd', "0.25"},
      {"arc centre", &arc, 2, 'p', "(4,5,6)"},
      {"arc x direction", &arc, 26, 'p', "(0,0,2)"},
      {"arc normal", &arc, 50, 'p', "(3,0,0)"},
      {"arc radius", &arc, 74, 'd', "7"},
      {"arc angle", &arc, 82, 'd', "0.5"},
      {"ring arc angle", &ringArc, 82, 'd', "3.1415926535897931"},
      {"ring arc width", &ringArc, 90, 'd', "0.75"},
      {"ellipse normal", &ellipse, 50, 'p', "(0,0,1)"},
      {"ellipse x radius", &ellipse, 74, 'd', "4"},
      {"ellipse y radius", &ellipse, 82, 'd', "3"},
      {"ellipse start angle", &ellipse, 90, 'd', "0.125"},
      {"ellipse end angle", &ellipse, 98, 'd', "1.5"},
      {"text line type", &text, 0, 's', "1"},
      {"text base point", &text, 2, 'p', "(1,1,1)"},
      {"text direction", &text, 26, 'p', "(0,1,0)"},
      {"text height direction", &text, 50, 'p', "(-1,0,0)"},
      {"text colour", &text, 74, 'c', "200,100,50"},
      {"text height", &text, 77, 'd', "3.5"},
      {"text alignment flags", &text, 85, 's', "33"},
      {"connection point", &conn, 2, 'p', "(9,8,7)"},
      {"connection direction", &conn, 26, 'p', "(0,0,1)"},
      {"connection normal", &conn, 50, 'p', "(1,0,0)"},
      {"connection id", &conn, 74, 's', "12"},
      {"connection type id", &conn, 76, 's', "-3"},
      {"connection dimension a", &conn, 78, 'd', "10"},
      {"connection dimension b", &conn, 86, 'd', "20"},
      {"connection dimension c", &conn, 94, 'd', "30"},
  };
  // The offsets follow from packing. The line type takes 2 bytes at 0, then 24-byte vectors of
  // three doubles sit at 2, 26 and 50. A circle's radius follows its normal at 50, and a ring's
  // width comes 8 bytes later at 58. An arc's extra x direction pushes its radius to 74 and its
  // angle to 82. The text colour takes 3 bytes at 74, so the height sits at 77 and the flags at
  // 85.
  for (const Row &r : rows) EXPECT_EQ(fieldAt(r.object, r.offset, r.kind), r.value) << r.field;

  // The owned pointers and the polyline's point list sit where the layout says.
  text.setFontFamily(L"Arial");
  text.setText(L"abc");
  // Comparing with fontFamily() works because a non-empty string is returned as the stored pointer
  // itself. The two pointers follow the alignment flags at 87.
  EXPECT_EQ(pointerAt(&text, 87), static_cast<const void *>(text.fontFamily()));
  EXPECT_EQ(pointerAt(&text, 87 + P), static_cast<const void *>(text.text()));
  CGmAttribute attribute;
  attribute.setTag(L"TAG");
  attribute.setPrompt(L"Size?");
  // The tag lies inside the object after both text pointers, at 87 + 2P, and tag() points straight
  // at it. The prompt pointer comes 18 bytes later.
  EXPECT_EQ(static_cast<const void *>(attribute.tag()),
            static_cast<const void *>(reinterpret_cast<const char *>(&attribute) + 87 + 2 * P));
  EXPECT_EQ(pointerAt(&attribute, 105 + 2 * P), static_cast<const void *>(attribute.prompt()));
  CGmPolyline polyline;
  polyline.pts()->append(CGmPoint(1, 2, 3));
  int length;
  // The point list starts at offset 2 with an int length, and its array pointer is checked at 10.
  memcpy(&length, reinterpret_cast<const char *>(&polyline) + 2, sizeof length);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(pointerAt(&polyline, 10), static_cast<const void *>(polyline.pts()->arrayPtr()));
}

TEST_F(GmClassPrimitive, DefaultsAndDerivedValues) {
  const CGmCircle circle;
  EXPECT_EQ(circle.gmLinetype(), 1);
  // A radius of 1 makes r * kPi * r exactly kPi, so exact equality holds.
  EXPECT_EQ(circle.area(), 3.141592653589793);
  EXPECT_EQ(circle.perimeter(), 6.283185307179586);
  EXPECT_EQ(gmPointText(circle.normal()), "(0,0,1)");
  EXPECT_EQ(CGmRing().width(), 1.0);
  EXPECT_EQ(CGmRing().radius(), 1.0);

  CGmArc arc;
  EXPECT_EQ(arc.angle(), 3.141592653589793);
  // The default yDirection is (0,0,1) x (1,0,0) = (0,1,0). Turning the x direction to (0,1,0)
  // gives (0,0,1) x (0,1,0) = (-1,0,0).
  EXPECT_EQ(gmPointText(arc.yDirection()), "(0,1,0)");
  arc.setXDirection(CGmVector(0, 1, 0));
  EXPECT_EQ(gmPointText(arc.yDirection()), "(-1,0,0)");
  arc.setXDirection(CGmVector(0, 3, 0));  // stored as given
  EXPECT_EQ(gmPointText(arc.xDirection()), "(0,3,0)");
  EXPECT_EQ(CGmRingArc().width(), 1.0);

  const CGmEllipse ellipse;
  EXPECT_EQ(ellipse.xRadius(), 1.0);
  EXPECT_EQ(ellipse.yRadius(), 0.5);
  EXPECT_EQ(ellipse.startAngle(), 0.0);
  EXPECT_EQ(ellipse.endAngle(), 6.283185307179586);
  // The ellipse uses the same cross product with the same default vectors, so it also gives
  // (0,1,0).
  EXPECT_EQ(gmPointText(ellipse.yDirection()), "(0,1,0)");

  const CGmText text;
  EXPECT_EQ(gmPointText(text.normal()), "(0,0,1)");
  EXPECT_EQ(gmPointText(text.textDirection()) + gmPointText(text.heightDirection()),
            "(1,0,0)(0,1,0)");
  EXPECT_EQ(text.textHeight(), 1.0);
  EXPECT_EQ(text.alignFlags(), 0);
  EXPECT_STREQ(text.fontFamily(), L"");
  EXPECT_STREQ(text.text(), L"");

  const CGmConnectionPoint conn;
  double a, b, c;
  conn.getDimensions(a, b, c);
  // All three dimensions default to 0, as do both ids checked below.
  EXPECT_EQ(a + b + c, 0);
  EXPECT_EQ(gmPointText(conn.direction()) + gmPointText(conn.normal()), "(1,0,0)(0,0,1)");
  EXPECT_EQ(conn.id() + conn.typeId(), 0);
}

// Each row sets line type 5 and one field away from its default, resets,
// and reads "line type, field" back.
template <class T>
std::string afterReset(T &element, std::function<std::string(T &)> set) {
  // Line type 5 is set first so that the result shows whether reset restores it.
  element.setGmLinetype(5);
  set(element);
  element.reset();
  // set runs twice. The first call's answer, taken before reset, is thrown away, and the second
  // reports the field after reset. Example for the circle: radius 4 is set, reset returns it to 1,
  // and the second call reports "1.000000".
  return std::to_string(element.gmLinetype()) + ", " + set(element);
}

// Text and attribute keep line type 5 because their reset skips CGmPrimitive::reset, while every
// other element reports 1.
TEST_F(GmClassPrimitive, ResetsKeepTheTextLineTypeOnly) {
  struct Case {
    const char *what;
    std::function<std::string()> run;
    const char *expected;
  } cases[] = {
      {"text",
       [] {
         CGmText t;
         return afterReset<CGmText>(t, [](CGmText &e) {
           const std::string was = std::to_string(e.textHeight()) + " '" +
                                   std::string(e.text(), e.text() + wcslen(e.text())) + "'";
           e.setTextHeight(9);
           e.setText(L"abc");
           return was;
         });
       },
       "5, 1.000000 ''"},
      {"attribute",
       [] {
         CGmAttribute a;
         return afterReset<CGmAttribute>(a, [](CGmAttribute &e) {
           // The summed lengths are 0 only when both the tag and the prompt read as empty.
           const std::string was = std::to_string(wcslen(e.tag()) + wcslen(e.prompt()));
           e.setTag(L"T1");
           e.setPrompt(L"p");
           return was;
         });
       },
       "5, 0"},
      {"circle",
       [] {
         CGmCircle c;
         return afterReset<CGmCircle>(c, [](CGmCircle &e) {
           const std::string was = std::to_string(e.radius());
           e.setRadius(4);
           return was;
         });
       },
       "1, 1.000000"},
      {"ring",
       [] {
         CGmRing r;
         return afterReset<CGmRing>(r, [](CGmRing &e) {
           const std::string was = std::to_string(e.width());
           e.setWidth(3);
           return was;
         });
       },
       "1, 1.000000"},
      {"connection point",
       [] {
         CGmConnectionPoint c;
         return afterReset<CGmConnectionPoint>(c, [](CGmConnectionPoint &e) {
           const std::string was = std::to_string(e.id());
           e.setId(4);
           return was;
         });
       },
       "1, 0"},
      {"polyline",
       [] {
         CGmPolyline p;
         return afterReset<CGmPolyline>(p, [](CGmPolyline &e) {
           // A length of 0 after reset shows that the appended point was cleared with the list.
           const std::string was = std::to_string(e.pts()->length());
           e.pts()->append(CGmPoint());
           return was;
         });
       },
       "1, 0"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;
}

TEST_F(GmClassPrimitive, StringsAreOwnedCopies) {
  CGmText text;
  // Empty and null texts are both stored as null and read back as "".
  text.setText(L"");
  EXPECT_STREQ(text.text(), L"");
  text.setText(nullptr);
  EXPECT_STREQ(text.text(), L"");
  text.setText(L"abc");
  text.setFontFamily(L"Arial");
  CGmText copy(text);
  text.setText(L"x");
  EXPECT_STREQ(copy.text(), L"abc");
  EXPECT_STREQ(text.text(), L"x");
  // Distinct pointers show that the copy owns its own font family buffer.
  EXPECT_NE(copy.fontFamily(), text.fontFamily());
  EXPECT_STREQ(copy.fontFamily(), L"Arial");
  CGmText assigned;
  assigned = text;
  // Self-assignment stops at the self check and leaves the text intact.
  assigned = assigned;
  EXPECT_STREQ(assigned.text(), L"x");
  text.setText(text.text());  // its own string
  EXPECT_STREQ(text.text(), L"x");

  CGmAttribute attribute;
  attribute.setTag(L"ABCDEFGHIJ");  // ten characters: the first eight stay
  EXPECT_STREQ(attribute.tag(), L"ABCDEFGH");
  // A null tag clears every tag byte, so the tag reads as "".
  attribute.setTag(nullptr);
  EXPECT_STREQ(attribute.tag(), L"");
  attribute.setTag(L"T");
  attribute.setPrompt(L"Height?");
  attribute.setText(L"200");
  CGmAttribute other(attribute);
  // Changing the source after the copy leaves the copy's prompt, tag and text untouched.
  attribute.setPrompt(L"");
  attribute.setTag(L"U");
  EXPECT_STREQ(other.prompt(), L"Height?");
  EXPECT_STREQ(other.tag(), L"T");
  EXPECT_STREQ(other.text(), L"200");
  EXPECT_STREQ(attribute.prompt(), L"");
  CGmAttribute third;
  third = other;
  EXPECT_STREQ(third.prompt(), L"Height?");
  // Assignment gives the prompt a fresh buffer, so equal strings sit at different addresses.
  EXPECT_NE(third.prompt(), other.prompt());
}

TEST_F(GmClassPrimitive, PolylinePoints) {
  CGmPointArray points;
  points.append(CGmPoint(1, 0, 0));
  points.append(CGmPoint(2, 0, 0));
  CGmPolyline polyline;
  EXPECT_TRUE(polyline.setPoints(points));
  EXPECT_TRUE(polyline.setPoints(points));  // replaces, does not add
  // setPoints resets before appending, so two calls with the same list leave two points.
  EXPECT_EQ(polyline.pts()->length(), 2);

  CGmPointArray out;
  out.append(CGmPoint(9, 9, 9));
  out.append(CGmPoint(8, 8, 8));
  out.append(CGmPoint(7, 7, 7));
  EXPECT_TRUE(polyline.getPoints(out));  // a non-empty list is replaced
  EXPECT_EQ(out.length(), 2);
  EXPECT_EQ(gmPointText(out[1]), "(2,0,0)");

  const CGmPolyline copy(polyline);
  // Resetting the original's points after copying shows whether the copy keeps its own list.
  polyline.pts()->reset();
  // pts() has only a non-const form, so the const copy is cast to read its length.
  EXPECT_EQ(const_cast<CGmPolyline &>(copy).pts()->length(), 2);
}

}  // namespace
