// DXF entity records: LINE, ARC, ELLIPSE, TEXT, 3DFACE, SOLID, INSERT and the
// old-style POLYLINE with its VERTEX and SEQEND records, 2D and as a mesh.
#include <math.h>

#include "CGmDxf.h"
#include "gm_text.h"
#include "gm_vector.h"

namespace {

// Owner written in group 330 when a caller passes owner 0.
const long kModelSpaceRecord = 0x1F;
// Colour index for which entityHead, vertex and endPolyLine leave out group 62.
const short kByLayer = 256;
// Converts the radian arguments of arc and insert into the degrees DXF stores.
const double kDegreesPerRadian = 57.29577951308238;
// A circle whose normal lies within 0.1 degree of the z axis takes x as its
// major axis.
const double kCircleAxisAngle = 0.0017453292519943279;

// Reads exactly three doubles; the pointer must reach that far.
gm_vector dxfVector(const double *v) { return gm_vector{v[0], v[1], v[2]}; }

}  // namespace

// Writes the head that every entity shares. A layer name unknown to checkLayer is replaced by "0".
// Group 62 appears only with withColour and a colour other than 256, so colour 0 is still written,
// while TEXT, which passes false, never carries a colour.
void CGmDxf::entityHead(const char *entity, long handle, long owner, const char *layer,
                        short colour, bool withColour) {
  char layerName[100];
  // Only the name is used; whether the layer was registered is not checked here.
  checkLayer(layer, layerName, sizeof layerName);
  put("0\n%s\n", entity);
  handleGroup(5, handle);
  handleGroup(330, owner ? owner : kModelSpaceRecord);
  put("100\nAcDbEntity\n8\n%s\n", layerName);
  if (withColour && colour != kByLayer) put("62\n%hd\n", colour);
}

int CGmDxf::line(long owner, const char *layer, const double *p1, const double *p2, short colour) {
  if (!m_file) return -1;
  entityHead("LINE", nextHandle(), owner, layer, colour, true);
  groups("100=AcDbLine");
  point(10, p1);
  point(11, p2);
  return status();
}

// Start and end angles arrive in radians, so GM_HALF_PI is written as 90.
int CGmDxf::arc(long owner, const char *layer, const double *centre, const double *normal,
                double radius, double startAngle, double endAngle, short colour) {
  if (!m_file) return -1;
  // DXF reads an ARC's centre in the object coordinate system of its normal.
  double local[3], unitNormal[3], unused = 0;
  // No direction is passed, so the angle stays 0 and only the local centre is used. Group 210
  // still gets the normal exactly as passed.
  acadLocalPosition(centre, nullptr, normal, local, unitNormal, unused);
  entityHead("ARC", nextHandle(), owner, layer, colour, true);
  groups("100=AcDbCircle");
  point(10, local);
  point(210, normal);
  real(40, radius);
  groups("100=AcDbArc");
  real(50, startAngle * kDegreesPerRadian);
  real(51, endAngle * kDegreesPerRadian);
  return status();
}

// Writes a full ELLIPSE of ratio 1 from 0 to GM_2PI. For normal (1,0,0) the axis becomes (0,1,0)
// and then, with radius 2, (0,2,0).
int CGmDxf::circle(long owner, const char *layer, const double *centre, const double *normal,
                   double radius, short colour) {
  if (!m_file) return -1;
  const gm_vector n = dxfVector(normal);
  const gm_vector up = {0, 0, 1}, down = {0, 0, -1};
  gm_vector axis = {1, 0, 0};
  // Both directions of the z axis count as lying on the plan, so a normal pointing down also keeps
  // x as its major axis.
  if (gm_vector_angle(&n, &up) > kCircleAxisAngle && gm_vector_angle(&n, &down) > kCircleAxisAngle)
    axis = gm_vector{-n.y, n.x, 0};  // (0,0,1) x normal
  // Scales the axis to the radius, so radius 5 on the plan gives (5,0,0).
  gm_vector_set_len(&axis, radius);
  const double major[3] = {axis.x, axis.y, axis.z};
  return ellipse(owner, layer, centre, normal, major, 1.0, 0.0, GM_2PI, colour);
}

