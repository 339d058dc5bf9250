// QXGL.cpp: the engine's OpenGL state layer: default state, extension entry
// points, coded state switches, fixed state groups, the frame bracket,
// immediate-mode drawing, picking and small utilities.
#include "QXGL.h"

#include "PlatformMessage.h"   // qxp_MessageBox for qxu_ERRORMSG
#include "QXMath.h"            // datan2, dsin, dcos for billboards

#include <GL/glu.h>

// ---- globals -------------------------------------------------------------

// Colour qxu_LoopStart clears to (set when the library loads).
static float s_clearColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
// Colour qx_FogEnable hands to GL.
static float s_fogColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// These pointers are null until qx_Game_init fetches them, and stay null where the driver lacks
// the extension. The wrappers further down test them and use the core GL call instead, so a direct
// caller has to make the same test.
PFNGLMULTITEXCOORD2FARBPROC qx_glMultiTexCoord2fARB = nullptr;
PFNGLACTIVETEXTUREARBPROC qx_glActiveTextureARB = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC qx_glClientActiveTextureARB = nullptr;
PFNGLPOINTPARAMETERFEXTPROC qx_glPointParameterfEXT = nullptr;
PFNGLPOINTPARAMETERFVEXTPROC qx_glPointParameterfvEXT = nullptr;
PFNGLARRAYELEMENTEXTPROC qx_glArrayElementEXT = nullptr;
PFNGLCOLORPOINTEREXTPROC qx_glColorPointerEXT = nullptr;
PFNGLDRAWARRAYSEXTPROC qx_glDrawArraysEXT = nullptr;
PFNGLEDGEFLAGPOINTEREXTPROC qx_glEdgeFlagPointerEXT = nullptr;
PFNGLGETPOINTERVEXTPROC qx_glGetPointervEXT = nullptr;
PFNGLINDEXPOINTEREXTPROC qx_glIndexPointerEXT = nullptr;
PFNGLNORMALPOINTEREXTPROC qx_glNormalPointerEXT = nullptr;
PFNGLTEXCOORDPOINTEREXTPROC qx_glTexCoordPointerEXT = nullptr;
PFNGLVERTEXPOINTEREXTPROC qx_glVertexPointerEXT = nullptr;

// Selection buffer and the picking counters.
static GLuint s_pickBuffer[QX_PICK_BUFFER_SIZE];
// Holds what glRenderMode returned when the last pick ended; GL gives -1 there when the hit
// records did not fit s_pickBuffer.
static int s_pickHits = 0;
// The last pick id handed out. It is raised before it is returned, so the first id after a reset
// is 1.
static int s_pickId = 0;

// Running total of qxu_Mem_Add / qxu_Mem_Del.
static unsigned s_memCount = 0;

// Batched drawing on (qx_SetBatchedDrawing).
static int s_batchedDrawing = 1;

// Opaque drawing nearest first (qx_SetNearestFirst).
static int s_nearestFirst = 1;

// Spare matrices of qxh_Matrix_init.
static CQXMatrix* s_spareMatrix[3] = {nullptr, nullptr, nullptr};

// ---- extension entry points ----------------------------------------------

void* qxh_GetExtensionProc(const char* extension, const char* name)
{
    // The extension is asked for first because a GL address lookup may answer a non-null pointer
    // even for a function the context does not support. Null therefore tells the caller to take
    // another path.
    if (!qxp_GLHasExtension(extension)) return nullptr;
    return qxp_GLGetProcAddress(name);
}

