// The one place where the primitives' constructors enter the kernel's
// constructor table, through which the kernel's own writers (polyarc paths,
// the model class) build primitives without linking to this library.
#include "gm_arcface.h"
#include "gm_ball.h"
#include "gm_ballseg.h"
#include "gm_box.h"
#include "gm_circface.h"
#include "gm_collar_duct.h"
#include "gm_collar_plane.h"
#include "gm_cone.h"
#include "gm_duct.h"
#include "gm_elbow.h"
#include "gm_nut.h"
#include "gm_primitive_dispatch.h"
#include "gm_rcreduction.h"
#include "gm_ringsector.h"
#include "gm_sector.h"
#include "gm_skin.h"
#include "gm_torus.h"

namespace {

const GmPrimitiveConstructors kConstructors = {
    gm_cduct,      gm_elbow,     gm_box,
    gm_creduction, gm_rcreduction, gm_cc_collar,
    gm_cp_collar,  gm_ball,      gm_ballsegment_cutted,
    gm_nut,        gm_torus,     gm_cface,
    gm_sectorface, gm_ringsectorface, gm_segmentface,
    gm_arcface,    gm_skin_with_path,
};

struct LoadTimeRegistration {
  LoadTimeRegistration() { gmRegisterPrimitiveConstructors(&kConstructors); }
} g_loadTimeRegistration;

}  // namespace
