/*
 * Appends a panel radiator to the caller's model as boxes and two closed ducts, with a colour node
 * appended ahead of each group. Every box reuses the file's fixed x and z axes, so all boxes are
 * axis-aligned.
 */
#include "qd_radiator_picture.h"

#include <initializer_list>

#include "gm_box.h"
#include "gm_duct.h"
#include "gm_model.h"

namespace {

const double kLength = 1000, kHeight = 600;
const gm_vector kX = {1, 0, 0}, kZ = {0, 0, 1};

void colour(gm_model *model, double r, double g, double b) {
  gm_node node;
  gm_node_init(&node, 1990, 0, r, g, b);
  gm_model_append_node(model, &node);
}

void box(gm_model *model, double cx, double cy, double cz, double lx, double ly, double lz) {
  const gm_point centre = {cx, cy, cz};
  gm_box(model, &centre, &kX, &kZ, lx, ly, lz, 1, 0);
}

}  // namespace

int qdBuildRadiatorPicture(gm_model *model) {
  colour(model, 240, 240, 236);
  // Panels centred at y -35 and 35 and 20 deep span -45 to -25 and 25 to 45, over x 0 to 1000 and
  // z 0 to 600.
  for (double y : {-35.0, 35.0}) box(model, kLength / 2, y, kHeight / 2, kLength, 20, kHeight);
  // Vertical channels pressed into the front panel, every 50.
  for (double x = 25; x < kLength; x += 50) box(model, x, -47, kHeight / 2, 6, 4, kHeight - 40);
  box(model, -2, 0, kHeight / 2, 4, 100, kHeight);  // side covers
  box(model, kLength + 2, 0, kHeight / 2, 4, 100, kHeight);
  // Centred at z 602 and 4 high, the grille sits on the panels' tops, from z 600 to 604.
  box(model, kLength / 2, 0, kHeight + 2, kLength, 100, 4);  // top grille
  colour(model, 170, 170, 175);
  const gm_vector down = {0, 0, -1};
  for (double x : {50.0, kLength - 50}) {
    const gm_point start = {x, 0, 0};
    gm_cduct(model, &start, &down, 15, 80, 1, GM_CDUCT_B_CLOSED);
  }
  return 0;
}
