// writeGmModel: a whole gm_model as DXF entities, run by run, with colours
// and layers from the modes or from the model's own colour and layer nodes,
// and dimensions and text lines laid out in the model's text plane.
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "CGmDxf.h"
#include "gm_dimtext.h"
#include "gm_settings.h"
#include "gm_text.h"
#include "gm_text_internal.h"
#include "gm_vector.h"
#include "win32.h"

namespace {

const UINT kDxfCodePage = 1252;  // the drawing code page the header declares
const short kInvisibleEdge = 99;
const int kTextLineHeadNodes = 5;  // 1041 to 1045 before the text pieces
const size_t kPieceBytes = 20;     // text bytes of one 1046 node
const size_t kFontBytes = 22;      // font-name bytes of the 1045 node
const int kDimTextUnits = 100;     // 99 characters and the zero
const int kDimTextBytes = 200;     // 199 bytes and the zero
const double kDimTextScale = 1.2;

const double *dxfXyz(const gm_node &n) { return &n.x; }

gm_vector dxfNodeVector(const gm_node &n) { return gm_vector{n.x, n.y, n.z}; }

// A wide text in the drawing code page, cut to maxBytes bytes.
std::string dxfAnsiFromWide(const wchar_t *text, int maxBytes) {
  std::string out(static_cast<size_t>(maxBytes) + 1, '\0');
  const int n =
      WideCharToMultiByte(kDxfCodePage, 0, text, -1, &out[0], maxBytes + 1, nullptr, nullptr);
  if (n <= 0) {  // too long for the room: convert what fits
    std::wstring cut(text);
    while (!cut.empty() && WideCharToMultiByte(kDxfCodePage, 0, cut.c_str(), -1, &out[0],
                                               maxBytes + 1, nullptr, nullptr) <= 0)
      cut.pop_back();
    if (cut.empty()) out[0] = 0;
  }
  out.resize(strlen(out.c_str()));
  return out;
}

// UTF-8 bytes in the drawing code page.
std::string dxfAnsiFromUtf8(const std::string &text) {
  if (text.empty()) return text;
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  if (units <= 0) return std::string();
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], units);
  const int bytes =
      WideCharToMultiByte(kDxfCodePage, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  return dxfAnsiFromWide(wide.c_str(), bytes - 1);
}

// The node's data area as a text of at most limit bytes.
std::string dxfNodeText(const gm_node &n, size_t limit) {
  char area[kGmNodeDataBytes + 1] = {};
  gmNodeDataRead(n, area);
  return std::string(area, strnlen(area, limit));
}

// The measured distance: a whole number unless its fraction shows in the
// first decimal.
std::wstring dxfDistanceText(double distance) {
  char number[64];
  const bool whole = fabs(distance - floor(distance + 0.5)) < 0.05;
  snprintf(number, sizeof number, whole ? "%0.0lf" : "%0.1lf", distance);
  return std::wstring(number, number + strlen(number));
}

}  // namespace

int CGmDxf::writeGmModel(long owner, const char *layer, short layerMode, short colourValue,
                         short colourMode, short flags, const gm_model *model) {
  if (!m_file) return -1;
  if (!model || (!model->nodes && model->count > 0)) return status();
  char current[100];
  snprintf(current, sizeof current, "%s", layerMode == 0 && layer && layer[0] ? layer : "0");
  short colour = colourMode == 1 ? 0 : colourMode == 2 ? colourValue : 256;
  const bool solids = (flags & 1) != 0;
  const gm_node *nodes = model->nodes;
  const int n = model->count;
  for (int m = 0; m < n && status() == 0;) {
    const gm_node &head = nodes[m];
    if (head.kind == GM_COLOR) {
      if (colourMode == 3)
        colour = nearestAcadColor(static_cast<short>(head.x), static_cast<short>(head.y),
                                  static_cast<short>(head.z));
      ++m;
    } else if (head.kind == GM_LAYER) {
      if (layerMode == 1) findLayer(current, sizeof current, head.attr);
      ++m;
    } else if (head.kind == GM_DIMENSION) {
      dimension(owner, current, colour, solids, model, &m);
    } else {
      m = modelRun(owner, current, colour, solids, model, m);
    }
  }
  return status();
}

