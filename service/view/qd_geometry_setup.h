// The preparation of a windowless view for the picture of one product
// (CQ3dGeometry_draw.cpp).
#pragma once

#include "CQ3dGeometry.h"
#include "qd_handle.h"

// Objects, textures, lights, pens, fonts, switches, view direction and zoom
// of the view from the geometry; keeps the view's centre and scale in the
// geometry after a fit. false when the picture could not be added.
bool qd_setup_from_geometry(qd_handle_type *view, CQ3dGeometry *geometry);
// The model's lamps and ambient light into the view, else the default lights.
void qd_lights_from_model(qd_handle_type *view, const CPemlox &model);