// Fetches the 14 entry points in their fixed order.
static void FetchExtensions()
{
    // Each extension name gates its own group, so a driver with multitexture alone fills the first
    // three pointers and leaves the others null. The GL context must be current when this runs.
    const char* mt = "GL_ARB_multitexture";
    const char* pp = "GL_EXT_point_parameters";
    const char* va = "GL_EXT_vertex_array";
    qx_glMultiTexCoord2fARB =
        reinterpret_cast<PFNGLMULTITEXCOORD2FARBPROC>(qxh_GetExtensionProc(mt, "glMultiTexCoord2fARB"));
    qx_glActiveTextureARB =
        reinterpret_cast<PFNGLACTIVETEXTUREARBPROC>(qxh_GetExtensionProc(mt, "glActiveTextureARB"));
    qx_glClientActiveTextureARB = reinterpret_cast<PFNGLCLIENTACTIVETEXTUREARBPROC>(
        qxh_GetExtensionProc(mt, "glClientActiveTextureARB"));
    qx_glPointParameterfEXT =
        reinterpret_cast<PFNGLPOINTPARAMETERFEXTPROC>(qxh_GetExtensionProc(pp, "glPointParameterfEXT"));
    qx_glPointParameterfvEXT =
        reinterpret_cast<PFNGLPOINTPARAMETERFVEXTPROC>(qxh_GetExtensionProc(pp, "glPointParameterfvEXT"));
    qx_glArrayElementEXT =
        reinterpret_cast<PFNGLARRAYELEMENTEXTPROC>(qxh_GetExtensionProc(va, "glArrayElementEXT"));
    qx_glColorPointerEXT =
        reinterpret_cast<PFNGLCOLORPOINTEREXTPROC>(qxh_GetExtensionProc(va, "glColorPointerEXT"));
    qx_glDrawArraysEXT = reinterpret_cast<PFNGLDRAWARRAYSEXTPROC>(qxh_GetExtensionProc(va, "glDrawArraysEXT"));
    qx_glEdgeFlagPointerEXT =
        reinterpret_cast<PFNGLEDGEFLAGPOINTEREXTPROC>(qxh_GetExtensionProc(va, "glEdgeFlagPointerEXT"));
    qx_glGetPointervEXT = reinterpret_cast<PFNGLGETPOINTERVEXTPROC>(qxh_GetExtensionProc(va, "glGetPointervEXT"));
    qx_glIndexPointerEXT =
        reinterpret_cast<PFNGLINDEXPOINTEREXTPROC>(qxh_GetExtensionProc(va, "glIndexPointerEXT"));
    qx_glNormalPointerEXT =
        reinterpret_cast<PFNGLNORMALPOINTEREXTPROC>(qxh_GetExtensionProc(va, "glNormalPointerEXT"));
    qx_glTexCoordPointerEXT =
        reinterpret_cast<PFNGLTEXCOORDPOINTEREXTPROC>(qxh_GetExtensionProc(va, "glTexCoordPointerEXT"));
    qx_glVertexPointerEXT =
        reinterpret_cast<PFNGLVERTEXPOINTEREXTPROC>(qxh_GetExtensionProc(va, "glVertexPointerEXT"));
}

// ---- start-up and shutdown -----------------------------------------------