int CGmDxf::ellipse(long owner, const char *layer, const double *centre, const double *normal,
                    const double *majorAxis, double ratio, double startParameter,
                    double endParameter, short colour) {
  if (!m_file) return -1;
  // The written normal is the part of the normal perpendicular to the axis.
  const gm_vector axis = dxfVector(majorAxis), n = dxfVector(normal);
  gm_vector across, written;
  // Crossing twice removes the part of the normal along the axis. For n=(0,1,1) and axis (0,4,0),
  // across is (-4,0,0), written is (0,0,16), and after normalizing it is (0,0,1).
  gm_vector_crossproduct(&n, &axis, &across);
  gm_vector_crossproduct(&axis, &across, &written);
  gm_vector_normalize(&written);
  const double w[3] = {written.x, written.y, written.z};
  entityHead("ELLIPSE", nextHandle(), owner, layer, colour, true);
  groups("100=AcDbEllipse");
  point(10, centre);
  point(11, majorAxis);
  point(210, w);
  real(40, ratio);
  real(41, startParameter);
  real(42, endParameter);
  return status();
}

int CGmDxf::text(long owner, const char *layer, const char *style, const double *position,
                 const double *direction, const double *normal, float height, short alignment,
                 const char *text) {
  if (!m_file) return -1;
  // Empty or null text returns 0 before a handle is taken or anything is written.
  if (!text || !text[0]) return 0;
  gm_vector dir = dxfVector(direction);
  if (alignment & GM_ALIGN_TURNABLE) {
    // Turned over when it would read upside down in the view.
    gm_vector inView;
    // Multiplies the direction as a row vector by m_viewCs to get its direction in the view.
    for (int axis = 0; axis < 3; ++axis)
      (&inView.x)[axis] =
          dir.x * m_viewCs.m[0][axis] + dir.y * m_viewCs.m[1][axis] + dir.z * m_viewCs.m[2][axis];
    if (gm_text_is_upside_down(&inView)) {
      gm_vector_negacopy(&dir, &dir);
      gm_text_swap_horiz_alignment(&alignment);
    }
  }
  const double d[3] = {dir.x, dir.y, dir.z};
  double local[3], unitNormal[3], angle = 0;
  acadLocalPosition(position, d, normal, local, unitNormal, angle);

  // The style is chosen in order: the named style, then the default style, then this local
  // STANDARD record with handle 0x11 and both factors 1.
  gmDxfStyleDefType standard = {"STANDARD", "txt", 0x11, 1.0f, 1.0f};
  const gmDxfStyleDefType *used = getTextStylePointer(style);
  if (!used) used = getTextStylePointer(m_defaultTextStyle);
  if (!used) used = &standard;

  // The centre flag is tested before right, and bottom before top and middle, so when both flags
  // of a pair are set the earlier one wins.
  const int horizontal = (alignment & GM_ALIGN_CENTRE) ? 1 : (alignment & GM_ALIGN_RIGHT) ? 2 : 0;
  const int vertical = (alignment & GM_ALIGN_BOTTOM)   ? 1
                       : (alignment & GM_ALIGN_TOP)    ? 3
                       : (alignment & GM_ALIGN_MIDDLE) ? 2
                                                       : 0;
  entityHead("TEXT", nextHandle(), owner, layer, 0, false);
  groups("100=AcDbText");
  point(10, local);
  // The height is scaled by the style: 2.5 with a height factor of 2.0 gives 5.
  real(40, static_cast<double>(height) * used->heightFactor);
  put("1\n%s\n", text);
  real(41, used->widthFactor);
  put("7\n%s\n72\n%d\n", used->name, horizontal);
  // The alignment point repeats the insertion point.
  point(11, local);
  // The rotation is written with one decimal, so a snapped 90 reads "90.0".
  put("50\n%0.1lf\n", angle);
  point(210, unitNormal);
  put("100\nAcDbText\n73\n%d\n", vertical);
  return status();
}

int CGmDxf::face3d(long owner, const char *layer, const double *p1, const double *p2,
                   const double *p3, const double *p4, int edgeFlags, short colour) {
  if (!m_file) return -1;
  entityHead("3DFACE", nextHandle(), owner, layer, colour, true);
  groups("100=AcDbFace");
  point(10, p1);
  point(11, p2);
  point(12, p3);
  point(13, p4);
  put("70\n%d\n", edgeFlags);
  return status();
}

