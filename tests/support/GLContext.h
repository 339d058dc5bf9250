// GLContext.h: a real GL context for tests, and helpers that read back what
// GL did.
//
// GLTest opens the hidden 640 x 480 window with a current GL compatibility
// context (on SDL's offscreen driver in CI) before each test and closes it
// after, in a fresh temporary working directory. A test that cannot get a
// context fails in SetUp with the reason.
#ifndef QX_TEST_GLCONTEXT_H
#define QX_TEST_GLCONTEXT_H

#include "TempDir.h"
#include "PlatformGL.h"

#include <GL/gl.h>

#include <string>
#include <vector>

class GLTest : public TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    HDC m_dc = nullptr;   // the test window (current)
};

// One RGBA pixel as read back by glReadPixels.
struct qxt_Pixel {
    unsigned char r, g, b, a;
};

// One vertex that GL's feedback mode reported (GL_3D_COLOR_TEXTURE layout:
// window x, y, z, the colour and the texture coordinate).
struct qxt_FeedbackVertex {
    float x, y, z;
    float r, g, b, a;
    float s, t, p, q;
};

// One primitive that feedback mode reported: its token (GL_POINT_TOKEN,
// GL_LINE_TOKEN, GL_LINE_RESET_TOKEN, GL_POLYGON_TOKEN ...) and vertices.
struct qxt_FeedbackItem {
    float token;
    std::vector<qxt_FeedbackVertex> vertices;
};

// Reads the pixel at window coordinates (x, y) (origin at the lower left)
// of the buffer being drawn into.
qxt_Pixel qxt_ReadPixel(int x, int y);

// Enters GL_FEEDBACK mode (GL_3D_COLOR_TEXTURE) with a buffer of the given
// size in floats; draw, then call qxt_EndFeedback.
void qxt_BeginFeedback(size_t floats = 1 << 16);

// Leaves feedback mode and answers the primitives drawn since
// qxt_BeginFeedback (empty on overflow, with ok set to false).
std::vector<qxt_FeedbackItem> qxt_EndFeedback(bool* ok = nullptr);

// Convenience readers of GL state.
int qxt_GetInt(GLenum name);
float qxt_GetFloat(GLenum name);
std::vector<float> qxt_GetFloats(GLenum name, size_t count);
bool qxt_IsEnabled(GLenum cap);
// Four floats of glGetLightfv(light, name).
std::vector<float> qxt_GetLight(GLenum light, GLenum name);

// Clears colour and depth to black and sets an orthographic projection of
// the box given, with an identity modelview matrix: a view to draw a
// model's picture in.
void qxt_ClearToOrtho(float left, float right, float bottom, float top, float zNear, float zFar);

#endif
