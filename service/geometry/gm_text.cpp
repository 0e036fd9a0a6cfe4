// Short texts and text lines in a model, and the tests that keep text lines
// readable (upside-down test, alignment swap, turning lines over).
#include "gm_text.h"

#include <math.h>
#include <string.h>

#include <initializer_list>

#include "gm_memory.h"
#include "gm_model.h"
#include "gm_text_internal.h"
#include "gm_vector.h"
#include "win32.h"

namespace {

const size_t kShortTextBytes = 20;   // 1033: text bytes before the zero
const size_t kFontBytes = 22;        // 1045: font-name bytes before the zero
const size_t kPieceBytes = 20;       // 1046: text bytes per node
const size_t kMaxTextBytes = 32767;  // the byte count must fit a 16-bit attr
const int kTextLineHeadNodes = 6;    // 1041 to 1045 and the first 1046
// Above this absolute y of the unit direction, the sign of y decides instead of the sign of x. For
// example, (0.05,-1) normalises to about (0.05,-0.9988), so it counts as upside down although x is
// positive.
const double kUpsideDownSwitch = 0.99;

// Builds a node through gm_node_init after narrowing kind and attr to short, so every kind and
// attribute written by this file passes through a 16-bit value.
gm_node node(int kind, int attr, double x, double y, double z) {
  gm_node n;
  gm_node_init(&n, static_cast<short>(kind), static_cast<short>(attr), x, y, z);
  return n;
}

gm_node vectorNode(int kind, int attr, const gm_vector &v) {
  return node(kind, attr, v.x, v.y, v.z);
}

// A node whose data area holds the first `limit` bytes of text and a zero.
gm_node textNode(int kind, int attr, const char *text, size_t limit) {
  // The coordinates are zeroed first and then overwritten as raw bytes. strnlen stops at the
  // text's own zero, so "abc" with a limit of 20 copies 3 bytes and leaves 21 zero bytes.
  gm_node n = node(kind, attr, 0, 0, 0);
  gmNodeDataWrite(&n, text, strnlen(text, limit));
  return n;
}

// A UTF-8 copy of a wide text in a kernel block of the converted size plus
// 10 bytes; an empty text gives an empty string in a 10-byte block. Null
// when the block cannot be allocated.
class Utf8Copy {
 public:
  // The first conversion call, with no output buffer and a length of -1, returns the UTF-8 size in
  // bytes including the terminating zero. An empty text skips that call and gets only the zeroed
  // 10 bytes.
  explicit Utf8Copy(const wchar_t *text) {
    const int size =
        text[0] ? WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr) : 0;
    if (size < 0) return;
    const size_t bytes = static_cast<size_t>(size) + 10;
    m_text = static_cast<char *>(gm_realloc_mem(nullptr, bytes));
    if (!m_text) return;
    // Zeroing the whole block makes the copy end with a zero even when no conversion is written
    // into it.
    memset(m_text, 0, bytes);
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, -1, m_text, size, nullptr, nullptr);
  }
  // Copying is deleted so that two objects never release the same block.
  ~Utf8Copy() { gm_poly_release(m_text); }
  Utf8Copy(const Utf8Copy &) = delete;
  Utf8Copy &operator=(const Utf8Copy &) = delete;

  const char *text() const { return m_text; }

 private:
  char *m_text = nullptr;
};

}  // namespace

// Builds a zeroed 24-byte area, copies at most 24 bytes into it and splits it across x, y and z by
// memcpy, so the bytes are kept exactly and never handled as doubles. "Arial" leaves x holding
// those 5 bytes and 3 zeros, with y and z all zero bytes.
void gmNodeDataWrite(gm_node *n, const void *bytes, size_t count) {
  unsigned char area[kGmNodeDataBytes] = {};
  memcpy(area, bytes, count < kGmNodeDataBytes ? count : kGmNodeDataBytes);
  memcpy(&n->x, area, sizeof(double));
  memcpy(&n->y, area + sizeof(double), sizeof(double));
  memcpy(&n->z, area + 2 * sizeof(double), sizeof(double));
}