void qx_Game_init()
{
    const GLfloat specular[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    const GLfloat ambient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
    const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat position[4] = {1000.0f, 1000.0f, 1000.0f, 0.0f};   // directional
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    // GL transforms a light position by the modelview matrix in force at this call, so the
    // direction is fixed by whatever matrix is loaded now and does not follow later changes.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    // With "less or equal", geometry drawn again at exactly the same depth still passes, which a
    // second pass over the same surface depends on.
    glDepthFunc(GL_LEQUAL);
    glDepthRange(0.0, 1.0);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // Without this, glColor calls would have no effect while lighting is on; with it, they set the
    // ambient and diffuse material.
    glEnable(GL_COLOR_MATERIAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    // Drops nearly transparent fragments before they reach the depth buffer. With 8-bit alpha,
    // 2/255 (0.0078) is dropped and 3/255 (0.0118) is kept.
    glAlphaFunc(GL_GREATER, 0.01f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    // Texture rows are taken as tightly packed. Under GL's default alignment of 4, an RGB row 3
    // pixels wide (9 bytes) would be read as 12 and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    FetchExtensions();
}

void qx_Game_close()
{
}

void qxh_Matrix_init()
{
    // Fills only the empty slots, so a second call without a close between neither leaks nor
    // replaces a matrix.
    for (CQXMatrix*& m : s_spareMatrix)
        if (!m) m = new CQXMatrix;
}

void qxh_Matrix_close()
{
    // Each slot goes back to null after its delete, so closing twice does no harm and
    // qxh_Matrix_init can fill the slots again.
    for (CQXMatrix*& m : s_spareMatrix) {
        delete m;
        m = nullptr;
    }
}

// ---- code tables ---------------------------------------------------------

void qx_MatrixMode(int code)
{
    // A code outside 0 to 2 leaves the current matrix mode as it was.
    switch (code) {
    case 0: glMatrixMode(GL_MODELVIEW); break;
    case 1: glMatrixMode(GL_PROJECTION); break;
    case 2: glMatrixMode(GL_TEXTURE); break;
    default: break;
    }
}

// Writes 16 floats in column-major order, so m must have room for them. For an unknown code m is
// not written, and the caller keeps whatever it held.
void qx_GetMatrix(int code, float* m)
{
    switch (code) {
    case 0: glGetFloatv(GL_MODELVIEW_MATRIX, m); break;
    case 1: glGetFloatv(GL_PROJECTION_MATRIX, m); break;
    case 2: glGetFloatv(GL_TEXTURE_MATRIX, m); break;
    default: break;
    }
}

// The texture target of a code; 0 for a code outside the table.
static GLenum TextureTarget(int code)
{
    // Zero can stand for "no target" because both GL constants are nonzero; the three callers
    // below test the result and make no GL call for an unknown code.
    if (code == 0) return GL_TEXTURE_1D;
    if (code == 1) return GL_TEXTURE_2D;
    return 0;
}

void qx_TextureEnable(int code)
{
    if (GLenum t = TextureTarget(code)) glEnable(t);
}

void qx_TextureDisable(int code)
{
    if (GLenum t = TextureTarget(code)) glDisable(t);
}

void qx_BindTexture(int code, unsigned id)
{
    if (GLenum t = TextureTarget(code)) glBindTexture(t, id);
}

void qx_CullFaceEnable(int code)
{
    glEnable(GL_CULL_FACE);
    // Codes 0 and 1 both cull back faces. Code 2 culls front and back, so no polygons appear while
    // lines and points still do. For another code culling is switched on with the face chosen
    // earlier.
    if (code == 0 || code == 1) glCullFace(GL_BACK);
    else if (code == 2) glCullFace(GL_FRONT_AND_BACK);
}

void qx_DepthEnable(int code)
{
    // The code is the index into this table, so the order of the entries is part of the interface:
    // code 3 gives GL_LEQUAL, the function qx_Game_init sets.
    static const GLenum funcs[8] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                    GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    glEnable(GL_DEPTH_TEST);
    // An index outside the table keeps the earlier depth function, but the depth test has been
    // switched on all the same.
    if (code >= 0 && code < 8) glDepthFunc(funcs[code]);
}

void qx_LineStippleEnable(int factor, int code)
{
    // GL reads the 16 bits from the lowest up, each lasting factor pixels. At factor 1, 0x0101
    // lights one pixel in eight, 0x00FF gives eight on and eight off, and 0x1C47 gives 3 on, 3
    // off, 1 on, 3 off, 3 on, 3 off: a dash-dot line. Codes other than 1 and 2 get the dots.
    GLushort pattern = 0x0101;
    if (code == 1) pattern = 0x00FF;
    else if (code == 2) pattern = 0x1C47;
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(factor, pattern);
}

// ---- fixed groups --------------------------------------------------------

void qx_AlphaEnable()
{
    glEnable(GL_ALPHA_TEST);
    // A slightly higher cut than the one set at start-up: in 8-bit alpha, 4/255 (0.0157) is now
    // dropped and 5/255 (0.0196) is the first kept. The new limit stays in force after
    // qx_AlphaDisable.
    glAlphaFunc(GL_GREATER, 0.016f);
}

void qx_AlphaDisable()
{
    glDisable(GL_ALPHA_TEST);
}

void qx_BlendEnable(GLenum src, GLenum dst)
{
    glEnable(GL_BLEND);
    // The factors outlast qx_BlendDisable, so code that needs the usual source-alpha blend after a
    // special one has to set it again.
    glBlendFunc(src, dst);
}

void qx_BlendDisable()
{
    glDisable(GL_BLEND);
}

void qx_FogSetColor4fv(float* c)
{
    // Only stores the colour; GL sees it at the next qx_FogEnable, so a change made while fog is
    // on does not show until then.
    for (int i = 0; i < 4; ++i) s_fogColor[i] = c[i];
}

void qx_FogEnable(float density, int mode)
{
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, mode);
    glFogfv(GL_FOG_COLOR, s_fogColor);
    glFogf(GL_FOG_DENSITY, density);
    glHint(GL_FOG_HINT, GL_FASTEST);
    // Start and end count only in GL_LINEAR mode, and density only in the exponential modes.
    // Setting all of them lets the caller pick any mode, but linear fog always runs from 1 to 5
    // units.
    glFogf(GL_FOG_START, 1.0f);
    glFogf(GL_FOG_END, 5.0f);
}

void qx_FogDisable()
{
    glDisable(GL_FOG);
}

void qx_LightingEnable()
{
    glEnable(GL_LIGHTING);
}

void qx_LightingDisable()
{
    glDisable(GL_LIGHTING);
}

void qx_Lightingfv(float* position)
{
    const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat ambient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
    const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    // Takes four floats, the last being w: 0 makes the light directional, 1 places it at a point.
    // The current modelview matrix is applied here, so the view has to be loaded first if the
    // position is in world space.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    glEnable(GL_LIGHT0);
    // The light is set up but lighting is left off and the colour white; call qx_LightingEnable
    // for it to show.
    glDisable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void qx_LineStippleUserEnable(int factor, unsigned short pattern)
{
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(factor, pattern);
}

void qx_LineStippleDisable()
{
    glDisable(GL_LINE_STIPPLE);
}

void qxu_AntiAliaseEnable()
{
    // Smoothing works by scaling the alpha of edge pixels, so lines look smooth only while
    // blending is on as well.
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
}

void qxu_AntiAliaseDisable()
{
    glDisable(GL_LINE_SMOOTH);
}

void qx_SetBatchedDrawing(int on)
{
    // Any nonzero value is stored as 1, so the getter answers exactly 0 or 1. Setting the switch
    // makes no GL call.
    s_batchedDrawing = on != 0 ? 1 : 0;
}

int qx_GetBatchedDrawing()
{
    return s_batchedDrawing;
}

void qx_SetNearestFirst(int on)
{
    s_nearestFirst = on != 0 ? 1 : 0;
}

int qx_GetNearestFirst()
{
    return s_nearestFirst;
}

void qx_Clear()
{
    // GL's write masks apply to a clear: with depth writing off, the depth buffer keeps its old
    // contents.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void qx_ClearColor(float r, float g, float b, float a)
{
    // The colour is kept as well as handed to GL because qxu_LoopStart sets it again from this
    // copy each frame; a bare glClearColor would last only until then.
    s_clearColor[0] = r;
    s_clearColor[1] = g;
    s_clearColor[2] = b;
    s_clearColor[3] = a;
    glClearColor(r, g, b, a);
}

// Swaps dc, or the current window when none is named.
static void Swap(HDC dc)
{
    if (dc) qxp_GLSwapWindow(dc);
    else qxp_GLSwap();
}

// A renderer that queues a frame's work (llvmpipe, rasterising on threads
// of its own) starts on it only when it is flushed: the frame hands its
// first work on early (qxh_EarlyFlush), so that the window fills while the
// frame's own work goes on. The swap that ends a frame waits for its work.
// A frame that is not ended by a swap (headless rides, tests) is waited
// for when the next one starts, if it flushed early: frames run back to
// back would otherwise pile up their flushed work beyond what the renderer
// keeps queued (llvmpipe: 64 scenes), after which every flush waits.
static bool s_frameEnded = true;      // the last frame ended with a swap
static bool s_flushedEarly = false;   // an early flush since the last wait

void qxh_EarlyFlush()
{
    glFlush();
    s_flushedEarly = true;
}

void qx_SwapBuffer(HDC dc, int)
{
    glFlush();
    // Whether a frame ends here or in qxu_LoopEnd, s_frameEnded must be set after the swap, or the
    // next qxu_LoopStart could wait for no reason.
    Swap(dc);
    s_frameEnded = true;
}

void qxu_LoopStart()
{
    // Waits only when both conditions hold. A frame flushed early and then swapped goes straight
    // on, and so does the first frame, as s_frameEnded starts true; one flushed early and never
    // swapped is finished here.
    if (s_flushedEarly && !s_frameEnded) glFinish();
    // Both flags are reset after the test, since from here on they describe the new frame.
    s_flushedEarly = false;
    s_frameEnded = false;
    glClearColor(s_clearColor[0], s_clearColor[1], s_clearColor[2], s_clearColor[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The frame starts in modelview mode with an identity matrix. The projection is not touched
    // and carries over from the frame before.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void qxu_LoopEnd(HDC dc)
{
    Swap(dc);
    s_frameEnded = true;
}

void qxu_SetModelView(float* m)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMultMatrixf(m);
}

void qxu_SetProjection(float* m)
{
    // Leaves the projection matrix selected, unlike qxu_SetModelView; switch the mode back before
    // issuing model transforms, or they will land on the projection.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMultMatrixf(m);
}

void qx_NewList(unsigned id)
{
    // The commands that follow are recorded, not drawn, until qx_EndList; qx_CallList then plays
    // them.
    glNewList(id, GL_COMPILE);
}

unsigned qx_GenLists(int n)
{
    // Answers the first of n consecutive list names, or 0 when GL could not provide them.
    return glGenLists(n);
}

void qx_GetViewport(int* v)
{
    glGetIntegerv(GL_VIEWPORT, v);
}

void qx_GetColor4fv(float* c)
{
    glGetFloatv(GL_CURRENT_COLOR, c);
}

// ---- one-to-one wrappers -------------------------------------------------

void qx_LoadIdentity() { glLoadIdentity(); }
// The angle is in degrees. Like the other transforms here it multiplies onto the current matrix,
// so the transform called last is the first applied to the vertices.
void qx_Rotate(float angle, float x, float y, float z) { glRotatef(angle, x, y, z); }
void qx_Scale(float x, float y, float z) { glScalef(x, y, z); }
void qx_MultMatrix(const float* m) { glMultMatrixf(m); }
void qx_Translate(float x, float y, float z) { glTranslatef(x, y, z); }
void qx_PushMatrix() { glPushMatrix(); }
void qx_PopMatrix() { glPopMatrix(); }

void qx_Ortho(double left, double right, double bottom, double top, double zNear, double zFar)
{
    // Multiplies onto the current matrix rather than replacing it, as the frustum and perspective
    // calls below do; select the projection and load the identity first.
    glOrtho(left, right, bottom, top, zNear, zFar);
}

void qx_Frustum(double left, double right, double bottom, double top, double zNear, double zFar)
{
    glFrustum(left, right, bottom, top, zNear, zFar);
}

void qxu_Perspective(double fovy, double aspect, double zNear, double zFar)
{
    // fovy is the vertical angle in degrees and aspect is width over height. zNear must be above
    // 0, and the closer it is to 0 the less depth precision is left for distant geometry.
    gluPerspective(fovy, aspect, zNear, zFar);
}

void qxu_LookAt(double ex, double ey, double ez, double cx, double cy, double cz, double ux, double uy,
                double uz)
{
    // The up vector must not be parallel to the line from eye to centre, or the view has no
    // defined sideways axis.
    gluLookAt(ex, ey, ez, cx, cy, cz, ux, uy, uz);
}

void qx_Viewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }
void qx_GetBooleanv(GLenum name, GLboolean* v) { glGetBooleanv(name, v); }
void qx_GetFloatv(GLenum name, float* v) { glGetFloatv(name, v); }
void qx_GetIntegerv(GLenum name, int* v) { glGetIntegerv(name, v); }
void qx_LineWidth(float width) { glLineWidth(width); }
void qx_ShadeModel(GLenum mode) { glShadeModel(mode); }
void qx_PolygonMode(GLenum face, GLenum mode) { glPolygonMode(face, mode); }
void qx_CallList(unsigned id) { glCallList(id); }
void qx_EndList() { glEndList(); }
void qx_DeleteLists(unsigned first, int n) { glDeleteLists(first, n); }
void qx_PushAttrib(GLbitfield mask) { glPushAttrib(mask); }
void qx_PopAttrib() { glPopAttrib(); }
void qx_Color4f(float r, float g, float b, float a) { glColor4f(r, g, b, a); }
void qx_Color4fv(const float* c) { glColor4fv(c); }
void qx_Enable(GLenum cap) { glEnable(cap); }
void qx_Disable(GLenum cap) { glDisable(cap); }
void qx_Begin(GLenum mode) { glBegin(mode); }
void qx_End() { glEnd(); }
HGLRC qx_wglCreateContext(HDC dc) { return qxp_GLCreateContext(dc); }
int qx_wglMakeCurrent(HDC dc, HGLRC rc) { return qxp_GLMakeCurrent(dc, rc) ? 1 : 0; }

int qx_wglDeleteContext(HGLRC rc)
{
    // Answers 0 only for a null context; 1 means the delete was called, not that its outcome was
    // checked.
    if (!rc) return 0;
    qxp_GLDeleteContext(rc);
    return 1;
}

// ---- vertex-array extension wrappers -------------------------------------

void qx_ArrayElementEXT(GLint i)
{
    if (qx_glArrayElementEXT) qx_glArrayElementEXT(i);
    else glArrayElement(i);
}

void qx_ColorPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count, const void* data)
{
    // The extension call takes an element count that the core call has no parameter for, so the
    // count is dropped in the fallback. The same holds for the normal, texture coordinate and
    // vertex pointers below.
    if (qx_glColorPointerEXT) qx_glColorPointerEXT(size, type, stride, count, data);
    else glColorPointer(size, type, stride, data);
}

void qx_DrawArraysEXT(GLenum mode, GLint first, GLsizei count)
{
    if (qx_glDrawArraysEXT) qx_glDrawArraysEXT(mode, first, count);
    else glDrawArrays(mode, first, count);
}

void qx_GetPointervEXT(GLenum name, void** data)
{
    if (qx_glGetPointervEXT) qx_glGetPointervEXT(name, data);
    else glGetPointerv(name, data);
}

void qx_NormalPointerEXT(GLenum type, GLsizei stride, GLsizei count, const void* data)
{
    if (qx_glNormalPointerEXT) qx_glNormalPointerEXT(type, stride, count, data);
    else glNormalPointer(type, stride, data);
}

void qx_TexCoordPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count, const void* data)
{
    if (qx_glTexCoordPointerEXT) qx_glTexCoordPointerEXT(size, type, stride, count, data);
    else glTexCoordPointer(size, type, stride, data);
}

void qx_VertexPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count, const void* data)
{
    if (qx_glVertexPointerEXT) qx_glVertexPointerEXT(size, type, stride, count, data);
    else glVertexPointer(size, type, stride, data);
}

void qx_EdgeFlagPointerEXT(GLsizei, GLsizei, const GLboolean*)
{
}

void qx_IndexPointerEXT(GLenum, GLsizei, GLsizei, const void*)
{
}

// ---- immediate-mode drawing ----------------------------------------------

// A texture coordinate for unit 0.
static void TexCoord0(float u, float v)
{
    // glTexCoord2f also sets unit 0, so both branches have the same effect and the callers need
    // not know which ran.
    if (qx_glMultiTexCoord2fARB) qx_glMultiTexCoord2fARB(GL_TEXTURE0_ARB, u, v);
    else glTexCoord2f(u, v);
}

void qx_LineDraw(CQXVector a, CQXVector b)
{
    glBegin(GL_LINES);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
    glEnd();
}

void qx_LineDrawLoop(short n, CQXVector* p)
{
    // GL joins the last point to the first by itself, so the array should not repeat its first
    // point. With n at 0 or below nothing is drawn.
    glBegin(GL_LINE_LOOP);
    for (short i = 0; i < n; ++i) glVertex3f(p[i].x, p[i].y, p[i].z);
    glEnd();
}

void qx_LineDrawMode(short n, CQXVector* p, unsigned mode)
{
    // mode goes to glBegin unchanged, so it must be a GL primitive type, and it decides how the n
    // points are grouped.
    glBegin(mode);
    for (short i = 0; i < n; ++i) glVertex3f(p[i].x, p[i].y, p[i].z);
    glEnd();
}

void qxu_Draw_Tri3f(CQXVector& a, CQXVector& b, CQXVector& c)
{
    // Corner order matters while back faces are culled: under GL's default front-face rule the
    // corners must run counter-clockwise on screen, or the triangle vanishes.
    glBegin(GL_TRIANGLES);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
    glVertex3f(c.x, c.y, c.z);
    glEnd();
}

void qxu_Draw_Tri2f(CQXVector& a, CQXVector& b, CQXVector& c)
{
    glBegin(GL_TRIANGLES);
    glVertex2f(a.x, a.y);
    glVertex2f(b.x, b.y);
    glVertex2f(c.x, c.y);
    glEnd();
}

void qxu_Draw_TriTex3f(TexCoord_t& ta, TexCoord_t& tb, TexCoord_t& tc, CQXVector& a, CQXVector& b,
                       CQXVector& c)
{
    glBegin(GL_TRIANGLES);
    TexCoord0(ta.u, ta.v);
    glVertex3f(a.x, a.y, a.z);
    TexCoord0(tb.u, tb.v);
    glVertex3f(b.x, b.y, b.z);
    TexCoord0(tc.u, tc.v);
    glVertex3f(c.x, c.y, c.z);
    glEnd();
}

void qxu_Draw_TriTex2f(TexCoord_t& ta, TexCoord_t& tb, TexCoord_t& tc, CQXVector& a, CQXVector& b,
                       CQXVector& c)
{
    glBegin(GL_TRIANGLES);
    TexCoord0(ta.u, ta.v);
    glVertex2f(a.x, a.y);
    TexCoord0(tb.u, tb.v);
    glVertex2f(b.x, b.y);
    TexCoord0(tc.u, tc.v);
    glVertex2f(c.x, c.y);
    glEnd();
}

void qxu_Draw_Plane(Plane_t& q)
{
    glBegin(GL_QUADS);
    // The four corners must go round the outline in order; taken in zigzag order they would make a
    // crossed quad.
    for (int i = 0; i < 4; ++i) glVertex3f(q.v[i][0], q.v[i][1], q.v[i][2]);
    glEnd();
}

void qxu_Draw_Plane2f(Plane_t& q)
{
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) glVertex2f(q.v[i][0], q.v[i][1]);
    glEnd();
}

// The texture coordinates of a whole-texture quad.
static const TexCoord_t s_quadCoords[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

// One textured quad, in 3D or with x and y only.
static void TexturedQuad(const TexCoord_t* t, Plane_t& q, unsigned tex, bool threeD)
{
    // The bind must come before glBegin, as GL does not allow it inside a begin/end pair. The
    // texture stays bound afterwards.
    glBindTexture(GL_TEXTURE_2D, tex);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        // glVertex takes the texture coordinate current at that moment, so each coordinate has to
        // be set before its corner.
        TexCoord0(t[i].u, t[i].v);
        if (threeD) glVertex3f(q.v[i][0], q.v[i][1], q.v[i][2]);
        else glVertex2f(q.v[i][0], q.v[i][1]);
    }
    glEnd();
}

void qxu_Draw_PlaneTex(Plane_t& q, unsigned tex)
{
    // Corner 0 gets (0,0), corner 1 (1,0), corner 2 (1,1) and corner 3 (0,1), so the corner order
    // also decides which way up the image appears.
    TexturedQuad(s_quadCoords, q, tex, true);
}

void qxu_Draw_PlaneTex2f(Plane_t& q, unsigned tex)
{
    TexturedQuad(s_quadCoords, q, tex, false);
}

void qxu_Draw_PlaneTexCoord(TexCoord_t* t, Plane_t& q, unsigned tex)
{
    TexturedQuad(t, q, tex, true);
}

void qxu_Draw_PlaneTexCoord2f(TexCoord_t* t, Plane_t& q, unsigned tex)
{
    TexturedQuad(t, q, tex, false);
}

// True while a run of font quads is open.
static bool s_bFontPlanesOpen = false;

void qxh_Font_BeginPlanes()
{
    // Runs do not nest: a second begin is ignored, and the first qxh_Font_EndPlanes closes the
    // run. The font texture has to be bound before the run opens, since only per-vertex calls such
    // as colour, coordinate and vertex are legal inside it.
    if (s_bFontPlanesOpen)
        return;
    glBegin(GL_QUADS);
    s_bFontPlanesOpen = true;
}

void qxh_Font_EndPlanes()
{
    if (!s_bFontPlanesOpen)
        return;
    glEnd();
    s_bFontPlanesOpen = false;
}

void qxh_Font_DrawPlane2i(TexCoord_t* t, TexVerti_t* v, unsigned char second, float* colour1, float* colour2)
{
    // Setting the colour is legal inside and outside an open run, so the two kinds of glyph can be
    // mixed in one batch. It remains the current colour afterwards.
    glColor4fv(second ? colour2 : colour1);
    // Outside a run each quad brings its own begin/end pair; inside one it only adds four
    // vertices, which saves a pair per glyph.
    if (!s_bFontPlanesOpen)
        glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(t[i].u, t[i].v);
        glVertex2i(v[i].x, v[i].y);
    }
    if (!s_bFontPlanesOpen)
        glEnd();
}

