// The shapes of an X3D scene: a walk over a surface model that keeps the
// current material and writes every mesh and surface run as one Shape with
// its appearance, faces, points and, for textured surfaces, texture
// coordinates.
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gm_cs.h"
#include "qm_export_internal.h"

namespace {

// Node kinds the walk acts on: the four 199x kinds change the current material, while kMesh and
// kSurface start runs written as shapes.
enum {
  kColour = 1990,
  kTextureColour = 1991,
  kMaterialOption = 1992,
  kTextureReference = 1993,
  kMesh = 3001,
  kSurface = 3011
};
// A kMaterialOption node with this attr sets transparency from its x value.
const short kTransparencyOption = 6;
// kMinSpan is the smallest span used for texture scaling, kMinEdge the shortest first edge that
// can orient plane coordinates, and kMinScale the smallest texture width or height taken as set.
const double kMinSpan = 1e-4;
const double kMinEdge = 1e-6;
const double kMinScale = 0.001;

// The current material; it starts grey and untextured and carries over from shape to shape until a
// colour node changes it.
struct Material {
  double r = 0.5, g = 0.5, b = 0.5;
  double shininess = 0.5;
  double transparency = 0;
  int texture = 0;
};

// x, y and z hold channels in 0..255, scaled to 0..1: 255 gives 1.0.
void setColour(Material &m, const gm_node &n) { m.r = n.x / 255, m.g = n.y / 255, m.b = n.z / 255; }

int textureNumberOf(const gm_node &n) {
  int number;
  // The texture number lives in the bytes of x and is copied out as an int, not converted from the
  // double.
  std::memcpy(&number, &n.x, sizeof number);
  return number;
}

void appendf(std::string &out, const char *format, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string &out, const char *format, ...) {
  va_list args;
  va_start(args, format);
  // A va_list can be walked only once, so a copy measures the length and the original does the
  // writing.
  va_list measure;
  va_copy(measure, args);
  const int n = _vscprintf(format, measure);  // huge coordinates print long
  va_end(measure);
  if (n > 0) {
    const size_t at = out.size();
    // Room for the text and its terminating zero, which is trimmed again after writing.
    out.resize(at + static_cast<size_t>(n) + 1);
    _vsnprintf(&out[at], static_cast<size_t>(n) + 1, format, args);
    out.resize(at + static_cast<size_t>(n));
  }
  va_end(args);
}

void quad(std::string &faces, long long a, long long b, long long c, long long d) {
  // Indexes are printed as int; each face ends with -1 as an IndexedFaceSet coordIndex needs.
  appendf(faces, "%d %d %d %d -1 ", static_cast<int>(a), static_cast<int>(b), static_cast<int>(c),
          static_cast<int>(d));
}

void triangle(std::string &faces, long long a, long long b, long long c) {
  appendf(faces, "%d %d %d -1 ", static_cast<int>(a), static_cast<int>(b), static_cast<int>(c));
}

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(const std::vector<unsigned char> &bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The last group may hold 1 or 2 bytes and is padded with '=': 4 bytes give 8 characters, the
    // last two "==".
    const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    unsigned v = bytes[i] << 16;
    if (n > 1) v |= bytes[i + 1] << 8;
    if (n > 2) v |= bytes[i + 2];
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += n > 1 ? kBase64[(v >> 6) & 63] : '=';
    out += n > 2 ? kBase64[v & 63] : '=';
  }
  return out;
}

bool readFile(const std::wstring &path, std::vector<unsigned char> &bytes) {
  FILE *f = _wfopen(path.c_str(), L"rb");
  // Bytes are appended; an opened empty file answers true with nothing added.
  if (!f) return false;
  unsigned char chunk[4096];
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;)
    bytes.insert(bytes.end(), chunk, chunk + n);
  fclose(f);
  return true;
}

