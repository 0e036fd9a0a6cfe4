// CGmModel: plan polygon methods (faces in the x-y plane).
#include "CGmModel.h"
#include "gm_model.h"
#include "gm_plan_polygon.h"
#include "gm_plan_polymodel.h"
#include "gm_plan_triangles.h"

namespace {

// Every polyface node takes the height z and the attribute.
void levelFaces(gm_model *model, double z, short attr) {
  for (int i = 0; i < model->count; ++i) {
    gm_node &n = model->nodes[i];
    // Nodes outside the polyface kinds keep their height and attribute.
    if (n.kind < GM_PFACE_FIRST || n.kind > GM_PFACE_LAST) continue;
    n.z = z;
    n.attr = attr;
  }
}

}  // namespace

bool CGmModel::buildTriangleModelXy(const CGmPointArray &pts, double z, short attr, int &code) {
  reset();
  // code receives the kernel's code; success also needs at least one node.
  code = gm_pface_triangles_xy(this, pts.arrayPtr(), pts.length(), attr, z);
  return code == 0 && count > 0;
}

bool CGmModel::buildUnionXy(const CGmPointArray &a, const CGmPointArray &b, double z, short attr,
                            int &code) {
  reset();
  // Each polygon needs at least three points; code -1 marks this rejection made before the kernel
  // is called.
  if (a.length() <= 2 || b.length() <= 2) {
    code = -1;
    return false;
  }
  code = gm_poly_unionpic_xy(a.arrayPtr(), a.length(), b.arrayPtr(), b.length(), this, attr);
  if (code != 0) return false;
  levelFaces(this, z, attr);
  return true;
}

bool CGmModel::buildUnionXy(const CGmModel &a, const CGmModel &b, double z, short attr,
                            int &code) {
  reset();
  // Triangle models with fewer than three nodes are rejected with code -1.
  if (a.count < 3 || b.count < 3) {
    code = -1;
    return false;
  }
  // The kernel call takes no attribute or height; levelFaces then applies both to the face nodes.
  code = gm_triangles_unionpic_xy(&a, &b, this);
  if (code != 0) return false;
  levelFaces(this, z, attr);
  return true;
}

double CGmModel::polyModelAreaSumXy() const { return gm_polymodel_area_xy(this); }

bool CGmModel::polyModelBorderXy(CGmPointArray &out, double catchDistance) const {
  out.reset();
  int n = 0;
  // The border is allocated by the kernel; it is copied into out and then released.
  gm_point *border = gm_polymodel_border_xy(this, &n, catchDistance);
  if (!border) return false;
  out.append(reinterpret_cast<const double(*)[3]>(border), n);
  gm_poly_release(border);
  return true;
}

bool CGmModel::polyModelRemoveFacesInBorderXy(const CGmPointArray &border) {
  // An empty border is refused without calling the kernel.
  if (border.length() == 0) return false;
  return gm_polymodel_remove_faces_in_border_xy(this, border.arrayPtr(), border.length()) == 0;
}

bool CGmModel::polyModelRemoveDummyFacesXy() { return gm_polymodel_remove_dummy_faces_xy(this) == 0; }
