// X3D export of a model: its picture turned into triangulated surfaces,
// centred at the origin and seen from the model's default viewpoint, written
// as a bare X3D scene or as an HTML page that shows the scene with the X3DOM
// viewer. Texture images travel through temporary PNG files beside the
// output.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gm_builders.h"
#include "gm_edge_convert.h"
#include "gm_model.h"
#include "gm_transform.h"
#include "qm_export.h"
#include "qm_export_internal.h"
#include "qm_model_internal.h"
#include "qm_update.h"

namespace {

enum { kMaxPath = 299, kSurfaceFlags = 8 };
const double kPi = 3.14159265358979323846;
const double kAxisBand = 0.02;   // a camera this close to an axis plane counts as on it
const double kSymmetric = 0.01;  // a rotation this symmetric is no turn or a half turn
const double kIdentity = 0.1;    // ... and this close to the identity no turn
const double kTinyAxis = 0.001;
const double kHalfRoot = 0.7071;

// The address of the X3DOM viewer's public server.
const char kX3domServer[] = "https://www.x3dom.org";

double clampedAcos(double c) { return std::acos(c < -1 ? -1 : c > 1 ? 1 : c); }

// m := R(z, c) x R(x, a), right-handed rotations.
void zxRotation(double c, double a, double m[3][3]) {
  const double cc = std::cos(c), sc = std::sin(c), ca = std::cos(a), sa = std::sin(a);
  const double rz[3][3] = {{cc, -sc, 0}, {sc, cc, 0}, {0, 0, 1}};
  const double rx[3][3] = {{1, 0, 0}, {0, ca, -sa}, {0, sa, ca}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      m[i][j] = 0;
      for (int k = 0; k < 3; ++k) m[i][j] += rz[i][k] * rx[k][j];
    }
  }
}

// The axis of a half turn from the symmetric matrix.
void halfTurnAxis(const double m[3][3], double *axis) {
  const double xx = (m[0][0] + 1) / 2, yy = (m[1][1] + 1) / 2, zz = (m[2][2] + 1) / 2;
  const double xy = (m[0][1] + m[1][0]) / 4, xz = (m[0][2] + m[2][0]) / 4;
  const double yz = (m[1][2] + m[2][1]) / 4;
  double x, y, z;
  if (xx > yy && xx > zz) {
    if (xx < kSymmetric) {
      x = 0, y = z = kHalfRoot;
    } else {
      x = std::sqrt(xx), y = xy / x, z = xz / x;
    }
  } else if (yy > zz) {
    if (yy < kSymmetric) {
      y = 0, x = z = kHalfRoot;
    } else {
      y = std::sqrt(yy), x = xy / y, z = yz / y;
    }
  } else if (zz < kSymmetric) {
    z = 0, x = y = kHalfRoot;
  } else {
    z = std::sqrt(zz), x = xz / z, y = yz / z;
  }
  axis[0] = x, axis[1] = y, axis[2] = z;
}

void toAxisAngle(const double m[3][3], double *axis, double *angle) {
  if (std::fabs(m[0][1] - m[1][0]) < kSymmetric && std::fabs(m[0][2] - m[2][0]) < kSymmetric &&
      std::fabs(m[1][2] - m[2][1]) < kSymmetric) {
    if (std::fabs(m[0][1] + m[1][0]) < kIdentity && std::fabs(m[0][2] + m[2][0]) < kIdentity &&
        std::fabs(m[1][2] + m[2][1]) < kIdentity &&
        std::fabs(m[0][0] + m[1][1] + m[2][2] - 3) < kIdentity) {
      axis[0] = 1, axis[1] = axis[2] = 0, *angle = 0;
      return;
    }
    halfTurnAxis(m, axis);
    *angle = kPi;
    return;
  }
  *angle = clampedAcos((m[0][0] + m[1][1] + m[2][2] - 1) / 2);
  double a[3] = {m[2][1] - m[1][2], m[0][2] - m[2][0], m[1][0] - m[0][1]};
  double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  if (length < kTinyAxis) length = 1;
  for (int i = 0; i < 3; ++i) axis[i] = a[i] / length;
}

bool hasSurfaces(const gm_model &m) {
  for (int i = 0; i < m.count; ++i) {
    if (m.nodes[i].kind == 3001 || m.nodes[i].kind == 3011) return true;
  }
  return false;
}

// The surface model of the picture, centred at the origin; the camera at
// twice the box diagonal along the default viewpoint.
void centre(const pemlox_datatype *model, gm_model *surfaces, double *camera) {
  gm_point lo = {0, 0, 0}, hi = {0, 0, 0};
  gm_model_get_bounding_box(surfaces, &lo, &hi);
  gm_model_move(surfaces, -(lo.x + hi.x) / 2, -(lo.y + hi.y) / 2, -(lo.z + hi.z) / 2);
  const double diagonal = std::sqrt((hi.x - lo.x) * (hi.x - lo.x) + (hi.y - lo.y) * (hi.y - lo.y) +
                                    (hi.z - lo.z) * (hi.z - lo.z));
  const double *v = model->viewpoint;
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int i = 0; i < 3; ++i) camera[i] = length > 0 ? v[i] / length * 2 * diagonal : 0;
}

// Writes the texture image of every material that has one; answers the
// files written, which the export alone removes again.
std::vector<std::wstring> writeTextures(const pemlox_datatype *model, const std::wstring &base) {
  std::vector<std::wstring> written;
  const qm_material *items = static_cast<const qm_material *>(model->materials.items);
  for (int k = 0; k < model->materials.count; ++k) {
    if (!items[k].image) continue;
    const std::wstring path = qm_x3d_texture_file(base, k + 1);
    if (qm_save_texture_png(path.c_str(), &items[k]) == 1) written.push_back(path);
  }
  return written;
}

