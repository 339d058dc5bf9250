// GLContext.cpp: the GL test fixture and the read-back helpers.
#include "GLContext.h"

#include <cstring>

// The feedback buffer must outlive glFeedbackBuffer until feedback ends.
static std::vector<GLfloat> s_feedback;

void GLTest::SetUp()
{
    TempDirTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check a
    // window would be opened with no temporary directory.
    if (HasFatalFailure()) return;
    m_dc = qxp_GLOpen(640, 480, QXP_GL_HIDDEN);
    ASSERT_NE(m_dc, nullptr) << "cannot open a GL context (run with SDL_VIDEODRIVER=offscreen "
                                "where there is no display): "
                             << qxp_GLError();
    ASSERT_NE(glGetString(GL_VERSION), nullptr) << "the GL context is not current";
    glViewport(0, 0, 640, 480);
}

void GLTest::TearDown()
{
    // GoogleTest calls TearDown even after SetUp failed, so the window may never have been opened.
    if (m_dc) {
        qxp_GLClose(m_dc);
        m_dc = nullptr;
    }
    TempDirTest::TearDown();
}

qxt_Pixel qxt_ReadPixel(int x, int y)
{
    qxt_Pixel p = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

void qxt_BeginFeedback(size_t floats)
{
    // The buffer gets its size before GL is given its address, since a later resize could move it.
    // GL also wants the buffer named before feedback mode is entered.
    s_feedback.assign(floats, 0.0f);
    glFeedbackBuffer(static_cast<GLsizei>(floats), GL_3D_COLOR_TEXTURE, s_feedback.data());
    glRenderMode(GL_FEEDBACK);
}

// Reads one GL_3D_COLOR_TEXTURE vertex (11 floats) at i; false when short.
static bool ReadVertex(GLint n, GLint& i, qxt_FeedbackVertex& v)
{
    // A vertex is 3 position, 4 colour and 4 texture floats. When fewer than 11 are left, neither
    // i nor v is touched.
    if (i + 11 > n) return false;
    std::memcpy(&v, &s_feedback[i], sizeof v);
    i += 11;
    return true;
}

std::vector<qxt_FeedbackItem> qxt_EndFeedback(bool* ok)
{
    // Leaving feedback mode answers how many floats GL wrote, or a negative number when they did
    // not fit the buffer.
    GLint n = glRenderMode(GL_RENDER);
    std::vector<qxt_FeedbackItem> items;
    if (ok) *ok = n >= 0;
    if (n < 0) return items;
    static_assert(sizeof(qxt_FeedbackVertex) == 11 * sizeof(float), "feedback vertex layout");
    GLint i = 0;
    while (i < n) {
        qxt_FeedbackItem item;
        // Tokens lie in the buffer as floats, like the values around them, and are cast back to
        // integers for the comparison.
        item.token = s_feedback[i++];
        int count = 0;
        const GLint token = static_cast<GLint>(item.token);
        if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN ||
            token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
            count = 1;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            count = 2;
        } else if (token == GL_POLYGON_TOKEN) {
            if (i >= n) break;
            // A polygon alone carries its own vertex count after the token, so a triangle takes 2
            // + 3 * 11 = 35 floats.
            count = static_cast<int>(s_feedback[i++]);
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            if (i < n) ++i;   // the marker value; kept as a vertex-less item
        } else {
            // The length of an unknown item cannot be told, so the start of the next one cannot be
            // found; the items read so far are still returned.
            if (ok) *ok = false;
            break;
        }
        for (int k = 0; k < count; ++k) {
            qxt_FeedbackVertex v;
            if (!ReadVertex(n, i, v)) {
                // The item cut short is dropped, and the complete ones before it are returned.
                if (ok) *ok = false;
                return items;
            }
            item.vertices.push_back(v);
        }
        items.push_back(item);
    }
    return items;
}

int qxt_GetInt(GLenum name)
{
    // GL writes as many values as the state has, up to 16 for a matrix, so the array has room for
    // them though only the first is returned.
    GLint v[16] = {0};
    glGetIntegerv(name, v);
    return v[0];
}

float qxt_GetFloat(GLenum name)
{
    GLfloat v[16] = {0};
    glGetFloatv(name, v);
    return v[0];
}

std::vector<float> qxt_GetFloats(GLenum name, size_t count)
{
    // The buffer never has fewer than 16 floats, whatever count says: a count of 4 reads into 16
    // and is then cut to 4.
    std::vector<float> v(count < 16 ? 16 : count, 0.0f);
    glGetFloatv(name, v.data());
    v.resize(count);
    return v;
}

bool qxt_IsEnabled(GLenum cap)
{
    return glIsEnabled(cap) == GL_TRUE;
}

std::vector<float> qxt_GetLight(GLenum light, GLenum name)
{
    // A light parameter with fewer than four values leaves the rest at 0.
    std::vector<float> v(4, 0.0f);
    glGetLightfv(light, name, v.data());
    return v;
}

void qxt_ClearToOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, zNear, zFar);
    // The matrix mode is left at modelview, so transforms made by the drawing that follows do not
    // change the projection.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
