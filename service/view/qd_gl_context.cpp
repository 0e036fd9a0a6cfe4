// The OpenGL rendering context of a view: the entry points bound from
// OPENGL32.DLL, the pixel format of the device, creating, making current and
// deleting the context, and the default material.
#include <cstring>

#include "qd_gl.h"

namespace {

// Loaded only when no module of this name is already in the process, and never unloaded.
const wchar_t kOpenGlLibrary[] = L"OPENGL32.DLL";
// Both requested from ChoosePixelFormat and required by bestFormat, whatever the device offers.
const BYTE kDepthBits = 32;
// A window view gets a double-buffered format that draws to the window.
const DWORD kWindowFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
// A windowless view draws into a bitmap that GDI can also paint, so the format must support both.
const DWORD kBitmapFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;

// tried makes the lookup happen once, even when it fails. After a failure complete stays false,
// and qd_gl answers null on every later call.
struct Binding {
  bool tried = false;
  bool complete = false;
  QdGl api = {};
};

// One binding shared by every view in the process. The first qd_gl call fills it.
Binding g_binding;

// Casting through void* turns the generic proc address into the slot's own pointer type. A missing
// name leaves the slot null and answers false.
template <typename F>
bool bind(HMODULE library, const char *name, F *slot) {
  *slot = reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(library, name)));
  return *slot != nullptr;
}

// &= rather than && keeps looking up every name after a miss. The result is false when any one is
// missing.
bool bindAll(HMODULE m, QdGl *g) {
  bool ok = true;
  ok &= bind(m, "glBegin", &g->Begin);
  ok &= bind(m, "glEnd", &g->End);
  ok &= bind(m, "glVertex3dv", &g->Vertex3dv);
  ok &= bind(m, "glNormal3dv", &g->Normal3dv);
  ok &= bind(m, "glTexCoord2d", &g->TexCoord2d);
  ok &= bind(m, "glColor3d", &g->Color3d);
  ok &= bind(m, "glMaterialf", &g->Materialf);
  ok &= bind(m, "glMaterialfv", &g->Materialfv);
  ok &= bind(m, "glGetMaterialfv", &g->GetMaterialfv);
  ok &= bind(m, "glLightf", &g->Lightf);
  ok &= bind(m, "glLightfv", &g->Lightfv);
  ok &= bind(m, "glLightModeli", &g->LightModeli);
  ok &= bind(m, "glLightModelfv", &g->LightModelfv);
  ok &= bind(m, "glLineWidth", &g->LineWidth);
  ok &= bind(m, "glClear", &g->Clear);
  ok &= bind(m, "glClearColor", &g->ClearColor);
  ok &= bind(m, "glClearDepth", &g->ClearDepth);
  ok &= bind(m, "glShadeModel", &g->ShadeModel);
  ok &= bind(m, "glEnable", &g->Enable);
  ok &= bind(m, "glDisable", &g->Disable);
  ok &= bind(m, "glHint", &g->Hint);
  ok &= bind(m, "glBlendFunc", &g->BlendFunc);
  ok &= bind(m, "glDepthMask", &g->DepthMask);
  ok &= bind(m, "glPolygonMode", &g->PolygonMode);
  ok &= bind(m, "glPixelStorei", &g->PixelStorei);
  ok &= bind(m, "glTexParameteri", &g->TexParameteri);
  ok &= bind(m, "glTexImage2D", &g->TexImage2D);
  ok &= bind(m, "glTexEnvf", &g->TexEnvf);
  ok &= bind(m, "glMatrixMode", &g->MatrixMode);
  ok &= bind(m, "glLoadIdentity", &g->LoadIdentity);
  ok &= bind(m, "glPushMatrix", &g->PushMatrix);
  ok &= bind(m, "glPopMatrix", &g->PopMatrix);
  ok &= bind(m, "glMultMatrixd", &g->MultMatrixd);
  ok &= bind(m, "glTranslated", &g->Translated);
  ok &= bind(m, "glScaled", &g->Scaled);
  ok &= bind(m, "glOrtho", &g->Ortho);
  ok &= bind(m, "glFrustum", &g->Frustum);
  ok &= bind(m, "glViewport", &g->Viewport);
  ok &= bind(m, "glFinish", &g->Finish);
  ok &= bind(m, "glSelectBuffer", &g->SelectBuffer);
  ok &= bind(m, "glRenderMode", &g->RenderMode);
  ok &= bind(m, "glInitNames", &g->InitNames);
  ok &= bind(m, "glPushName", &g->PushName);
  ok &= bind(m, "glLoadName", &g->LoadName);
  ok &= bind(m, "wglCreateContext", &g->CreateContext);
  ok &= bind(m, "wglDeleteContext", &g->DeleteContext);
  ok &= bind(m, "wglMakeCurrent", &g->MakeCurrent);
  ok &= bind(m, "wglGetCurrentDC", &g->GetCurrentDC);
  return ok;
}

