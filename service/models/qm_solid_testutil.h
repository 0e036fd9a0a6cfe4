// Test helpers of the solids: streams of profile curves and solids written
// from readable corner lists, and the nodes a solid builds.
#pragma once

#include <string>
#include <vector>

#include "gm_types.h"
#include "qm_shape_testutil.h"
#include "qm_stream_testutil.h"

// One stored corner of a profile curve (attribute 1601): corner kind (0
// rounded, 1 bulge, 2 sharp), position, value (radius, bulge height, size),
// material of the side face built from it.
struct QmCorner {
  unsigned char kind;
  double x, y, z;
  float value;
  short material;
};

// The 38-byte stream entries of attribute 1601.
std::vector<unsigned char> qmCornerBytes(const std::vector<QmCorner>& corners);

// A stream of profiles and solids (header and the corner type registered).
struct QmSolidStream {
  QmStream s;
  QmSolidStream();
  // A profile curve: kind 0 free outline, 1 circle, 2 rectangle.
  QmRecord& profile(int id, const std::vector<QmCorner>& corners, short kind = 0,
                    short outline = 0, gm_vector normal = {0, 0, 1});
  // A closed rectangle of w x h about (cx, cy, 0) in the x-y plane.
  QmRecord& rectangle(int id, double cx, double cy, float w, float h);
  // A circle of radius r about (cx, cy, cz) with the normal.
  QmRecord& circle(int id, double cx, double cy, double cz, float r, gm_vector normal = {0, 0, 1});
  // A solid of the kind over the profiles.
  QmRecord& solid(int id, short kind, const std::vector<int>& profiles);
};

struct QmSolidModel : QmShapeModel {
  using QmShapeModel::QmShapeModel;
  // Updates the model, then builds the object: its result and nodes.
  int built(int id, gm_model* out);
  // "rc: 2611/0x2af 1011 1012 ..." after an update: the kinds of the nodes,
  // headers of skins with their flags in hex.
  std::string kinds(int id);
};

// The attribute of the first node of that kind, or -1.
int qmAttrOf(const gm_model& m, int kind, int occurrence = 0);