// The caller must provide room for all 24 bytes. No terminating zero is added beyond them.
void gmNodeDataRead(const gm_node &n, void *bytes) {
  unsigned char *area = static_cast<unsigned char *>(bytes);
  memcpy(area, &n.x, sizeof(double));
  memcpy(area + sizeof(double), &n.y, sizeof(double));
  memcpy(area + 2 * sizeof(double), &n.z, sizeof(double));
}

int gm_text(gm_model *model, const gm_point *position, const gm_vector *direction, int attr1,
            int attr2, const char *text) {
  // A null argument returns -1 before anything is appended. Otherwise three nodes always follow:
  // the position with attr1, the direction with attr2 exactly as given (not normalised), and the
  // first 20 text bytes.
  if (!model || !position || !direction || !text) return -1;
  gm_model_prealloc(model, 3);
  const gm_node run[] = {vectorNode(GM_TEXT_POS, attr1, *position),
                         vectorNode(GM_TEXT_DIR, attr2, *direction),
                         textNode(GM_TEXT_TEXT, 0, text, kShortTextBytes)};
  for (const gm_node &n : run) gm_model_append_node(model, &n);
  return 0;
}

int gm_textline_ex(int codePageFlag, gm_model *model, const gm_point *point,
                   const gm_vector *direction, const gm_vector *normal, double width, double height,
                   const char *text, int style1, int style2, int style3, const char *font, int red,
                   int green, int blue, int alignment) {
  // The length is counted in bytes of the given text. Over 32767 returns -1 and an empty text
  // returns 0, both before any node is appended.
  if (!model || !point || !direction || !text || !font) return -1;
  const size_t n = strlen(text);
  if (n > kMaxTextBytes) return -1;
  if (n < 1) return 0;
  gm_model_prealloc(model, kTextLineHeadNodes);

  gm_vector dir = *direction;
  // The direction gets the width as its length, but never less than half the height. Width 1 and
  // height 10 give length 5.
  gm_vector_set_len(&dir, width < height * 0.5 ? height * 0.5 : width);
  gm_vector up;
  // With a normal, up is normal × direction: (0,-1,0) × (1,0,0) = (0,0,1). Without one, the
  // direction is turned a quarter turn about +z in the xy plane: (2,0,0) becomes (0,2,0). In both
  // cases the result is then scaled to the height.
  if (normal)
    gm_vector_crossproduct(normal, direction, &up);
  else
    up = gm_vector{-direction->y, direction->x, 0.0};
  gm_vector_set_len(&up, height);

  const gm_node head[] = {
      vectorNode(GM_TEXTLINE_POS, style1, *point), vectorNode(GM_TEXTLINE_DIR, style2, dir),
      vectorNode(GM_TEXTLINE_UP, style3, up),
      node(GM_TEXTLINE_RGB, codePageFlag, red & 0xFF, green & 0xFF, blue & 0xFF),
      textNode(GM_TEXTLINE_FONT, alignment, font, kFontBytes)};
  for (const gm_node &h : head) gm_model_append_node(model, &h);

  // This rounds up: 45 bytes need 3 pieces, 20 bytes need 1 and 32767 bytes need 1639. Since n is
  // at least 1 here, there is always at least one piece.
  const size_t pieces = (n + kPieceBytes - 1) / kPieceBytes;
  for (size_t i = 0; i < pieces; ++i) {
    // Only the first piece carries the piece count, the others 0. The last piece's strnlen stops
    // at the text's zero.
    const gm_node piece = textNode(GM_TEXTLINE_TEXT, i == 0 ? static_cast<int>(pieces) : 0,
                                   text + i * kPieceBytes, kPieceBytes);
    gm_model_append_node(model, &piece);
  }
  return 0;
}

