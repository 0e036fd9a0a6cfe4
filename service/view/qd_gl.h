// The OpenGL side of a view (face pictures, picture mode 1): the entry points
// bound at run time from OPENGL32.DLL, the rendering context and one frame
// (qd_gl_context.cpp, qd_gl_frame.cpp), the faces, lines and materials of one
// picture (qd_gl_faces.cpp, qd_gl_lines.cpp) and the textures
// (qd_gl_textures.cpp).
//
// The context is current only inside one engine call: every function that
// draws expects it current and leaves it so; qd_gl_create_context and the
// callers of a frame make nothing current again.
#pragma once

#include "qd_handle.h"
#include "win32.h"

#include <GL/gl.h>

// The OpenGL 1.x entry points the engine calls, looked up by name.
struct QdGl {
  decltype(&::glBegin) Begin;
  decltype(&::glEnd) End;
  decltype(&::glVertex3dv) Vertex3dv;
  decltype(&::glNormal3dv) Normal3dv;
  decltype(&::glTexCoord2d) TexCoord2d;
  decltype(&::glColor3d) Color3d;
  decltype(&::glMaterialf) Materialf;
  decltype(&::glMaterialfv) Materialfv;
  decltype(&::glGetMaterialfv) GetMaterialfv;
  decltype(&::glLightf) Lightf;
  decltype(&::glLightfv) Lightfv;
  decltype(&::glLightModeli) LightModeli;
  decltype(&::glLightModelfv) LightModelfv;
  decltype(&::glLineWidth) LineWidth;
  decltype(&::glClear) Clear;
  decltype(&::glClearColor) ClearColor;
  decltype(&::glClearDepth) ClearDepth;
  decltype(&::glShadeModel) ShadeModel;
  decltype(&::glEnable) Enable;
  decltype(&::glDisable) Disable;
  decltype(&::glHint) Hint;
  decltype(&::glBlendFunc) BlendFunc;
  decltype(&::glDepthMask) DepthMask;
  decltype(&::glPolygonMode) PolygonMode;
  decltype(&::glPixelStorei) PixelStorei;
  decltype(&::glTexParameteri) TexParameteri;
  decltype(&::glTexImage2D) TexImage2D;
  decltype(&::glTexEnvf) TexEnvf;
  decltype(&::glMatrixMode) MatrixMode;
  decltype(&::glLoadIdentity) LoadIdentity;
  decltype(&::glPushMatrix) PushMatrix;
  decltype(&::glPopMatrix) PopMatrix;
  decltype(&::glMultMatrixd) MultMatrixd;
  decltype(&::glTranslated) Translated;
  decltype(&::glScaled) Scaled;
  decltype(&::glOrtho) Ortho;
  decltype(&::glFrustum) Frustum;
  decltype(&::glViewport) Viewport;
  decltype(&::glFinish) Finish;
  decltype(&::glSelectBuffer) SelectBuffer;
  decltype(&::glRenderMode) RenderMode;
  decltype(&::glInitNames) InitNames;
  decltype(&::glPushName) PushName;
  decltype(&::glLoadName) LoadName;
  decltype(&::wglCreateContext) CreateContext;
  decltype(&::wglDeleteContext) DeleteContext;
  decltype(&::wglMakeCurrent) MakeCurrent;
  decltype(&::wglGetCurrentDC) GetCurrentDC;
};

// The bound entry points: OPENGL32.DLL loaded (or found loaded) on the first
// call and every name looked up; null when the library or a name is missing.
const QdGl *qd_gl();

// A pick frame's request and answer: the point in view coordinates, whether
// the transparent pass is left out and whether objects with object flag 0x40
// take part; the nearest hit's object id (0 none).
typedef struct qd_gl_pick_request {
  double x, y;
  short skip_transparent;
  short include_unpickable;
  int picked_id;
} qd_gl_pick_request;

// The current material in the handle (default_material): shininess, then
// ambient, diffuse, specular and emission, four floats each.
enum { QD_MAT_SHININESS = 0, QD_MAT_AMBIENT = 1, QD_MAT_DIFFUSE = 5, QD_MAT_SPECULAR = 9,
       QD_MAT_EMISSION = 13 };

// ---- Context and frame (qd_gl_context.cpp, qd_gl_frame.cpp).
// 0, or -1 (warned: "ChoosePixelFormat failed", "Non compatible device
// (requires palette)", "SetPixelFormat failed").
int qd_gl_set_pixel_format(qd_handle_type *handle, HDC dc);
// 0; -1 without a device context or a pixel format, -3 without OpenGL, -5
// when no context could be made. The new context is not current.
int qd_gl_create_context(qd_handle_type *handle, HDC dc);
// 0 when the view's context is current on the device context.
int qd_gl_make_current(qd_handle_type *handle, HDC dc);
// Makes the context current, sets the viewport and the clear colour: 0, or
// -1 without device context or context.
int qd_gl_begin_frame(qd_handle_type *handle, HDC dc);
// Makes no context current on this thread.
void qd_gl_release_current();
void qd_gl_delete_context(qd_handle_type *handle);
void qd_gl_default_material(qd_handle_type *handle);
// One frame into the current context: 0 after a picture (buffers swapped);
// with a pick request 1 when something was hit (its id in the request), else
// 0. flip exchanges the top and the bottom of the frame.
int qd_gl_render_frame(qd_handle_type *handle, qd_gl_pick_request *pick, int flip);
void qd_gl_draw_objects(qd_handle_type *handle, qd_gl_pick_request *pick);
void qd_gl_setup_lights(qd_handle_type *handle, const gm_point *centre, double left, double right,
                        double bottom, double top);
void qd_gl_setup_light(qd_handle_type *handle, int index, const gm_point *eye);

// ---- One picture (qd_gl_faces.cpp, qd_gl_lines.cpp).
// pass 0 opaque, 1 transparent; has_lines and has_transparent tell whether
// the picture holds line nodes and transparent faces.
void qd_gl_draw_faces(qd_handle_type *handle, const gm_model *picture, int pass, int *has_lines,
                      int *has_transparent, int highlight);
void qd_gl_draw_lines(qd_handle_type *handle, const gm_model *picture, int highlight);
void qd_gl_pen_material(qd_handle_type *handle, int pen, int highlight);
void qd_gl_colour_material(qd_handle_type *handle, const gm_node *colour, float alpha,
                           int highlight);
void qd_gl_material_node(qd_handle_type *handle, const gm_node *material);
// Sets the material's colours on both faces and keeps it as the current one.
void qd_gl_apply_material(qd_handle_type *handle, const float material[17]);

// ---- Textures (qd_gl_textures.cpp).
// Enables and uploads the texture of that id (the entry copied out), or
// disables texturing and answers an entry with id 0.
void qd_gl_bind_texture(qd_handle_type *handle, int id, const gm_node *colour, float alpha,
                        qd_texture_record *out, int highlight);
void qd_gl_texture_factors(const qd_texture_record *texture, double u_extent, double v_extent,
                           double *u_factor, double *v_factor);