// p4 is written as the third corner and p3 as the fourth, so corners given around the outline come
// out in SOLID's crossed order.
int CGmDxf::solid2d(long owner, const char *layer, const double *p1, const double *p2,
                    const double *p3, const double *p4, short colour) {
  if (!m_file) return -1;
  entityHead("SOLID", nextHandle(), owner, layer, colour, true);
  groups("100=AcDbTrace");
  point(10, p1);
  point(11, p2);
  point(12, p4);
  point(13, p3);
  return status();
}

int CGmDxf::insert(long owner, const char *layer, long blockHandle, const double *insertionPoint,
                   const double *normal, double rotation, short colour) {
  if (!m_file) return -1;
  char name[100];
  // An unregistered block returns -1 before a handle is taken or any group is written.
  if (getBlkname(blockHandle, name, sizeof name) != 0) return -1;
  entityHead("INSERT", nextHandle(), owner, layer, colour, true);
  put("100\nAcDbBlockReference\n2\n%s\n", name);
  point(10, insertionPoint);
  point(210, normal);
  real(50, rotation * kDegreesPerRadian);
  return status();
}

long CGmDxf::beginPolyLine(long owner, const char *layer, int flags, short colour) {
  if (!m_file) return -1;
  const long handle = nextHandle();
  entityHead("POLYLINE", handle, owner, layer, colour, true);
  // Group 66=1 announces the VERTEX records that follow, and the polyline's own point is fixed at
  // the origin.
  groups("100=AcDb2dPolyline|66=1|10=0.0|20=0.0|30=0.0");
  put("70\n%d\n", flags);
  // The handle is returned so callers can pass it as owner to vertices and SEQEND; -1 means the
  // write failed.
  return status() == 0 ? handle : -1;
}

long CGmDxf::beginPolyMesh(long owner, const char *layer, int m, int n, int closedN, int closedM,
                           short colour) {
  if (!m_file) return -1;
  const long handle = nextHandle();
  entityHead("POLYLINE", handle, owner, layer, colour, true);
  groups("100=AcDbPolygonMesh|66=1|10=0.0|20=0.0|30=0.0");
  // Flag 16 marks a mesh, 32 is added for closedN and 1 for closedM: both closed gives 49. m and n
  // go to 71 and 72.
  put("70\n%d\n71\n%d\n72\n%d\n", 16 + (closedN ? 32 : 0) + (closedM ? 1 : 0), m, n);
  return status() == 0 ? handle : -1;
}

// Vertices and sequence ends always stand on layer "0".
void CGmDxf::vertex(long polyline, const double *p, short colour, bool mesh) {
  // Has no file check of its own; both public callers test m_file first.
  put("0\nVERTEX\n");
  handleGroup(5, nextHandle());
  handleGroup(330, polyline);
  groups("100=AcDbEntity|8=0");
  if (colour != kByLayer) put("62\n%hd\n", colour);
  groups(mesh ? "100=AcDbVertex|100=AcDbPolygonMeshVertex" : "100=AcDbVertex|100=AcDb2dVertex");
  point(10, p);
  if (mesh) groups("70=64");
}

int CGmDxf::polyLineVertex(long polyline, const double *p, short colour) {
  if (!m_file) return -1;
  vertex(polyline, p, colour, false);
  return status();
}

int CGmDxf::polyMeshVertex(long polyline, const double *p, short colour) {
  if (!m_file) return -1;
  vertex(polyline, p, colour, true);
  return status();
}

// SEQEND closes the vertex run and is owned by the polyline whose handle is passed.
int CGmDxf::endPolyLine(long polyline, short colour) {
  if (!m_file) return -1;
  put("0\nSEQEND\n");
  handleGroup(5, nextHandle());
  handleGroup(330, polyline);
  groups("100=AcDbEntity|8=0");
  if (colour != kByLayer) put("62\n%hd\n", colour);
  return status();
}

int CGmDxf::endPolyMesh(long polyline, short colour) { return endPolyLine(polyline, colour); }