void removeFiles(const std::vector<std::wstring> &files) {
  for (const std::wstring &f : files) _wremove(f.c_str());
}

void writePageHead(FILE *f) {
  fputs(
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
      "\"http://www.w3.org/TR/html4/loose.dtd\">\n",
      f);
  fputs("<html>\n<head>\n", f);
  fputs("<meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\">\n", f);
  fputs("<title>Pemlox/x3d</title>\n", f);
  fprintf(f, "<link type=\"text/css\" rel=\"stylesheet\" href=\"%s/release/x3dom.css\">\n",
          kX3domServer);
  fprintf(f, "<script type=\"text/javascript\" src=\"%s/release/x3dom.js\"></script>\n",
          kX3domServer);
  fputs("</head>\n\n<body>\n", f);
}

void writeSceneHead(FILE *f, int width, int height, const double *camera) {
  fputs("<X3D", f);
  if (width > 0) fprintf(f, " width=\"%dpx\"", width);
  if (height > 0) fprintf(f, " height=\"%dpx\"", height);
  fputs(">\n<Scene>\n", f);
  double axis[3], angle;
  qm_x3d_orientation(camera, axis, &angle);
  fprintf(f, "<Viewpoint position=\"%0.2lf %0.2lf %0.2lf\"", camera[0], camera[1], camera[2]);
  fprintf(f, " orientation=\"%0.2lf %0.2lf %0.2lf %0.2lf\"", axis[0], axis[1], axis[2], angle);
  fputs(" fieldOfView=\"0.5\"></Viewpoint>\n", f);
}

// The surfaces of the model's picture into out: 0, -3 or -4.
int surfacesOf(pemlox_datatype *model, gm_model *out) {
  gm_model picture = {};
  if (qm_build_picture(model, &picture, 0, 0, 0, 0) != 0 || picture.count == 0) {
    gm_model_release(&picture);
    return -3;
  }
  gm_model_create_surfacemodel(&picture, out, kSurfaceFlags);
  gm_model_release(&picture);
  return hasSurfaces(*out) ? 0 : -4;
}

}  // namespace

void qm_x3d_orientation(const double *position, double *axis, double *angle) {
  double v[3] = {position[0], position[1], position[2]};
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length > 0) {
    for (double &c : v) c /= length;
  }
  const bool onX = std::fabs(v[0]) < kAxisBand, onY = std::fabs(v[1]) < kAxisBand;
  if (onX && onY) {
    const bool below = v[2] < 0;
    axis[0] = below ? 1 : 0, axis[1] = 0, axis[2] = below ? 0 : 1;
    *angle = below ? kPi : 0;
    return;
  }
  if (onX && v[1] < 0) {
    axis[0] = 1, axis[1] = axis[2] = 0;
    *angle = clampedAcos(v[2]);
    return;
  }
  double c;
  if (onY) {
    c = v[0] > 0 ? kPi / 2 : 3 * kPi / 2;
  } else if (onX && v[1] > 0) {
    c = kPi;
  } else {
    c = std::atan(v[1] / v[0]) + (v[0] > 0 ? kPi / 2 : 3 * kPi / 2);
  }
  double m[3][3];
  zxRotation(c, clampedAcos(v[2]), m);
  toAxisAngle(m, axis, angle);
}

std::wstring qm_x3d_texture_file(const std::wstring &base, int k) {
  wchar_t suffix[24];
  _snwprintf(suffix, 24, L"_%d.png", k);
  suffix[23] = 0;
  return base + suffix;
}

int qm_x3d_close_file(FILE *file, const wchar_t *path) {
  const bool failed = fflush(file) != 0 || ferror(file) != 0;
  const bool closed = fclose(file) == 0;
  if (failed || !closed) {
    _wremove(path);
    return -1;
  }
  return 0;
}

int qm_write_x3d_file(pemlox_datatype *model, const wchar_t *folder, const wchar_t *name, int page,
                      int width, int height) {
  if (!qm_model_valid(model) || !name || !*name) return -1;
  std::wstring base = folder && *folder ? std::wstring(folder) + L"\\" + name : std::wstring(name);
  const std::wstring output = base + (page ? L".html" : L".x3d");
  if (output.size() > kMaxPath) return -1;

  gm_model surfaces = {};
  const int built = surfacesOf(model, &surfaces);
  if (built != 0) {
    gm_model_release(&surfaces);
    return built;
  }
  double camera[3];
  centre(model, &surfaces, camera);
  const std::vector<std::wstring> textures = writeTextures(model, base);

  _wremove(output.c_str());
  FILE *f = _wfopen(output.c_str(), L"w+t");
  if (!f) {
    removeFiles(textures);
    gm_model_release(&surfaces);
    return -1;
  }
  if (page) writePageHead(f);
  writeSceneHead(f, width, height, camera);
  qm_x3d_write_shapes(f, &surfaces, model, base.c_str());
  fputs("</Scene>\n</X3D>\n", f);
  removeFiles(textures);
  if (page) fputs("</body>\n</html>\n", f);
  gm_model_release(&surfaces);
  return qm_x3d_close_file(f, output.c_str());
}

// The handle-first form; the file function tests the handle.
int qm_write_x3d(pemlox_datatype *h, const wchar_t *folder, const wchar_t *name, int page,
                 int width, int height) {
  return qm_write_x3d_file(h, folder, name, page, width, height);
}
