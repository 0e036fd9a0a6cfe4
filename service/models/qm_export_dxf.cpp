// DXF export of a model: its picture becomes one block definition, inserted
// once in model space on a layer named after the model. The kernel's DXF
// writer produces the text; this file chooses the picture, the writer's
// settings and the order of its calls.
#include <cmath>
#include <cstring>

#include "gm_builders.h"
#include "gm_model.h"
#include "gm_vector.h"
#include "qm_export.h"
#include "qm_export_internal.h"
#include "qm_interface.h"
#include "qm_model_internal.h"
#include "qm_update.h"
#include "qm_warning.h"
#include "win32.h"

namespace {

// kBlockNameSize is the buffer that createBlockName fills. kLayerBytes is the longest layer name
// kept, so layer buffers need kLayerBytes + 1 bytes, the 100 bytes the header asks of out.
// kWidePathMax limits the converted narrow path.
enum { kBlockNameSize = 30, kLayerBytes = 99, kWidePathMax = 300 };
// Passed to headerSection as the document's line-type scale.
const double kLineTypeScale = 50;
const double kUpThreshold = 0.95;  // a view this close to +-z looks with y up

// Messages always carry the fixed caption and are dropped when model warnings are off, so a failed
// export can end with only -1.
void warn(HWND owner, const char *text) {
  if (qm_model_warnings_on()) qm_show_message(owner, "Pemlox", text);
}

// The picture with plain colours and flat dimension texts (the DXF writer
// completes dimensions of the modes 1 and 2); both modes are put back.
int buildFlatPicture(pemlox_datatype *model, gm_model *picture) {
  const short materialMode = model->material_mode;
  const short dimtextMode = model->dimtext_mode;
  model->material_mode = 1;
  // Modes above 2 drop by 2, so 4 becomes 2 and 3 becomes 1; modes 0, 1 and 2 pass unchanged.
  if (model->dimtext_mode > 2) model->dimtext_mode = static_cast<short>(model->dimtext_mode - 2);
  const int result = qm_build_picture(model, picture, 0, 0, 0, 0);
  // The modes are restored before the result is returned, so a failed build also leaves the model
  // as it was.
  model->material_mode = materialMode;
  model->dimtext_mode = dimtextMode;
  return result;
}

// Lower-case ASCII letters are raised, upper-case letters and digits stay, the three listed bytes
// fold to A or O, and every other byte, spaces included, becomes an underscore: "Radiator 22-K"
// gives "RADIATOR_22_K".
char layerByte(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<char>(c);
  if (c == 0xC4 || c == 0xC5) return 'A';  // Ä, Å in code page 1252
  if (c == 0xD6) return 'O';               // Ö
  return '_';
}

// The normalised viewpoint is the view direction. Within the threshold of +z, up stays +y; near -z
// it is -y; otherwise gm_vector_default_normal chooses it. Example: viewpoint (0, 0, -5)
// normalises to z = -1, which is below -0.95, so up is (0, -1, 0).
void viewDirections(const pemlox_datatype *model, double *view, double *up) {
  gm_vector v = {model->viewpoint[0], model->viewpoint[1], model->viewpoint[2]};
  gm_vector_normalize(&v);
  gm_vector u = {0, 1, 0};
  if (v.z < -kUpThreshold) {
    u.y = -1;
  } else if (v.z <= kUpThreshold) {
    gm_vector_default_normal(&v, &u);
  }
  view[0] = v.x, view[1] = v.y, view[2] = v.z;
  up[0] = u.x, up[1] = u.y, up[2] = u.z;
}

}  // namespace

// Any resolution not listed, 32 included, falls to 0x08, so 100 and 0 also give 0x08.
int qm_dxf_segment_flags(short resolution) {
  switch (resolution) {
    case 16:
      return 0;
    case 24:
      return 0x04;
    case 48:
      return 0x10;
    case 64:
      return 0x20;
    default:
      return 0x08;
  }
}

// A non-empty given layer is copied as it is, up to kLayerBytes bytes, and terminated. Otherwise
// up to 31 wide characters of the model name are converted to the ANSI code page, "PEMLOX" is used
// when the result is empty, and each byte is mapped through layerByte.
void qm_dxf_layer_name(const pemlox_datatype *model, const char *layer, char *out) {
  if (layer && *layer) {
    std::strncpy(out, layer, kLayerBytes);
    out[kLayerBytes] = 0;
    return;
  }
  char name[kLayerBytes + 1] = {};
  // The zeroed buffer and the kLayerBytes limit keep the last byte zero, so name stays terminated.
  WideCharToMultiByte(CP_ACP, 0, model->name, static_cast<int>(wcsnlen(model->name, 31)), name,
                      kLayerBytes, nullptr, nullptr);
  if (!*name) std::strcpy(name, "PEMLOX");
  size_t i = 0;
  for (; name[i]; ++i) out[i] = layerByte(static_cast<unsigned char>(name[i]));
  out[i] = 0;
}