// ---- picking -------------------------------------------------------------

void qxu_Select_Init(CQXMatrix*, float fovy, float, float height, float x, float y)
{
    // Opens a pick pass: the caller next draws its objects, each after qxu_Select_LoadName, and
    // then calls qxu_Select_GetBuffer, which undoes the two matrix pushes made here. In between,
    // drawing yields hit records instead of pixels.
    GLint viewport[4];
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // GL must be given the buffer before it enters selection mode; the other order is an error.
    glSelectBuffer(QX_PICK_BUFFER_SIZE, s_pickBuffer);
    glRenderMode(GL_SELECT);
    glLoadIdentity();
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Shrinks the view to 14 by 14 pixels around the point, so it has to be multiplied in before
    // the perspective. GL counts y from the bottom, hence the flip: with height 600, a y of 100
    // from the top becomes 500.
    gluPickMatrix(x, height - y, 14.0, 14.0, viewport);
    gluPerspective(fovy, 1.333f, 1.0, 500.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The name stack can be changed only in selection mode, so this follows glRenderMode. The
    // pushed 0 gives glLoadName an entry to replace; on an empty stack it would fail.
    glInitNames();
    glPushName(0);
}

GLuint* qxu_Select_GetBuffer(CQXMatrix*)
{
    // Pops the modelview matrix pushed by qxu_Select_Init, so the caller must have modelview mode
    // selected again by now, with its own pushes undone.
    glPopMatrix();
    glFlush();
    // Leaving selection mode is what completes the records and yields their count, so the buffer
    // must not be read earlier.
    s_pickHits = glRenderMode(GL_RENDER);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    // The buffer is shared and the next pick overwrites it. A record is the number of names, the
    // least and greatest depth, then the names; with one name loaded that is 4 values, so two hits
    // put their names at indices 3 and 7.
    return s_pickBuffer;
}

int qxu_Select_GetCount()
{
    // Valid once qxu_Select_GetBuffer has ended the pass; before that it is still the count of the
    // previous pick.
    return s_pickHits;
}

void qxu_Select_LoadName(GLuint n)
{
    // Replaces the top name, so it applies to everything drawn until the next call. It must stay
    // outside begin/end, and GL ignores it when not picking, so one drawing routine can serve both
    // uses.
    glLoadName(n);
}

void qxu_Select_ID_Reset()
{
    s_pickId = 0;
}

int qxu_Select_ID_GetNum()
{
    // Gives 1, 2, 3 and so on after a reset, keeping clear of the 0 that qxu_Select_Init pushes
    // for unnamed geometry. Reset before each numbering pass so that an object gets the same id
    // again.
    return ++s_pickId;
}

// ---- other utilities -----------------------------------------------------

void qxu_InvMatrix(float* src, float* dst)
{
    CQXMatrix tool;
    tool.InvMatrix(src, dst);
}

float* qxu_BBoard_Set(float* m)
{
    // Takes the turn about z out of the matrix, and must do so before the loop below clears it.
    const float a = datan2(m[1], m[5]);
    const float c = dcos(-a);
    const float s = dsin(-a);
    for (int i = 0; i < 16; ++i) m[i] = 0.0f;
    // Builds the opposite turn about z, in column-major order. For a quarter turn, m[1] = 1 and
    // m[5] = 0 give c = 0 and s = -1, so m[1] becomes -1 and m[4] becomes 1. Any translation,
    // scale or tilt in the input is lost, as m is overwritten.
    m[0] = c;
    m[5] = c;
    m[1] = s;
    m[4] = -s;
    m[10] = 1.0f;
    m[15] = 1.0f;
    return m;
}

void qxu_ERRORMSG(const char* text)
{
    // With no caption given, the box shows the system's default one.
    qxp_MessageBox(text, "Error");
}

void qxu_Mem_Add(unsigned n)
{
    // Only the sizes callers report are counted; no memory is touched. Each amount added must be
    // taken off again in full, and since the total is unsigned, taking off more than was added
    // wraps it to a huge number.
    s_memCount += n;
}

void qxu_Mem_Del(unsigned n)
{
    s_memCount -= n;
}

unsigned qxu_Mem_CurCheck()
{
    return s_memCount;
}