double distance(const gm_point &a, const gm_point &b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

gm_point pointOf(const gm_node &n) { return {n.x, n.y, n.z}; }

// One shape being written: its faces, points and texture coordinates.
struct Shape {
  // faces holds the coordIndex text and points the Coordinate text; corners keeps the same points
  // as numbers for texture coordinates.
  std::string faces;
  std::string points;
  std::vector<gm_point> corners;  // the points in their numbering

  void add(const gm_node &n) {
    // corners and points grow together, so a corner's index is the number faces use for it.
    corners.push_back(pointOf(n));
    appendf(points, "%0.6lf %0.6lf %0.6lf ", n.x, n.y, n.z);
  }
};

// The texture scale rule: how many images span the first (d1) and second
// (d2) direction of a surface, per unit length.
void textureScales(const pemlox_datatype *model, int texture, double d1, double d2, double &sx,
                   double &sy) {
  // Scales default to 1, also when there is no model or the texture number is past the materials.
  sx = sy = 1;
  if (!model || texture > model->materials.count) return;
  // texture is 1-based; the callers here only pass numbers above 0.
  const qm_material &m = static_cast<const qm_material *>(model->materials.items)[texture - 1];
  const int f = m.texture_setting;
  const double w = m.texture_values[0], h = m.texture_values[1];
  // Flag 0x04, or a width below kMinScale, fits one image across d1; 0x01 repeats one image every
  // w units; 0x02 fits a whole number of images: d1 2.5 and w 1 give ceil 3, so sx = 3 / 2.5 =
  // 1.2.
  if ((f & 0x04) || w < kMinScale) {
    if (d1 > kMinSpan) sx = 1 / d1;
  } else if (f & 0x01) {
    sx = 1 / w;
  } else if (f & 0x02) {
    sx = d1 <= kMinSpan ? 1 / w : std::fmax(1, std::ceil(d1 / w)) / d1;
  }
  // 0x40 reuses the first scale for the second direction; otherwise 0x20, 0x08 and 0x10 choose for
  // d2 as 0x04, 0x01 and 0x02 do for d1.
  if (f & 0x40) {
    sy = sx;
  } else if ((f & 0x20) || h < kMinScale) {
    if (d2 > kMinSpan) sy = 1 / d2;
  } else if (f & 0x08) {
    sy = 1 / h;
  } else if (f & 0x10) {
    sy = d2 > kMinSpan ? std::fmax(1, std::ceil(d2 / h)) / d2 : 1 / h;
  }
}

// Plane coordinates of a grid or fan: origin point 0, x towards point 1.
std::string planeTextureCoords(const Shape &s, const gm_vector &normal, int columns, bool fan,
                               const pemlox_datatype *model, int texture) {
  // Callers ensure at least two corners.
  const gm_point &p0 = s.corners[0];
  const double d1 = distance(p0, s.corners[1]);
  // A first edge too short to give a direction yields no texture coordinates.
  if (d1 <= kMinEdge) return std::string();
  double span1 = d1, span2;
  if (fan) {
    // In a fan both spans are twice the first edge.
    span1 = span2 = 2 * d1;
  } else {
    // In a grid the second span runs from point 0 to the first point of the second row, index
    // columns; with one row it is 0.
    span2 = static_cast<size_t>(columns) < s.corners.size() ? distance(p0, s.corners[columns]) : 0;
  }
  double sx, sy;
  textureScales(model, texture, span1, span2, sx, sy);
  const gm_vector u = {(s.corners[1].x - p0.x) / d1, (s.corners[1].y - p0.y) / d1,
                       (s.corners[1].z - p0.z) / d1};
  gm_cs cs;
  // The frame is built from the origin, the unit direction u and the normal; if it cannot be built
  // no coordinates are written.
  if (gm_cs_init(&cs, &p0, &u, nullptr, &normal) != 0) return std::string();
  std::string out;
  for (const gm_point &p : s.corners) {
    const double dx = p.x - p0.x, dy = p.y - p0.y, dz = p.z - p0.z;
    // The offset is projected on the first two columns of cs.m and scaled, giving one pair per
    // corner in corner order.
    const double tx = (cs.m[0][0] * dx + cs.m[1][0] * dy + cs.m[2][0] * dz) * sx;
    const double ty = (cs.m[0][1] * dx + cs.m[1][1] * dy + cs.m[2][1] * dz) * sy;
    appendf(out, "%0.6lf %0.6lf ", tx, ty);
  }
  return out;
}

// Rows of (normal, point) pairs, the first and last row possibly a pole.
void writeRows(Shape &s, const gm_node *run, int rows, int columns, bool closed) {
  // After the header run[0], (normal, point) pairs begin at run[1], so point k sits at run[2 +
  // 2k]; pole bits in run[1].attr are read only when rows > 2.
  const int poles = rows > 2 ? run[1].attr : 0;
  const bool firstPole = (poles & 0x01) != 0, lastPole = (poles & 0x02) != 0;
  auto point = [&](int r, int c) -> const gm_node & { return run[2 + 2 * (r * columns + c)]; };
  long long previous = 0;  // first point number of the row before
  // A pole row keeps only its first point, though its pairs still take columns slots in the run.
  if (firstPole) {
    s.add(point(0, 0));
  } else {
    for (int c = 0; c < columns; ++c) s.add(point(0, c));
  }
  for (int r = 1; r < rows; ++r) {
    const long long b = static_cast<long long>(s.corners.size());
    if (r == rows - 1 && lastPole) {
      s.add(point(r, 0));
      // Triangles fan from the last pole, number b, to each edge of the row before.
      for (int k = 1; k < columns; ++k) triangle(s.faces, previous + k - 1, b, previous + k);
      if (closed) triangle(s.faces, previous + columns - 1, b, previous);
      break;
    }
    for (int c = 0; c < columns; ++c) s.add(point(r, c));
    if (r == 1 && firstPole) {
      // The first pole is point 0 and row 1 numbers 1..columns: with 4 columns the faces are 0 1
      // 2, 0 2 3 and 0 3 4, and closed adds 0 4 1.
      for (int k = 1; k < columns; ++k) appendf(s.faces, "0 %d %d -1 ", k, k + 1);
      if (closed) appendf(s.faces, "0 %d 1 -1 ", columns);
    } else {
      for (int c = 0; c + 1 < columns; ++c)
        quad(s.faces, previous + c, b + c, b + c + 1, previous + c + 1);
      // A closed surface joins the last column back to the first.
      if (closed) quad(s.faces, previous + columns - 1, b + columns - 1, b, previous);
    }
    previous = b;
  }
}

std::string rowTextureCoords(const Shape &s, const gm_node *run, int rows, int columns,
                             const pemlox_datatype *model, int texture) {
  const int poles = rows > 2 ? run[1].attr : 0;
  const bool firstPole = (poles & 0x01) != 0, lastPole = (poles & 0x02) != 0;
  const long long middle = rows > 2 ? rows / 2 : 0;
  // With a first pole, row 0 has one point, so row m starts at m*columns + 1 - columns: 5 rows and
  // 4 columns give middle 2 and ref 5, the first point of row 2.
  const long long ref = firstPole ? middle * columns + 1 - columns : middle * columns;
  const long long n = static_cast<long long>(s.corners.size());
  const double dv =
      ref >= 0 && ref + columns < n ? distance(s.corners[ref], s.corners[ref + columns]) : 0;
  // du is the step along a row and dv the step between rows at the reference; out-of-range indexes
  // give 0.
  const double du = ref >= 0 && ref + 1 < n ? distance(s.corners[ref], s.corners[ref + 1]) : 0;
  double sx, sy;
  // The spans passed for scaling are the whole row and column lengths.
  textureScales(model, texture, du * (columns - 1), dv * (rows - 1), sx, sy);
  std::string out;
  for (int i = 0; i < rows; ++i) {
    const bool pole = (i == 0 && firstPole) || (i == rows - 1 && lastPole);
    for (int k = 0; k < (pole ? 1 : columns); ++k)
      appendf(out, "%0.6lf %0.6lf ", k * du * sx, -i * dv * sy);
  }
  return out;
}

class SceneWriter {
 public:
  SceneWriter(FILE *file, const pemlox_datatype *model, const wchar_t *base)
      : file_(file), model_(model), base_(base ? base : L"") {}

  void walk(const gm_model *surfaces) {
    const gm_node *nodes = surfaces->nodes;
    const int count = surfaces->count;
    // Each case advances i by the nodes it consumed, and the material stays between shapes.
    for (int i = 0; i < count;) {
      const gm_node &n = nodes[i];
      switch (n.kind) {
        case kColour:
          setColour(m_, n);
          // A plain colour clears texture and transparency; attr is shininess in percent.
          m_.shininess = n.attr / 100.0, m_.texture = 0, m_.transparency = 0;
          i += 1;
          break;
        case kTextureColour:
          setColour(m_, n);
          // attr packs the texture number in its low byte and shininess percent in the next:
          // 0x3205 gives texture 5 and shininess 0.5.
          m_.texture = n.attr & 0xFF, m_.shininess = ((n.attr >> 8) & 0xFF) / 100.0;
          m_.transparency = 0;
          i += 1;
          break;
        case kTextureReference:
          m_.texture = textureNumberOf(n);
          // The colour comes from the following node; without one the walk ends.
          if (i + 1 >= count) return;
          setColour(m_, nodes[i + 1]);
          m_.shininess = ((nodes[i + 1].attr >> 8) & 0xFF) / 100.0, m_.transparency = 0;
          i += 2;
          break;
        case kMaterialOption:
          // x is transparency in percent.
          if (n.attr == kTransparencyOption) m_.transparency = n.x / 100;
          i += 1;
          break;
        case kMesh:
          // With fewer than 4 nodes left, a mesh node is stepped over alone.
          i += count - i >= 4 ? mesh(nodes + i, count - i) : 1;
          break;
        case kSurface:
          i += surface(nodes + i, count - i);
          break;
        // These two kinds are stepped over whole, four and three nodes, writing nothing.
        case 1011:
          i += 4;
          break;
        case 1021:
          i += 3;
          break;
        default:
          i += 1;
          break;
      }
    }
  }

 private:
  // A mesh of M x N points; answers the nodes to step over (at least 1).
  int mesh(const gm_node *run, int left) {
    // Rows and columns come from the attr of run[1] and run[2]; the product is formed in long long
    // so it cannot overflow int.
    const long long rows = run[1].attr, columns = run[2].attr, length = rows * columns;
    if (rows > 1 && columns > 1 && length <= left) {
      Shape s;
      for (long long r = 0; r + 1 < rows; ++r) {
        for (long long c = 1; c < columns; ++c) {
          const long long a = r * columns + c - 1;
          // Each cell is a, a+1, a+columns+1, a+columns: with 3 columns the first cell is 0 1 4 3.
          quad(s.faces, a, a + 1, a + columns + 1, a + columns);
        }
      }
      std::string points;
      for (long long k = 0; k < length; ++k) {
        appendf(points, k ? " %0.6lf %0.6lf %0.6lf" : "%0.6lf %0.6lf %0.6lf", run[k].x, run[k].y,
                run[k].z);
      }
      s.points = points;
      // Meshes are written without texture.
      writeShape(s, std::string(), false);
    }
    if (length <= 0) return 1;  // an empty run is stepped over
    // A run longer than what is left consumes the rest, which ends the walk.
    return length <= left ? static_cast<int>(length) : left;
  }

  int surface(const gm_node *run, int left) {
    // Counts stored as doubles are rounded with a 0.1 margin: 2.95 gives 3.
    const long long rows = static_cast<long long>(std::floor(run[0].x + 0.1));
    const long long columns = static_cast<long long>(std::floor(run[0].y + 0.1));
    const int type = run[0].attr;
    long long length = 1;
    // Nodes per type: 1 and 2 a header plus a (normal, point) pair per point; 3 and 4 a header,
    // the normal node and the grid; 5 and 6 a header, the normal node and columns + 1 points; any
    // other type counts 1.
    if (type == 1 || type == 2) length = 2 * rows * columns + 1;
    if (type == 3 || type == 4) length = rows * columns + 2;
    if (type == 5 || type == 6) length = columns + 3;
    if (length < 1 || rows < 0 || columns < 0) return 1;
    // A run that does not fit returns its length, capped to int, so the walk passes the end
    // without writing.
    if (length > left) return static_cast<int>(length > INT32_MAX ? INT32_MAX : length);
    const int r = static_cast<int>(rows), c = static_cast<int>(columns);
    Shape s;
    std::string texture;
    const gm_vector normal = pointOf(run[1]);
    if (type == 1 || type == 2) {
      writeRows(s, run, r, c, type == 2);
      if (m_.texture > 0 && !s.corners.empty())
        texture = rowTextureCoords(s, run, r, c, model_, m_.texture);
    } else if (type == 3 || type == 4) {
      for (int row = 0; row + 1 < r; ++row) {
        for (int col = 0; col + 1 < c; ++col) {
          const long long a = static_cast<long long>(row) * c + col;
          // Grid faces go a, a+c, a+c+1, a+1; type 4 also joins the last column to the first in
          // each row.
          quad(s.faces, a, a + c, a + c + 1, a + 1);
        }
        if (type == 4) {
          quad(s.faces, static_cast<long long>(row) * c + c - 1, (row + 1LL) * c + c - 1,
               (row + 1LL) * c, static_cast<long long>(row) * c);
        }
      }
      // Grid points start at run[2], after the header and the normal node.
      for (long long k = 0; k < rows * columns; ++k) s.add(run[2 + k]);
      if (m_.texture > 0 && s.corners.size() > 1) {
        texture = planeTextureCoords(s, normal, c, false, model_, m_.texture);
      }
    } else if (type == 5 || type == 6) {
      // Faces fan around point 0; type 6 closes the fan from the last point back to point 1.
      for (int k = 1; k < c; ++k) appendf(s.faces, "0 %d %d -1 ", k, k + 1);
      if (type == 6) appendf(s.faces, "0 %d 1 -1", c);
      // columns + 1 points: point 0, then columns more.
      for (int k = 0; k <= c; ++k) s.add(run[2 + k]);
      if (m_.texture > 0 && s.corners.size() > 1) {
        texture = planeTextureCoords(s, normal, c, true, model_, m_.texture);
      }
    } else {
      return 1;
    }
    writeShape(s, texture, m_.texture > 0);
    return static_cast<int>(length);
  }

  void writeShape(const Shape &s, const std::string &textureCoords, bool textured) {
    fputs("<Shape>\n <Appearance>\n", file_);
    // Specular colour and shininess both use the material's shininess; ambientIntensity is fixed
    // at 1.
    fprintf(file_,
            "  <Material ambientIntensity=\"%0.6lf\" diffuseColor=\"%0.2lf %0.2lf %0.2lf\" "
            "specularColor=\"%0.2lf %0.2lf %0.2lf\" shininess=\"%0.2lf\" "
            "transparency=\"%0.2lf\"></Material>\n",
            1.0, m_.r, m_.g, m_.b, m_.shininess, m_.shininess, m_.shininess, m_.shininess,
            m_.transparency);
    std::vector<unsigned char> image;
    // The texture file is embedded as a base64 data URL; when it cannot be read the shape is
    // written without an image.
    if (textured && readFile(qm_x3d_texture_file(base_, m_.texture), image)) {
      fputs("  <ImageTexture url=\"data:image/png;base64,", file_);
      const std::string text = base64(image);
      fwrite(text.data(), 1, text.size(), file_);
      fputs("\"></ImageTexture>\n", file_);
    }
    fputs(" </Appearance>\n <IndexedFaceSet solid=\"false\" creaseAngle=\"1.5\"\n  coordIndex=\"",
          file_);
    fwrite(s.faces.data(), 1, s.faces.size(), file_);
    fputs("\">\n  <Coordinate point=\"", file_);
    fwrite(s.points.data(), 1, s.points.size(), file_);
    fputs("\">\n  </Coordinate>\n", file_);
    // Texture coordinates appear only for a textured shape that produced some.
    if (textured && !textureCoords.empty()) {
      fputs("  <TextureCoordinate point=\"", file_);
      fwrite(textureCoords.data(), 1, textureCoords.size(), file_);
      fputs("\">\n  </TextureCoordinate>\n", file_);
    }
    fputs(" </IndexedFaceSet>\n</Shape>\n\n", file_);
  }

  FILE *file_;
  const pemlox_datatype *model_;
  std::wstring base_;
  Material m_;
};

}  // namespace

void qm_x3d_write_shapes(FILE *file, const gm_model *surfaces, const pemlox_datatype *model,
                         const wchar_t *base) {
  // Nothing is written for a null file, surface model or node array.
  if (!file || !surfaces || !surfaces->nodes) return;
  SceneWriter(file, model, base).walk(surfaces);
}