// Writes the run that starts at m and answers the index after it; a run
// that is too short, or of a kind without entities, answers m + 1.
int CGmDxf::modelRun(long owner, const char *layer, short colour, bool solids,
                     const gm_model *model, int m) {
  const gm_node *nodes = model->nodes;
  const int n = model->count;
  switch (nodes[m].kind) {
    case GM_POLY_START: {
      int j = m;
      for (; j + 1 < n; ++j) {
        line(owner, layer, dxfXyz(nodes[j]), dxfXyz(nodes[j + 1]), colour);
        if (nodes[j + 1].kind == GM_POLY_END) return j + 2;
      }
      return n;
    }
    case GM_CIRCLE:
      if (m > n - 3) break;
      circle(owner, layer, dxfXyz(nodes[m]), dxfXyz(nodes[m + 1]), nodes[m + 2].x, colour);
      return m + 3;
    case GM_TEXTLINE_POS:
      if (m > n - 6) break;
      {
        const int pieces = nodes[m + kTextLineHeadNodes].attr;
        // A count that runs past the model's end marks a damaged run.
        if (pieces < 0 || pieces > n - m - kTextLineHeadNodes) break;
        int read = 0;
        while (read < pieces && nodes[m + kTextLineHeadNodes + read].kind == GM_TEXTLINE_TEXT)
          ++read;
        textLines(owner, layer, model, m, read);
        return m + kTextLineHeadNodes + read;
      }
    case GM_ELLIPSE:
      if (m > n - 4) break;
      ellipse(owner, layer, dxfXyz(nodes[m]), dxfXyz(nodes[m + 1]), dxfXyz(nodes[m + 2]),
              nodes[m + 3].z, nodes[m + 3].x, nodes[m + 3].y, colour);
      return m + 4;
    case GM_PFACE_FIRST: {
      if (m > n - 3) break;
      const bool four = nodes[m + 2].kind == GM_PFACE_MIDDLE && m + 3 < n;
      const double *p4 = dxfXyz(nodes[four ? m + 3 : m + 2]);
      if (solids) {
        solid2d(owner, layer, dxfXyz(nodes[m]), dxfXyz(nodes[m + 1]), dxfXyz(nodes[m + 2]), p4,
                colour);
      } else {
        int edges = 0;
        for (int k = 0; k < (four ? 4 : 3); ++k)
          if (nodes[m + k].attr == kInvisibleEdge) edges |= 1 << k;
        if (!four) edges = (edges & 3) | 4 | (nodes[m + 2].attr == kInvisibleEdge ? 8 : 0);
        face3d(owner, layer, dxfXyz(nodes[m]), dxfXyz(nodes[m + 1]), dxfXyz(nodes[m + 2]), p4,
               edges, colour);
      }
      return m + (four ? 4 : 3);
    }
    case GM_MESH_FIRST: {
      if (m > n - 4) break;
      const int rows = nodes[m + 1].attr, columns = nodes[m + 2].attr;
      if (rows < 1 || columns < 1 || static_cast<long long>(rows) * columns > n - m) break;
      const long mesh =
          beginPolyMesh(owner, layer, rows, columns, nodes[m + 3].attr & 0x40, 0, colour);
      for (int k = 0; k < rows * columns; ++k) polyMeshVertex(mesh, dxfXyz(nodes[m + k]), colour);
      endPolyMesh(mesh, colour);
      return m + rows * columns;
    }
    case GM_SURFACE: {
      const int type = nodes[m].attr;
      const double r = floor(nodes[m].x + 0.1), c = floor(nodes[m].y + 0.1);
      if (type < 1 || type > 6 || !(r >= 1 && r <= n) || !(c >= 1 && c <= n)) break;
      const int rows = static_cast<int>(r), columns = static_cast<int>(c);
      const long long cells = static_cast<long long>(rows) * columns;
      // Vertex k of the mesh and the index after the run, per type.
      long long last, next;
      if (type <= 2) {
        last = m + 2 * cells, next = m + 2 * cells + 1;
      } else if (type <= 4) {
        last = m + 1 + cells, next = m + cells + 2;
      } else {
        last = m + 2 + columns, next = m + columns + 3;
      }
      if (last >= n) break;
      const int meshRows = type >= 5 ? 2 : rows;
      const long mesh = beginPolyMesh(owner, layer, meshRows, columns, type % 2 == 0, 0, colour);
      for (int k = 0; k < meshRows * columns; ++k) {
        int at;
        if (type <= 2)
          at = m + 2 + 2 * k;
        else if (type <= 4)
          at = m + 2 + k;
        else
          at = k < columns ? m + 2 : m + 3 + (k - columns);
        polyMeshVertex(mesh, dxfXyz(nodes[at]), colour);
      }
      endPolyMesh(mesh, colour);
      return static_cast<int>(next);
    }
    default:
      break;
  }
  return m + 1;
}