int qm_dxf_write_document(CGmDxf &dxf, pemlox_datatype *model, const char *layer,
                          const gm_model *dxfModel, short flags) {
  dxf.createTextStyle("Arial", "Arial.ttf", 1, 1);
  dxf.setDefaultTextStyle("Arial");
  dxf.setDimTextStyle("Arial", 0.7);
  dxf.setDimTextHeight(model->dimtext_height);
  dxf.setDimTextArrowLength(model->dimarrow_length);
  double view[3], up[3];
  viewDirections(model, view, up);
  dxf.setViewDirections(view, up);

  // Only the four plan limits are used, as min and max x and y; z is 0 at both corners.
  const double extMin[3] = {model->plan_limits[0], model->plan_limits[1], 0};
  const double extMax[3] = {model->plan_limits[2], model->plan_limits[3], 0};
  dxf.headerSection(extMin, extMax, kLineTypeScale);
  dxf.beginTablesSection();
  dxf.beginLayerTable();
  // Layer "0" is needed because writeGmModel puts the block's entities on "0", while the insert
  // goes on the model layer.
  dxf.addLayerTableRec("0", "CONTINUOUS", 7, 0);
  dxf.addLayerTableRec(layer, "CONTINUOUS", 7, 1);
  dxf.endLayerTable();
  dxf.endTablesSection();

  dxf.beginBlocksSection(1);
  char blockName[kBlockNameSize];
  dxf.createBlockName("PEMLOX_", blockName, kBlockNameSize);
  const long block = dxf.registerBlock(blockName);
  dxf.endBlockRegistration();
  double base[3] = {0, 0, 0};
  dxf.beginBlockDefinition(block, base, layer);
  // Bit 0x02 selects colour 256, the DXF BYLAYER value, so the faces carry no colour group;
  // otherwise mode 3 is used, under which the test's red box gets index 1. Bit 0x01 is passed on
  // to writeGmModel.
  const short colourMode = (flags & 0x02) ? 256 : 3;
  dxf.writeGmModel(block, "0", 0, 0, colourMode, static_cast<short>(flags & 0x01), dxfModel);
  dxf.endBlockDefinition(block);
  dxf.endBlocksSection();

  dxf.beginEntitiesSection();
  const double at[3] = {0, 0, 0}, extrusion[3] = {0, 0, 1};
  // The one insert places the block at the origin, with extrusion +z, on the model layer.
  dxf.insert(0, layer, block, at, extrusion, 0, 256);
  // Only a failed document (a write error) fails here; it is then discarded.
  return dxf.endEntitiesSection(true) == 0 ? 0 : -1;
}

// An invalid model or an empty path answers -1 with no message. Otherwise the steps are: build the
// flat picture, convert it with the resolution's segment bits, release the picture, then open the
// file and write the document. Only a failed build or a failed file creation warns.
int qm_export_dxf_file(HWND owner, const wchar_t *path, const char *layer, pemlox_datatype *model,
                       short resolution, short flags) {
  if (!qm_model_valid(model) || !path || !*path) return -1;
  gm_model picture = {};
  if (buildFlatPicture(model, &picture) != 0) {
    gm_model_release(&picture);
    warn(owner, "Model calculation error - dxf cancelled");
    return -1;
  }
  gm_model dxfModel = {};
  // Example: resolution 24 with flags 1 gives 0x1000 | 0x04 | 0x200 = 0x1204.
  int builder = 0x1000 | qm_dxf_segment_flags(resolution);
  if (flags & 0x01) builder |= 0x200;
  gm_model_create_dxfmodel(&picture, &dxfModel, builder);
  gm_model_release(&picture);

  int result = -1;
  {
    // The inner scope ends the writer's life before dxfModel is released.
    CGmDxf dxf;
    if (dxf.createFile(path) != 0) {
      warn(owner, "Cannot create file");
    } else {
      char layerName[kLayerBytes + 1];
      qm_dxf_layer_name(model, layer, layerName);
      result = qm_dxf_write_document(dxf, model, layerName, &dxfModel, flags);
    }
  }
  gm_model_release(&dxfModel);
  return result;
}

int qm_export_dxf_file_a(HWND owner, const char *path, const char *layer, pemlox_datatype *model,
                         short resolution, short flags) {
  wchar_t wide[kWidePathMax + 1] = {};
  // A null path leaves wide empty, and the file function then answers -1.
  if (path) MultiByteToWideChar(CP_ACP, 0, path, -1, wide, kWidePathMax);
  return qm_export_dxf_file(owner, wide, layer, model, resolution, flags);
}

// The handle-first forms; the file functions test the handle.
int qm_export_dxf(HWND parent, pemlox_datatype *h, const char *path, const char *layer,
                  short resolution, short flags) {
  // This form only passes its arguments on in a different order.
  return qm_export_dxf_file_a(parent, path, layer, h, resolution, flags);
}

int qm_export_dxfw(HWND parent, pemlox_datatype *h, const wchar_t *path, const char *layer,
                   short resolution, short flags) {
  return qm_export_dxf_file(parent, path, layer, h, resolution, flags);
}