// A window view takes its current client size on every call, so a resized window needs no stored
// size. A windowless view uses its stored viewport size.
void setViewport(const QdGl *gl, const qd_handle_type *h) {
  if (h->window) {
    RECT r = {};
    GetClientRect(h->window, &r);
    gl->Viewport(0, 0, r.right - r.left, r.bottom - r.top);
  } else {
    gl->Viewport(0, 0, h->viewport_width, h->viewport_height);
  }
}

// The background bytes scale to the 0 to 1 range, so 255 becomes 1.0 and 128 about 0.5; alpha is
// always opaque.
void setClearColour(const QdGl *gl, const qd_handle_type *h) {
  gl->ClearColor(h->face_background[0] / 255.0f, h->face_background[1] / 255.0f,
                 h->face_background[2] / 255.0f, 1.0f);
}

// The last format that offers every requested flag, RGBA, at least the
// colour bits and 32 depth bits; the given choice when none does.
int bestFormat(HDC dc, const PIXELFORMATDESCRIPTOR &wanted, int choice) {
  PIXELFORMATDESCRIPTOR pfd = {};
  // DescribePixelFormat answers the number of formats, and formats are numbered from 1 to that
  // count.
  const int count = DescribePixelFormat(dc, 1, sizeof pfd, &pfd);
  for (int i = 1; i <= count; ++i) {
    if (!DescribePixelFormat(dc, i, sizeof pfd, &pfd)) continue;
    // Later matches overwrite earlier ones, so the highest-numbered suitable format wins.
    if ((pfd.dwFlags & wanted.dwFlags) == wanted.dwFlags && pfd.iPixelType == PFD_TYPE_RGBA &&
        pfd.cColorBits >= wanted.cColorBits && pfd.cDepthBits >= kDepthBits) {
      choice = i;
    }
  }
  return choice;
}

}  // namespace

const QdGl *qd_gl() {
  if (!g_binding.tried) {
    g_binding.tried = true;
    // A library already in the process is reused before any new load.
    HMODULE library = GetModuleHandleW(kOpenGlLibrary);
    if (!library) library = LoadLibraryW(kOpenGlLibrary);
    g_binding.complete = library && bindAll(library, &g_binding.api);
  }
  return g_binding.complete ? &g_binding.api : nullptr;
}

int qd_gl_set_pixel_format(qd_handle_type *h, HDC dc) {
  PIXELFORMATDESCRIPTOR wanted = {};
  wanted.nSize = sizeof wanted;
  wanted.nVersion = 1;
  wanted.dwFlags = h->window ? kWindowFlags : kBitmapFlags;
  wanted.iPixelType = PFD_TYPE_RGBA;
  // The colour depth asked for is the device's own bits per pixel.
  wanted.cColorBits = static_cast<BYTE>(GetDeviceCaps(dc, BITSPIXEL));
  wanted.cDepthBits = kDepthBits;
  wanted.iLayerType = PFD_MAIN_PLANE;
  int format = ChoosePixelFormat(dc, &wanted);
  // With the QD_FNC_PIXEL_FORMAT switch on, the view's own search may replace ChoosePixelFormat's
  // answer. It falls back to that answer when no format matches.
  if (qd_fnc_on(h, QD_FNC_PIXEL_FORMAT)) format = bestFormat(dc, wanted, format);
  if (format == 0) {
    qd_warning("ChoosePixelFormat failed");
    return -1;
  }
  PIXELFORMATDESCRIPTOR chosen = {};
  // The chosen format's actual descriptor, not the request, is checked for palette needs and
  // passed to SetPixelFormat.
  DescribePixelFormat(dc, format, sizeof chosen, &chosen);
  if (chosen.dwFlags & PFD_NEED_PALETTE) {
    qd_warning("Non compatible device (requires palette)");
    return -1;
  }
  if (!SetPixelFormat(dc, format, &chosen)) {
    qd_warning("SetPixelFormat failed");
    return -1;
  }
  return 0;
}