// The text line at m with its first `pieces` text nodes: one TEXT per line
// of its text, each line one text height lower along the up direction.
void CGmDxf::textLines(long owner, const char *layer, const gm_model *model, int m, int pieces) {
  const gm_node *nodes = model->nodes;
  gm_point position = dxfNodeVector(nodes[m]);
  const gm_vector direction = dxfNodeVector(nodes[m + 1]);
  const gm_vector up = dxfNodeVector(nodes[m + 2]);
  const double squared = gm_vector_dotproduct(&up, &up);
  const double height = squared < 1e-8 ? 0 : sqrt(squared);
  gm_vector normal;
  gm_vector_crossproduct_normalized(&direction, &up, &normal);
  const gm_vector viewZ = {m_viewCs.m[0][2], m_viewCs.m[1][2], m_viewCs.m[2][2]};
  if (gm_vector_dotproduct(&normal, &viewZ) < 0) gm_vector_negacopy(&normal, &normal);

  std::string font = dxfNodeText(nodes[m + 4], kFontBytes);
  const short alignment = nodes[m + 4].attr;
  std::string text;
  for (int k = 0; k < pieces; ++k)
    text += dxfNodeText(nodes[m + kTextLineHeadNodes + k], kPieceBytes);
  if (nodes[m + 3].attr != 0) {
    font = dxfAnsiFromUtf8(font);
    text = dxfAnsiFromUtf8(text);
  }

  gm_vector down = up;
  const bool moves = height >= gm_equpoint_tolerance();
  if (moves) gm_vector_set_len(&down, -height);
  const double d[3] = {direction.x, direction.y, direction.z};
  const double nn[3] = {normal.x, normal.y, normal.z};
  size_t from = 0;
  for (;;) {
    const size_t end = text.find('\n', from);
    std::string piece =
        text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    piece.erase(std::remove(piece.begin(), piece.end(), '\r'), piece.end());
    const double p[3] = {position.x, position.y, position.z};
    if (!piece.empty())
      this->text(owner, layer, font.c_str(), p, d, nn, static_cast<float>(height), alignment,
                 piece.c_str());
    if (end == std::string::npos) break;
    if (moves) gm_point_copy_sum(&position, &position, &down);
    from = end + 1;
  }
}

// The dimension whose 1048 node stands at *index: its lines, arrowheads and
// text as gm_locate_dimtext lays them out. *index moves past its texts.
int CGmDxf::dimension(long owner, const char *layer, short colour, bool solids,
                      const gm_model *model, int *index) {
  const gm_node *nodes = model->nodes;
  const int m = *index;
  if (m > model->count - 3) {
    ++*index;
    return -1;
  }
  const unsigned flags = static_cast<unsigned short>(nodes[m].attr);
  gm_vector normal = dxfNodeVector(nodes[m]);
  gm_vector_normalize(&normal);
  const gm_vector viewZ = {m_viewCs.m[0][2], m_viewCs.m[1][2], m_viewCs.m[2][2]};
  if (gm_vector_dotproduct(&normal, &viewZ) < 0) gm_vector_negacopy(&normal, &normal);
  const gm_point p1 = dxfNodeVector(nodes[m + 1]), p2 = dxfNodeVector(nodes[m + 2]);

  // Texts are read only where their nodes stand, never past the model.
  int reading = m + 3;
  auto readText = [&]() {
    wchar_t buffer[kDimTextUnits] = {};
    if (reading < model->count && nodes[reading].kind == GM_WTEXT)
      gm_wtext_read_buf(model, &reading, buffer, kDimTextUnits);
    return std::wstring(buffer);
  };
  std::wstring text;
  if (flags & 0x1000) {
    text = readText();
  } else {
    if (flags & 0x2000) text += readText();
    gm_vector between = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    const double squared = gm_vector_dotproduct(&between, &between);
    text += dxfDistanceText(squared <= 1e-10 ? 0 : sqrt(squared));
    if (flags & 0x4000) text += readText();
  }
  if (text.size() > kDimTextUnits - 1) text.resize(kDimTextUnits - 1);
  *index = reading;

  const double h = m_dimTextHeight;
  gm_dimtext layout;
  if (gm_locate_dimtext(&p1, &p2, &normal, h * kDimTextScale,
                        static_cast<double>(text.size()) * h * m_dimTextWidthFactor * kDimTextScale,
                        m_dimArrowLength, static_cast<short>(flags), gm_equpoint_tolerance(),
                        &m_viewCs, &layout) != 0)
    return -1;
  const int segments = layout.nseg < 0 ? 0 : layout.nseg > 4 ? 4 : layout.nseg;
  for (int k = 0; k < segments; ++k)
    line(owner, layer, &layout.seg_start[k].x, &layout.seg_end[k].x, colour);
  for (const gm_point *arrow : {layout.arrow1, layout.arrow2}) {
    if (solids && normal.z > 0.999)
      solid2d(owner, layer, &arrow[0].x, &arrow[1].x, &arrow[2].x, &arrow[2].x, colour);
    else
      face3d(owner, layer, &arrow[0].x, &arrow[1].x, &arrow[2].x, &arrow[2].x, 4, colour);
  }
  if (!text.empty()) {
    const std::string ansi = dxfAnsiFromWide(text.c_str(), kDimTextBytes - 1);
    this->text(owner, layer, m_dimTextStyle, &layout.text_pos.x, &layout.text_dir.x,
               &layout.text_normal.x, static_cast<float>(layout.text_height / kDimTextScale),
               layout.align, ansi.c_str());
  }
  return 0;
}
