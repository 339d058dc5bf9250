// QXGL.h: the engine's thin layer over OpenGL 1.1 and GLU.
//
// The default render state set once at start-up, the extension entry
// points fetched by name, small integer codes for matrix stacks, texture
// targets, cull and depth modes and line stipples, immediate-mode helpers
// for lines, triangles and textured quads, display lists, picking, and the
// frame bracket qxu_LoopStart / qxu_LoopEnd around every frame's drawing.
//
// qx_ functions wrap one GL call or a fixed group of them, qxu_ are
// utilities, qxh_ helpers for the other engine libraries. All of them run on
// the thread whose GL context is current; the layer keeps no locks.
#ifndef QX_GL_H
#define QX_GL_H

#include "PlatformGL.h"   // HDC, HGLRC: the window and its GL context
#include "QXMatrix.h"
#include "QXVector.h"

#include <GL/gl.h>
#include <GL/glext.h>

// ---- types ---------------------------------------------------------------

// A texture coordinate.
struct TexCoord_t {
    float u, v;
};

// A quad of four vertices (x, y, z each), in drawing order.
struct Plane_t {
    float v[4][3];
};

// A vertex of whole numbers; the font quad drawer uses x and y.
struct TexVerti_t {
    int x, y, z;
};

// Texture unit 0 for the multitexture entry points.
#ifndef GL_TEXTURE0_ARB
#define GL_TEXTURE0_ARB 0x84C0
#endif

// Words of the selection buffer the picking functions use.
#define QX_PICK_BUFFER_SIZE 40

// ---- extension entry points ----------------------------------------------
// Fetched by qx_Game_init, each only when the context lists its extension
// (GL_ARB_multitexture, GL_EXT_point_parameters, GL_EXT_vertex_array);
// NULL otherwise. The wrappers below never call through a NULL pointer.

extern PFNGLMULTITEXCOORD2FARBPROC qx_glMultiTexCoord2fARB;
extern PFNGLACTIVETEXTUREARBPROC qx_glActiveTextureARB;
extern PFNGLCLIENTACTIVETEXTUREARBPROC qx_glClientActiveTextureARB;
extern PFNGLPOINTPARAMETERFEXTPROC qx_glPointParameterfEXT;
extern PFNGLPOINTPARAMETERFVEXTPROC qx_glPointParameterfvEXT;
extern PFNGLARRAYELEMENTEXTPROC qx_glArrayElementEXT;
extern PFNGLCOLORPOINTEREXTPROC qx_glColorPointerEXT;
extern PFNGLDRAWARRAYSEXTPROC qx_glDrawArraysEXT;
extern PFNGLEDGEFLAGPOINTEREXTPROC qx_glEdgeFlagPointerEXT;
extern PFNGLGETPOINTERVEXTPROC qx_glGetPointervEXT;
extern PFNGLINDEXPOINTEREXTPROC qx_glIndexPointerEXT;
extern PFNGLNORMALPOINTEREXTPROC qx_glNormalPointerEXT;
extern PFNGLTEXCOORDPOINTEREXTPROC qx_glTexCoordPointerEXT;
extern PFNGLVERTEXPOINTEREXTPROC qx_glVertexPointerEXT;

// The entry point name when the current context lists extension, else NULL
// (a driver may hand out a pointer for any name, so the list decides).
void* qxh_GetExtensionProc(const char* extension, const char* name);

// ---- start-up and shutdown -----------------------------------------------

// Sets the default render state and fetches the extension entry points;
// once, after the GL context is current.
void qx_Game_init();
// Does nothing.
void qx_Game_close();
// Create / delete the three spare matrices.
void qxh_Matrix_init();
void qxh_Matrix_close();

// ---- code tables (a code outside its table changes nothing, except that
// ---- the enable functions still enable their capability) -----------------

// 0 GL_MODELVIEW, 1 GL_PROJECTION, 2 GL_TEXTURE.
void qx_MatrixMode(int code);
// 16 floats of 0 GL_MODELVIEW_MATRIX, 1 GL_PROJECTION_MATRIX, 2 GL_TEXTURE_MATRIX.
void qx_GetMatrix(int code, float* m);
// 0 GL_TEXTURE_1D, 1 GL_TEXTURE_2D.
void qx_TextureEnable(int code);
void qx_TextureDisable(int code);
void qx_BindTexture(int code, unsigned id);
// Culling on; 0 or 1 GL_BACK, 2 GL_FRONT_AND_BACK.
void qx_CullFaceEnable(int code);
// Depth test on; 0 NEVER, 1 LESS, 2 EQUAL, 3 LEQUAL, 4 GREATER, 5 NOTEQUAL,
// 6 GEQUAL, 7 ALWAYS.
void qx_DepthEnable(int code);
// Line stipple on with factor; pattern 1 0x00FF, 2 0x1C47, other 0x0101.
void qx_LineStippleEnable(int factor, int code);