int gm_textline(gm_model *model, const gm_point *point, const gm_vector *direction,
                const gm_vector *normal, double width, double height, const char *text, int style1,
                int style2, int style3, const char *font, int red, int green, int blue) {
  return gm_textline_ex(0, model, point, direction, normal, width, height, text, style1, style2,
                        style3, font, red, green, blue, 0);
}

int gm_wtextline_a(gm_model *model, const gm_point *point, const gm_vector *direction,
                   const gm_vector *normal, double width, double height, const wchar_t *text,
                   int style1, int style2, int style3, const wchar_t *font, int red, int green,
                   int blue, int alignment) {
  // An empty wide text is refused with -1, whereas gm_textline returns 0 for it. -2 means a
  // conversion block could not be allocated. The 32767 limit is then checked on the UTF-8 byte
  // count.
  if (!model || !point || !direction || !text || !font || !text[0]) return -1;
  const Utf8Copy utf8Text(text);
  if (!utf8Text.text()) return -2;
  const Utf8Copy utf8Font(font);
  if (!utf8Font.text()) return -2;
  return gm_textline_ex(1, model, point, direction, normal, width, height, utf8Text.text(), style1,
                        style2, style3, utf8Font.text(), red, green, blue, alignment);
}

int gm_wtextline(gm_model *model, const gm_point *point, const gm_vector *direction,
                 const gm_vector *normal, double width, double height, const wchar_t *text,
                 int style1, int style2, int style3, const wchar_t *font, int red, int green,
                 int blue) {
  return gm_wtextline_a(model, point, direction, normal, width, height, text, style1, style2,
                        style3, font, red, green, blue, 0);
}

int gm_text_is_upside_down(const gm_vector *direction) {
  // Only the xy projection counts, so (-2,0,-9) is judged as (-1,0). A null direction, or one for
  // which gm_vector_set_len returns nonzero, counts as readable.
  if (!direction) return 0;
  gm_vector u = {direction->x, direction->y, 0.0};
  if (gm_vector_set_len(&u, 1.0) != 0) return 0;
  if (fabs(u.y) > kUpsideDownSwitch) return u.y < 0.0 ? 1 : 0;
  return u.x < 0.0 ? 1 : 0;
}

void gm_text_swap_horiz_alignment(short *code) {
  if (!code) return;
  // A set right bit is cleared. A code with neither the right nor the centre bit gains the right
  // bit. A code with the centre bit stays as it is.
  if (*code & GM_ALIGN_RIGHT)
    *code = static_cast<short>(*code & ~GM_ALIGN_RIGHT);
  else if (!(*code & GM_ALIGN_CENTRE))
    *code = static_cast<short>(*code | GM_ALIGN_RIGHT);
}

void gm_model_swap_textlines(gm_model *model) {
  if (!model || !model->nodes) return;
  gm_node *nodes = model->nodes;
  // The direction (1042) is followed by the up vector (1043), the colour and
  // the font node (1045) with the alignment, and at least one text node.
  for (int j = 0; j < model->count - 4; ++j) {
    if (nodes[j].kind != GM_TEXTLINE_DIR || nodes[j + 1].kind != GM_TEXTLINE_UP ||
        nodes[j + 3].kind != GM_TEXTLINE_FONT)
      continue;
    // Only the low 8 bits of the font node's attribute are tested for the turnable flag.
    if (!(nodes[j + 3].attr & 0xFF & GM_ALIGN_TURNABLE)) continue;
    gm_vector dir = {nodes[j].x, nodes[j].y, nodes[j].z};
    if (!gm_text_is_upside_down(&dir)) continue;
    // Negating both direction and up turns the line half a turn about its position node, which
    // stays where it is. The alignment is left unchanged.
    for (gm_node *n : {&nodes[j], &nodes[j + 1]}) {
      n->x = -n->x;
      n->y = -n->y;
      n->z = -n->z;
    }
  }
}