// The pixel format must be set before the context is made. The context is made current only to set
// its lasting state, then released again. A failed make-current deletes it, so the handle is never
// left holding a context that could not be used. A failed pixel format also answers -1.
int qd_gl_create_context(qd_handle_type *h, HDC dc) {
  if (!dc) return -1;
  const QdGl *gl = qd_gl();
  if (!gl) return -3;
  if (qd_gl_set_pixel_format(h, dc) != 0) return -1;
  HGLRC context = gl->CreateContext(dc);
  if (!context) return -5;
  h->gl_context = context;
  if (!gl->MakeCurrent(dc, context)) {
    qd_gl_delete_context(h);
    return -5;
  }
  // State set once per context: smooth shading, two-sided local-viewer lighting, normals rescaled
  // to unit length, and depth testing.
  setClearColour(gl, h);
  gl->Color3d(0.0, 0.0, 0.0);
  gl->ShadeModel(GL_SMOOTH);
  gl->ClearDepth(1.0);
  qd_gl_default_material(h);
  gl->Enable(GL_LIGHTING);
  gl->LightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  gl->LightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
  gl->Enable(GL_NORMALIZE);
  gl->Enable(GL_DEPTH_TEST);
  gl->Disable(GL_SCISSOR_TEST);
  // Row alignment 1 lets texture rows of any width upload without padding. Repeat wrap and nearest
  // filtering apply to every texture bound later.
  gl->PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  setViewport(gl, h);
  qd_gl_release_current();
  return 0;
}

int qd_gl_make_current(qd_handle_type *h, HDC dc) {
  const QdGl *gl = qd_gl();
  if (!gl || !dc || !h->gl_context) return -1;
  return gl->MakeCurrent(dc, h->gl_context) ? 0 : -1;
}

// The viewport and clear colour are set again on every frame, so a resized window or a changed
// background takes effect without a new context.
int qd_gl_begin_frame(qd_handle_type *h, HDC dc) {
  if (!dc || !h->gl_context) return -1;
  if (qd_gl_make_current(h, dc) != 0) return -1;
  // Not null here, since qd_gl_make_current succeeded only with the binding present.
  const QdGl *gl = qd_gl();
  setViewport(gl, h);
  setClearColour(gl, h);
  return 0;
}

void qd_gl_release_current() {
  const QdGl *gl = qd_gl();
  if (gl) gl->MakeCurrent(nullptr, nullptr);
}

// The handle's field is nulled even without a binding, so later frames see no context.
void qd_gl_delete_context(qd_handle_type *h) {
  const QdGl *gl = qd_gl();
  if (h->gl_context && gl) gl->DeleteContext(h->gl_context);
  h->gl_context = nullptr;
}

// A grey material with white highlights and no emission. Colour nodes later build on whatever the
// handle holds.
void qd_gl_default_material(qd_handle_type *h) {
  const float material[17] = {10.0f,                   // shininess
                              0.5f, 0.5f, 0.5f, 1.0f,  // ambient
                              0.5f, 0.5f, 0.5f, 1.0f,  // diffuse
                              1.0f, 1.0f, 1.0f, 1.0f,  // specular
                              0.0f, 0.0f, 0.0f, 1.0f};  // emission
  qd_gl_apply_material(h, material);
}

// Stored in the handle first, so colour and material nodes start from the last applied material.
// Expects a current context and a bound library, as neither is checked. Each colour takes four
// floats from its slot, so the alpha values go to OpenGL as well.
void qd_gl_apply_material(qd_handle_type *h, const float material[17]) {
  std::memcpy(h->default_material, material, sizeof h->default_material);
  const QdGl *gl = qd_gl();
  gl->Materialf(GL_FRONT_AND_BACK, GL_SHININESS, material[QD_MAT_SHININESS]);
  gl->Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &material[QD_MAT_AMBIENT]);
  gl->Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &material[QD_MAT_DIFFUSE]);
  gl->Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &material[QD_MAT_SPECULAR]);
  gl->Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, &material[QD_MAT_EMISSION]);
}