// ---- fixed groups --------------------------------------------------------

// Alpha test on with GL_GREATER 0.016 / off.
void qx_AlphaEnable();
void qx_AlphaDisable();
// Blending on with the GL factors / off.
void qx_BlendEnable(GLenum src, GLenum dst);
void qx_BlendDisable();
// Stores the fog colour (4 floats) for qx_FogEnable.
void qx_FogSetColor4fv(float* c);
// Fog on with the mode, the stored colour and the density; hint GL_FASTEST,
// start 1 and end 5.
void qx_FogEnable(float density, int mode);
void qx_FogDisable();
void qx_LightingEnable();
void qx_LightingDisable();
// Places light 0 at position with the engine's light colours and leaves
// lighting off with the current colour white.
void qx_Lightingfv(float* position);
// Stipple on with the given 16-bit pattern / off.
void qx_LineStippleUserEnable(int factor, unsigned short pattern);
void qx_LineStippleDisable();
// Line smoothing on (hint GL_NICEST) / off.
void qxu_AntiAliaseEnable();
void qxu_AntiAliaseDisable();
// Batched drawing: on (1) by default, the map passes group their meshes
// into few draws. 0 draws them mesh by mesh, the way the batched frames
// are checked against.
void qx_SetBatchedDrawing(int on);
int qx_GetBatchedDrawing();
// Nearest first: on (1) by default, opaque geometry whose order the
// pixels do not depend on draws nearest the eye first, so that what lies
// behind fails the depth test before it is shaded (the map's batches, the
// sky after the opaque map). 0 draws everything in the walk's order, the
// way the reordered frames are checked against.
void qx_SetNearestFirst(int on);
int qx_GetNearestFirst();
// Clears the colour and depth buffers.
void qx_Clear();
// Stores the clear colour and sets it in GL.
void qx_ClearColor(float r, float g, float b, float a);
// glFlush, then swaps dc's buffers; the int is ignored.
void qx_SwapBuffer(HDC dc, int);
// Frame start: clear to the stored colour, colour and depth; the modelview
// stack selected and loaded with the identity. When the frame before
// flushed early and was not ended by a swap, its drawing is waited for
// first (glFinish).
void qxu_LoopStart();
// Frame end: swaps dc's buffers (the current window's when dc is NULL).
void qxu_LoopEnd(HDC dc);
// glFlush: hands the frame's work so far on to GL, so that a renderer that
// queues work starts on it while the frame goes on; qxu_LoopStart then
// waits for the frame unless a swap ended it.
void qxh_EarlyFlush();
// The modelview / projection stack selected, the identity times m.
void qxu_SetModelView(float* m);
void qxu_SetProjection(float* m);
// Starts compiling display list id (GL_COMPILE).
void qx_NewList(unsigned id);
// The first of n new display-list ids.
unsigned qx_GenLists(int n);
// GL_VIEWPORT into four ints.
void qx_GetViewport(int* v);
// GL_CURRENT_COLOR into four floats.
void qx_GetColor4fv(float* c);

// ---- one-to-one wrappers (angles in degrees) -----------------------------

void qx_LoadIdentity();
void qx_Rotate(float angle, float x, float y, float z);
void qx_Scale(float x, float y, float z);
void qx_MultMatrix(const float* m);
void qx_Translate(float x, float y, float z);
void qx_PushMatrix();
void qx_PopMatrix();
void qx_Ortho(double left, double right, double bottom, double top, double zNear, double zFar);
void qx_Frustum(double left, double right, double bottom, double top, double zNear, double zFar);
void qxu_Perspective(double fovy, double aspect, double zNear, double zFar);
void qxu_LookAt(double ex, double ey, double ez, double cx, double cy, double cz, double ux, double uy,
                double uz);
void qx_Viewport(int x, int y, int width, int height);
void qx_GetBooleanv(GLenum name, GLboolean* v);
void qx_GetFloatv(GLenum name, float* v);
void qx_GetIntegerv(GLenum name, int* v);
void qx_LineWidth(float width);
void qx_ShadeModel(GLenum mode);
void qx_PolygonMode(GLenum face, GLenum mode);
void qx_CallList(unsigned id);
void qx_EndList();
void qx_DeleteLists(unsigned first, int n);
void qx_PushAttrib(GLbitfield mask);
void qx_PopAttrib();
void qx_Color4f(float r, float g, float b, float a);
void qx_Color4fv(const float* c);
void qx_Enable(GLenum cap);
void qx_Disable(GLenum cap);
void qx_Begin(GLenum mode);
void qx_End();
HGLRC qx_wglCreateContext(HDC dc);
int qx_wglMakeCurrent(HDC dc, HGLRC rc);
int qx_wglDeleteContext(HGLRC rc);

