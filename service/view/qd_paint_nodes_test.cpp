// The node interpreter's kinds: filled polygons by flag and by colour node,
// markers on highlighted objects only, arrowed segments, the origin icon,
// text boxes at the clip's edge and painting through GDI+.
#include <cstring>
#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_text.h"
#include "qd_paint.h"
#include "qd_input.h"
#include "qd_objects.h"
#include "qd_settings.h"
#include "qd_testutil.h"
#include "qd_zoom.h"
#include "win32.h"

namespace {

using PaintNodesTest = QdViewTest;

// A closed square -20 ... 20 whose first node has the attribute and whose
// closing node carries closeAttr.
gm_model nodesSquare(short attr, short closeAttr) {
  // Kind 1001 starts the run, 1002 adds corners and 1003 closes it back at the first corner. attr
  // is the first node's pen number and closeAttr the closing node's attribute, where bit 0x200
  // asks for a fill.
  gm_model m = {};
  qdAppendNode(&m, 1001, attr, -20, -20);
  qdAppendNode(&m, 1002, attr, 20, -20);
  qdAppendNode(&m, 1002, attr, 20, 20);
  qdAppendNode(&m, 1002, attr, -20, 20);
  qdAppendNode(&m, 1003, closeAttr, -20, -20);
  return m;
}

void nodesPaint(qd_handle_type *h, const QdBitmap &bitmap, const gm_model &m, int highlight) {
  qd_painter_type painter;
  qd_painter_init_hdc(&painter, bitmap.dc());
  // The clip rectangle must be current before drawing, because every primitive and visibility
  // check reads it.
  qd_update_clip_rect(h);
  qd_draw_picture_nodes(&painter, h, QD_PAINT_NORMAL, highlight, &m);
  qd_painter_free(&painter);
}

TEST_F(PaintNodesTest, FillFlagAndColourNodesMakePolygons) {
  qd_handle_type *h = unitView();
  // Pen 2 is made red, so a flagged square whose first node names pen 2 fills red.
  ASSERT_EQ(2, qd_create_pen_ex(h, 2, 0, -1.0f, 0.0f, 255, 0, 0));
  struct Case {
    short attr, closeAttr;
    bool colourNode;
    short pictureMode;
    COLORREF inside;
  };
  // Pixel (50, 50) is the plane origin in this view and lies inside the square. Case 1 is flagged
  // with pen 2, giving red. Case 2 names pen 0, outside 1 to QD_PEN_COUNT, so the fill stays
  // black. Case 3 is unflagged without a colour node, so only the outline is drawn and the centre
  // stays white. Cases 4 and 5 put a colour node of x, y, z = 0, 0, 255 first; it fills blue only
  // in picture mode 2.
  const Case cases[] = {
      {2, 0x200, false, 0, RGB(255, 0, 0)},  // the first node's pen colour
      {0, 0x200, false, 0, RGB(0, 0, 0)},    // no pen: black
      {2, 0, false, 0, kQdWhite},            // an outline only
      {2, 0, true, 2, RGB(0, 0, 255)},       // the colour node in picture mode 2
      {2, 0, true, 0, kQdWhite},             // ignored in picture mode 0
  };
  for (const Case &c : cases) {
    // picture_mode stays set on the handle from one case to the next, so each case sets it.
    h->picture_mode = c.pictureMode;
    gm_model m = {};
    if (c.colourNode) {
      gm_node colour;
      gm_node_init(&colour, 1990, 0, 0, 0, 255);
      gm_model_append_node(&m, &colour);
    }
    gm_model square = nodesSquare(c.attr, c.closeAttr);
    gm_model_append_model(&m, &square);
    gm_model_release(&square);
    QdBitmap bitmap;
    nodesPaint(h, bitmap, m, 0);
    EXPECT_EQ(c.inside, bitmap.at(50, 50)) << c.attr << " " << c.closeAttr;
    gm_model_release(&m);
  }
}

// The dot of kind 1120 needs only the highlight. The grip square of kind 1105 also needs the
// QD_FNC_GRIPS switch, which is turned on here. Plane (20, 0) maps to pixel (70, 50).
TEST_F(PaintNodesTest, MarkersShowOnHighlightedObjectsOnly) {
  qd_handle_type *h = unitView();
  gm_model m = {};
  qdAppendNode(&m, 1120, 0, 0, 0);
  qdAppendNode(&m, 1105, 0, 20, 0);
  ASSERT_EQ(0, qd_enable_fnc(h, QD_FNC_GRIPS));
  QdBitmap plain, highlighted;
  nodesPaint(h, plain, m, 0);
  nodesPaint(h, highlighted, m, 1);
  EXPECT_EQ(kQdWhite, plain.at(50, 50));
  EXPECT_EQ(kQdWhite, plain.at(70, 50));
  EXPECT_EQ(RGB(0, 255, 0), highlighted.at(50, 50));  // the dot of radius 4
  EXPECT_EQ(RGB(0, 255, 0), highlighted.at(71, 51));  // the grip square
  gm_model_release(&m);
}

TEST_F(PaintNodesTest, DottedArrowStyleHasFilledHeadsAtBothEnds) {
  qd_handle_type *h = unitView();
  // Style -12: a dotted line with filled heads at both ends, 8 pixels long.
  ASSERT_EQ(3, qd_create_pen_ex(h, 3, -12, -1.0f, 0.0f, 0, 0, 255));
  gm_model m = {};
  qdAppendNode(&m, 1001, 3, -30, 0);
  qdAppendNode(&m, 1003, 0, 30, 0);
  QdBitmap bitmap;
  nodesPaint(h, bitmap, m, 0);
  // The segment -30 ... 30 maps to pixels 20 ... 80. (75, 49) and (25, 51) lie inside the 8-pixel
  // heads just off the line, where only a filled head can colour them. (50, 49) beside the dotted
  // middle stays white.
  EXPECT_EQ(RGB(0, 0, 255), bitmap.at(75, 49));  // head at (80, 50)
  EXPECT_EQ(RGB(0, 0, 255), bitmap.at(25, 51));  // head at (20, 50)
  EXPECT_EQ(kQdWhite, bitmap.at(50, 49));
  gm_model_release(&m);
}

TEST_F(PaintNodesTest, OriginIconNeedsAllItsPointsInside) {
  qd_handle_type *h = unitView();
  // An icon of size 20 is set up in magenta. The second call, with size 1, answers -1, and the
  // painting below still shows the first settings.
  ASSERT_EQ(0, qd_init_origo(h, 1, 20, 255, 0, 255));
  EXPECT_EQ(-1, qd_init_origo(h, 1, 1, 0, 0, 0));
  {
    QdBitmap bitmap;
    qd_paint_hdc(h, bitmap.dc());
    EXPECT_EQ(RGB(255, 0, 255), bitmap.at(55, 50));  // along x
    EXPECT_EQ(RGB(255, 0, 255), bitmap.at(50, 45));  // along y
  }
  // With the view centre at x = 45 the origin lands on pixel 5. The y arrowhead's corner at x = -b
  // (about -6.7 units) falls near pixel -2, outside the clip. paintOriginIcon then draws nothing
  // at all, so even the x arm at (10, 50) stays white.
  h->view_centre_x = 45.0;  // the origin at pixel 5: the y arrow leaves
  QdBitmap bitmap;
  qd_paint_hdc(h, bitmap.dc());
  EXPECT_EQ(kQdWhite, bitmap.at(10, 50));
}

TEST_F(PaintNodesTest, TextBoxMustLieWhollyInsideTheClip) {
  qd_handle_type *h = unitView();
  qd_update_clip_rect(h);
  const gm_vector along = {1, 0, 0};
  const gm_point centre = {0, 0, 0}, edge = {40, 0, 0};
  // The anchor at pixel 50 and a box 30 wide reaching to 80 fit. At plane x = 40 (pixel 90) the
  // left-aligned box would run past the right edge. Right alignment puts it at 60 ... 90 instead.
  EXPECT_EQ(1, qd_text_box_visible(h, &centre, &along, 10, 30, 0));
  EXPECT_EQ(0, qd_text_box_visible(h, &edge, &along, 10, 30, 0));
  EXPECT_EQ(1, qd_text_box_visible(h, &edge, &along, 10, 30, QD_TEXT_RIGHT));
  // Keep-readable turns a text reading to the left and mirrors it.
  const gm_vector back = {-1, 0, 0};
  // Reading to the left, the text is turned to read rightwards and its alignment mirrored to
  // right-aligned. That gives the same box 60 ... 90 as the previous check.
  EXPECT_EQ(1, qd_text_box_visible(h, &edge, &back, 10, 30, QD_TEXT_READABLE));
}

TEST_F(PaintNodesTest, GdiplusPaintsThePictureToo) {
  qd_handle_type *h = unitView();
  ASSERT_EQ(1, qd_create_pen_ex(h, 1, 0, -3.0f, 0.0f, 255, 0, 0));
  gm_model m = nodesSquare(1, 0);
  ASSERT_EQ(1, qdAddPicture(h, &m));
  // With QD_FNC_GDIPLUS, qd_paint_hdc wraps the DC in a GDI+ graphics and draws through it. The
  // edge pixel is checked by thresholds rather than exactly, because GDI+ lines can be blended
  // with the white background.
  ASSERT_EQ(0, qd_enable_fnc(h, QD_FNC_GDIPLUS));
  QdBitmap bitmap;
  qd_paint_hdc(h, bitmap.dc());
  // Pixel x = 30 is plane x = -20, the square's left side. Its close attribute is 0, so only the
  // outline is drawn and the centre stays white.
  const COLORREF edge = bitmap.at(30, 50);
  EXPECT_GT(GetRValue(edge), 128);
  EXPECT_LT(GetGValue(edge), 128);
  EXPECT_EQ(kQdWhite, bitmap.at(50, 50));
  gm_model_release(&m);
}

// Dark pixels in the rectangle of the bitmap.
int nodesDarkPixels(const QdBitmap &bitmap, int left, int top, int right, int bottom) {
  // Bounds are inclusive. Any pixel whose green part is below 128 counts, so black text counts and
  // white paper does not.
  int n = 0;
  for (int x = left; x <= right; ++x) {
    for (int y = top; y <= bottom; ++y) {
      if (GetGValue(bitmap.at(x, y)) < 128) ++n;
    }
  }
  return n;
}

TEST_F(PaintNodesTest, TextsShowInATopViewOrWithTheTextModeOnly) {
  qd_handle_type *h = unitView();
  gm_model m = {};
  const gm_point at = {-30, 0, 0};
  const gm_vector along = {1, 0, 0};
  // A text line "WWWW" starting at x = -30, 60 units long and 16 high. The counted area 20 ... 80
  // by 30 ... 55 covers where it lands above the baseline row 50.
  ASSERT_EQ(0, gm_textline(&m, &at, &along, nullptr, 60, 16, "WWWW", 0, 0, 0, "Arial", 0, 0, 0));
  {
    QdBitmap bitmap;
    nodesPaint(h, bitmap, m, 0);
    EXPECT_GT(nodesDarkPixels(bitmap, 20, 30, 80, 55), 20);
  }
  // This view point leaves the top view, so textsShown is false and nothing of the text is
  // painted.
  ASSERT_EQ(0, qd_vpoint_set(h, 0, -1, 0));
  {
    QdBitmap bitmap;
    nodesPaint(h, bitmap, m, 0);
    EXPECT_EQ(0, nodesDarkPixels(bitmap, 0, 0, 99, 99));
  }
  // Text 3D mode 1 shows texts again outside the top view.
  ASSERT_EQ(0, qd_set_text3Dmode(h, 1));
  QdBitmap bitmap;
  nodesPaint(h, bitmap, m, 0);
  EXPECT_GT(nodesDarkPixels(bitmap, 20, 30, 80, 55), 20);
  gm_model_release(&m);
}

// A dimension line from (-30, 0) to (30, 0) with the flags, and a stored
// text after it when one is given.
gm_model nodesDimension(short flags, const wchar_t *stored) {
  // A kind 1048 node carrying the flags, followed by the two end points as kind 1 nodes. The
  // stored text nodes come from gm_wtext_buf after them.
  gm_model m = {};
  qdAppendNode(&m, 1048, flags, 0, 0);
  qdAppendNode(&m, 1, 0, -30, 0);
  qdAppendNode(&m, 1, 0, 30, 0);
  if (stored) gm_wtext_buf(&m, stored);
  return m;
}

TEST_F(PaintNodesTest, DimensionLinesDrawTheirLineAndValue) {
  qd_handle_type *h = unitView();
  ASSERT_EQ(QD_FONT_DIMENSION, qd_create_fontf(h, QD_FONT_DIMENSION, -12.0f, 0, 0, 0));
  gm_model m = nodesDimension(0, nullptr);
  QdBitmap bitmap;
  nodesPaint(h, bitmap, m, 0);
  EXPECT_EQ(RGB(0, 0, 0), bitmap.at(50, 50));
  // Pixels 21 ... 29 near p1 (pixel 20) cover the arrowhead, which needs more than a one-pixel
  // line to exceed 6 dark pixels.
  EXPECT_GT(nodesDarkPixels(bitmap, 21, 45, 29, 55), 6);  // the arrow at p1
  gm_model_release(&m);
}

TEST_F(PaintNodesTest, DimensionTextsByFlagsAndUnits) {
  qd_handle_type *h = unitView();
  const gm_point p1 = {-30, 0, 0}, p2 = {30, 0, 0};
  struct Case {
    short flags;
    const wchar_t *stored;
    double factor;
    int decimals;
    unsigned char unitSystem;
    const wchar_t *expected;
  };
  // The length is 60. Factor 0.001 with 2 decimals gives 0.06. Flag 0x1000 replaces the value with
  // the stored text. 0x2000 puts the stored text before the value, giving L= plus 60.0 at 1
  // decimal. 0x4000 puts it after the value, giving 60 mm.
  const Case cases[] = {
      {0, nullptr, 1.0, 0, 0, L"60"},        {0, nullptr, 0.001, 2, 0, L"0.06"},
      {0x1000, L"free", 1.0, 0, 0, L"free"}, {0x2000, L"L=", 1.0, 1, 0, L"L=60.0"},
      {0x4000, L" mm", 1.0, 0, 0, L"60 mm"},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(0, qd_ucs_scale_set(h, c.factor, c.decimals, nullptr));
    h->unit_system = c.unitSystem;
    gm_model m = nodesDimension(c.flags, c.stored);
    wchar_t text[100];
    int index = 0;
    qd_dimension_text(h, &m, &index, &p1, &p2, c.flags, text);
    EXPECT_EQ(std::wstring(c.expected), text) << c.flags;
    // The index must end on the model's last node, the stored text nodes included, so the walk
    // resumes after the whole dimension line.
    EXPECT_EQ(m.count - 1, index) << c.flags;
    gm_model_release(&m);
  }
}

// A 4 x 4 24-bit BMP file of one colour.
std::vector<unsigned char> nodesBmp(unsigned char r, unsigned char g, unsigned char b) {
  // Each row is 4 pixels of 3 bytes, 12 bytes, already a multiple of 4, so no row padding is
  // needed. The pixel data starts at 54, after the 14-byte file header and the 40-byte info
  // header.
  const int rowBytes = 12, pixelBytes = rowBytes * 4, offset = 54;
  std::vector<unsigned char> bytes(offset + pixelBytes, 0);
  // BMP header fields are little-endian: byte k holds bits 8k ... 8k+7.
  auto put32 = [&bytes](size_t at, unsigned value) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<unsigned char>(value >> (8 * k));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  // Offset 2 holds the file size, 10 the pixel offset, 14 the info header size, 18 and 22 width
  // and height, 26 the plane count, 28 the bits per pixel and 34 the pixel data size.
  put32(2, static_cast<unsigned>(bytes.size()));
  put32(10, offset);
  put32(14, 40);
  put32(18, 4);
  put32(22, 4);
  bytes[26] = 1;
  bytes[28] = 24;
  put32(34, pixelBytes);
  for (int i = 0; i < 16; ++i) {
    // BMP stores each pixel blue, green, red.
    bytes[offset + 3 * i] = b;
    bytes[offset + 3 * i + 1] = g;
    bytes[offset + 3 * i + 2] = r;
  }
  return bytes;
}

// A bitmap reference to id with its lower left corner at (-10, -10), 20 x
// 20 along the direction.
gm_model nodesBitmapReference(int id, double dx, double dy) {
  gm_model m = {};
  gm_node n;
  // Kind 1970 with attribute 1 is what the node interpreter treats as a bitmap reference. The
  // bitmap id is copied into the bytes of x, where paintBitmap reads it back with memcpy.
  gm_node_init(&n, 1970, 1, 0, 0, 0);
  std::memcpy(&n.x, &id, sizeof id);
  gm_model_append_node(&m, &n);
  qdAppendNode(&m, 1, 0, -10, -10);
  // Node i+2 is the x side as a vector of length 20 along (dx, dy). Node i+3 is the y side, the
  // same length turned a quarter left, (-dy, dx).
  qdAppendNode(&m, 1, 0, 20 * dx, 20 * dy);
  qdAppendNode(&m, 1, 0, -20 * dy, 20 * dx);
  return m;
}

TEST_F(PaintNodesTest, BitmapsShowUprightAndOnlyTheirFrameWhenTurned) {
  qd_handle_type *h = unitView();
  const std::vector<unsigned char> image = nodesBmp(0, 0, 255);
  const int id = qd_add_bmp(h, 0, 0, image.data(), static_cast<int>(image.size()));
  // The first bitmap added answers id 1.
  ASSERT_EQ(1, id);
  {
    gm_model upright = nodesBitmapReference(id, 1, 0);
    QdBitmap bitmap;
    nodesPaint(h, bitmap, upright, 0);
    // Upright, the image covers plane -10 ... 10, pixels 40 ... 60. Plane y = 15 (pixel 35) lies
    // above it and stays white.
    EXPECT_EQ(RGB(0, 0, 255), bitmap.at(50, 50));
    EXPECT_EQ(kQdWhite, bitmap.at(50, 35));
    gm_model_release(&upright);
  }
  gm_model turned = nodesBitmapReference(id, 0, 1);
  QdBitmap bitmap;
  nodesPaint(h, bitmap, turned, 0);
  // With the x side along (0, 1), xdir.x is 0, not above kUprightBitmap, so the image is not
  // drawn. Only the frame is drawn, through the corners (-10, -10), (-10, 10), (-30, 10) and (-30,
  // -10).
  EXPECT_EQ(kQdWhite, bitmap.at(50, 50));
  int framePixels = 0;
  for (int y = 35; y <= 65; ++y) framePixels += bitmap.at(40, y) != kQdWhite ? 1 : 0;
  // Counting more than 4 of the 31 pixels in column 40 allows for the gaps of the frame pen's
  // pattern.
  EXPECT_GT(framePixels, 4);  // the dotted frame along x = -10
  gm_model_release(&turned);
}

}  // namespace