// ---- vertex-array extension wrappers -------------------------------------
// Each calls the fetched entry point; without it, GL 1.1's own function of
// the same meaning (the count argument has no part there).

void qx_ArrayElementEXT(GLint i);
void qx_ColorPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count, const void* data);
void qx_DrawArraysEXT(GLenum mode, GLint first, GLsizei count);
void qx_GetPointervEXT(GLenum name, void** data);
void qx_NormalPointerEXT(GLenum type, GLsizei stride, GLsizei count, const void* data);
void qx_TexCoordPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count, const void* data);
void qx_VertexPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count, const void* data);
// These two do nothing.
void qx_EdgeFlagPointerEXT(GLsizei stride, GLsizei count, const GLboolean* data);
void qx_IndexPointerEXT(GLenum type, GLsizei stride, GLsizei count, const void* data);

// ---- immediate-mode drawing ----------------------------------------------
// Texture coordinates go to texture unit 0 through glMultiTexCoord2fARB
// (glTexCoord2f, the same for unit 0, when the driver lacks it).

void qx_LineDraw(CQXVector a, CQXVector b);
// GL_LINE_LOOP through n points (an empty loop when n <= 0).
void qx_LineDrawLoop(short n, CQXVector* p);
// The n points as the given primitive.
void qx_LineDrawMode(short n, CQXVector* p, unsigned mode);
void qxu_Draw_Tri3f(CQXVector& a, CQXVector& b, CQXVector& c);
void qxu_Draw_Tri2f(CQXVector& a, CQXVector& b, CQXVector& c);
void qxu_Draw_TriTex3f(TexCoord_t& ta, TexCoord_t& tb, TexCoord_t& tc, CQXVector& a, CQXVector& b,
                       CQXVector& c);
void qxu_Draw_TriTex2f(TexCoord_t& ta, TexCoord_t& tb, TexCoord_t& tc, CQXVector& a, CQXVector& b,
                       CQXVector& c);
void qxu_Draw_Plane(Plane_t& q);
void qxu_Draw_Plane2f(Plane_t& q);
// tex bound to GL_TEXTURE_2D, texture coordinates (0,0), (1,0), (1,1), (0,1).
void qxu_Draw_PlaneTex(Plane_t& q, unsigned tex);
void qxu_Draw_PlaneTex2f(Plane_t& q, unsigned tex);
// tex bound, the four given texture coordinates.
void qxu_Draw_PlaneTexCoord(TexCoord_t* t, Plane_t& q, unsigned tex);
void qxu_Draw_PlaneTexCoord2f(TexCoord_t* t, Plane_t& q, unsigned tex);
// Colour2 when second is not 0, else colour1; then a quad of glTexCoord2f
// and glVertex2i for the fonts.
void qxh_Font_DrawPlane2i(TexCoord_t* t, TexVerti_t* v, unsigned char second, float* colour1, float* colour2);
// Between these two, every qxh_Font_DrawPlane2i adds its quad to one open
// GL_QUADS bracket instead of one of its own: a line of text is one draw.
// The quads keep their order (GL draws the primitives of a bracket in
// turn) and their colours (a colour may change between the vertices of a
// bracket), so the pixels are those of one bracket a quad. Nothing but
// font quads may be drawn, and no state changed, in between.
void qxh_Font_BeginPlanes();
void qxh_Font_EndPlanes();

// ---- picking -------------------------------------------------------------

// Enters selection mode for a 14 x 14 pixel region centred at (x, height - y)
// with a perspective of fovy; the matrix and the third value are ignored.
void qxu_Select_Init(CQXMatrix* m, float fovy, float unused, float height, float x, float y);
// Leaves selection mode, keeps the hit count and answers the pick buffer.
GLuint* qxu_Select_GetBuffer(CQXMatrix* m);
// Hit records of the last pick.
int qxu_Select_GetCount();
void qxu_Select_LoadName(GLuint n);
// Pick id counter to 0 / one up, answering the new value.
void qxu_Select_ID_Reset();
int qxu_Select_ID_GetNum();

// ---- other utilities -----------------------------------------------------

// dst = the inverse of the column-major 4 x 4 src.
void qxu_InvMatrix(float* src, float* dst);
// m becomes the turn about +z that cancels the modelview's turn about z
// (billboards); answers m.
float* qxu_BBoard_Set(float* m);
// Shows text in a message box with the default error caption.
void qxu_ERRORMSG(const char* text);
// The memory counter: n added / n taken away / the total.
void qxu_Mem_Add(unsigned n);
void qxu_Mem_Del(unsigned n);
unsigned qxu_Mem_CurCheck();

#endif
