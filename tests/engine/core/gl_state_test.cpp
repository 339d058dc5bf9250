// Tests of the GL state layer on a real context: the start-up defaults, the
// code tables, the fixed state groups, the frame bracket, display lists, the
// one-to-one wrappers and the extension entry points, read back with glGet*,
// glReadPixels and feedback mode.
#include "AllocationCount.h"
#include "GLContext.h"
#include "GLStateSnapshot.h"
#include "QXGL.h"
#include "QXMath.h"
#include "QXMatrix.h"

#include <GL/glu.h>

#include <cstring>
#include <vector>

namespace {

// The extension entry points qx_Game_init fetches belong to the context
// they were fetched on: each case clears them with its context, so the
// next case starts as a fresh process does (qx_Game_close leaves them).
class GLEntryPointsTest : public GLTest {
protected:
    void TearDown() override
    {
        // The pointers are globals that outlive the fixture, so a new entry point needs its line
        // here as well. EntryPointsAreFetchedOnlyForListedExtensions expects null before its own
        // qx_Game_init and would otherwise see what an earlier case fetched.
        qx_glMultiTexCoord2fARB = nullptr;
        qx_glActiveTextureARB = nullptr;
        qx_glClientActiveTextureARB = nullptr;
        qx_glPointParameterfEXT = nullptr;
        qx_glPointParameterfvEXT = nullptr;
        qx_glArrayElementEXT = nullptr;
        qx_glColorPointerEXT = nullptr;
        qx_glDrawArraysEXT = nullptr;
        qx_glEdgeFlagPointerEXT = nullptr;
        qx_glGetPointervEXT = nullptr;
        qx_glIndexPointerEXT = nullptr;
        qx_glNormalPointerEXT = nullptr;
        qx_glTexCoordPointerEXT = nullptr;
        qx_glVertexPointerEXT = nullptr;
        GLTest::TearDown();
    }
};

// Cases on this fixture start from the state qx_Game_init leaves, which InitSetsTheDefaultState
// checks. Several of them rely on it, for example on 2D texturing and the depth test being on.
class GLState : public GLEntryPointsTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so control still
        // arrives here. Without this check the initialisation would go on although the context was
        // not set up.
        if (HasFatalFailure()) return;
        init_math();
        qx_Game_init();
    }
};

// A fresh context without qx_Game_init.
class GLStateRaw : public GLEntryPointsTest {};

// The size check is fatal so that the loop cannot index past the end of got, but it leaves only
// this helper and the calling test goes on. The tolerance is absolute: from 16 upwards
// neighbouring floats lie further apart than 1e-6, so a value such as 1000 has to match exactly.
void ExpectFloats(const std::vector<float>& got, std::vector<float> want, const char* what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << what << " [" << i << "]";
}

// The 16 values come in GL's column-major order, so the translation sits in elements 12, 13 and
// 14.
std::vector<float> Matrix(GLenum which)
{
    return qxt_GetFloats(which, 16);
}

}   // namespace

TEST_F(GLState, InitSetsTheDefaultState)
{
    ExpectFloats(qxt_GetLight(GL_LIGHT0, GL_SPECULAR), { 0.1f, 0.1f, 0.1f, 1.0f }, "specular");
    ExpectFloats(qxt_GetLight(GL_LIGHT0, GL_AMBIENT), { 0.4f, 0.4f, 0.4f, 1.0f }, "ambient");
    ExpectFloats(qxt_GetLight(GL_LIGHT0, GL_DIFFUSE), { 1.0f, 1.0f, 1.0f, 1.0f }, "diffuse");
    // With w = 0 this is a direction, not a place. GL transforms a light position by the modelview
    // matrix in force when it is set, so getting the plain numbers back also needs a matrix that
    // does not turn or scale the direction during qx_Game_init.
    ExpectFloats(qxt_GetLight(GL_LIGHT0, GL_POSITION), { 1000.0f, 1000.0f, 1000.0f, 0.0f }, "position");
    ExpectFloats(qxt_GetFloats(GL_LIGHT_MODEL_AMBIENT, 4), { 0.4f, 0.4f, 0.4f, 1.0f }, "model ambient");
    EXPECT_EQ(qxt_GetInt(GL_LIGHT_MODEL_LOCAL_VIEWER), 0);
    EXPECT_EQ(qxt_GetInt(GL_SHADE_MODEL), GL_SMOOTH);
    EXPECT_EQ(qxt_GetInt(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(qxt_GetInt(GL_DEPTH_FUNC), GL_LEQUAL);
    ExpectFloats(qxt_GetFloats(GL_DEPTH_RANGE, 2), { 0.0f, 1.0f }, "depth range");
    EXPECT_EQ(qxt_GetInt(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
    EXPECT_EQ(qxt_GetInt(GL_POLYGON_SMOOTH_HINT), GL_NICEST);
    EXPECT_EQ(qxt_GetInt(GL_ALPHA_TEST_FUNC), GL_GREATER);
    // Together with GL_GREATER this drops fragments whose alpha is 0.01 or less. In 8-bit terms
    // 2/255 (about 0.008) is dropped and 3/255 (about 0.012) is drawn.
    EXPECT_FLOAT_EQ(qxt_GetFloat(GL_ALPHA_TEST_REF), 0.01f);
    EXPECT_EQ(qxt_GetInt(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(qxt_GetInt(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(qxt_GetInt(GL_UNPACK_ALIGNMENT), 1);
    for (GLenum cap : { GL_CULL_FACE, GL_DEPTH_TEST, GL_LIGHTING, GL_LIGHT0, GL_COLOR_MATERIAL, GL_ALPHA_TEST,
                        GL_BLEND, GL_TEXTURE_2D })
        EXPECT_TRUE(qxt_IsEnabled(cap)) << "capability 0x" << std::hex << cap;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// qx_AlphaEnable is not the plain reverse of qx_AlphaDisable: it also replaces the start-up
// reference of 0.01 with 0.016. An 8-bit alpha of 4 (about 0.0157) passes after qx_Game_init but
// fails after this call.
TEST_F(GLState, AlphaEnableUsesItsOwnReference)
{
    qx_AlphaDisable();
    EXPECT_FALSE(qxt_IsEnabled(GL_ALPHA_TEST));
    qx_AlphaEnable();
    EXPECT_TRUE(qxt_IsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(qxt_GetInt(GL_ALPHA_TEST_FUNC), GL_GREATER);
    EXPECT_FLOAT_EQ(qxt_GetFloat(GL_ALPHA_TEST_REF), 0.016f);
}

TEST_F(GLState, MatrixModeAndGetMatrixFollowTheirTables)
{
    const GLenum modes[3] = { GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE };
    for (int code = 0; code < 3; ++code) {
        qx_MatrixMode(code);
        EXPECT_EQ(qxt_GetInt(GL_MATRIX_MODE), static_cast<int>(modes[code])) << code;
        // Each stack gets a translation of its own, read back by code.
        glLoadIdentity();
        glTranslatef(static_cast<float>(code + 1), 0.0f, 0.0f);
    }
    // Codes outside 0 to 2 must leave the mode alone. The last pass of the loop left GL_TEXTURE,
    // so a fallback to modelview or projection would show.
    qx_MatrixMode(3);
    EXPECT_EQ(qxt_GetInt(GL_MATRIX_MODE), GL_TEXTURE);
    qx_MatrixMode(-1);
    EXPECT_EQ(qxt_GetInt(GL_MATRIX_MODE), GL_TEXTURE);

    // The current mode stays GL_TEXTURE during these reads, so the matrix has to be chosen by the
    // code and not by the mode. Element 12 is the x translation: code 0 reads 1, code 1 reads 2
    // and code 2 reads 3.
    for (int code = 0; code < 3; ++code) {
        float m[16];
        qx_GetMatrix(code, m);
        EXPECT_FLOAT_EQ(m[12], static_cast<float>(code + 1)) << code;
    }
    float m[16];
    // The fill value shows whether an unknown code writes to the caller's buffer. All 16 floats
    // must survive, so a caller passing such a code keeps whatever the buffer held.
    for (float& f : m) f = 42.0f;
    qx_GetMatrix(5, m);
    for (float f : m) EXPECT_EQ(f, 42.0f);
}

// Code 0 stands for the 1D target and code 1 for the 2D target, for enabling, disabling and
// binding alike; other codes do nothing.
TEST_F(GLState, TextureCodesPickTheTarget)
{
    qx_TextureDisable(1);
    EXPECT_FALSE(qxt_IsEnabled(GL_TEXTURE_2D));
    qx_TextureEnable(0);
    EXPECT_TRUE(qxt_IsEnabled(GL_TEXTURE_1D));
    qx_TextureDisable(0);
    EXPECT_FALSE(qxt_IsEnabled(GL_TEXTURE_1D));
    qx_TextureEnable(1);
    EXPECT_TRUE(qxt_IsEnabled(GL_TEXTURE_2D));
    // At this point 2D is on and 1D is off, so an unknown code that fell through to either target
    // would change one of the two on the enable or on the disable.
    qx_TextureEnable(4);
    qx_TextureDisable(4);
    EXPECT_TRUE(qxt_IsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(qxt_IsEnabled(GL_TEXTURE_1D));

    GLuint tex[2];
    glGenTextures(2, tex);
    // The first bind ties a texture name to its target for good. Each name is therefore used with
    // one code only, since binding it to the other target later would raise a GL error.
    qx_BindTexture(1, tex[0]);
    qx_BindTexture(0, tex[1]);
    EXPECT_EQ(qxt_GetInt(GL_TEXTURE_BINDING_2D), static_cast<int>(tex[0]));
    EXPECT_EQ(qxt_GetInt(GL_TEXTURE_BINDING_1D), static_cast<int>(tex[1]));
    // Binding 0 would clear a binding if code 2 reached a target. The 2D binding still holds
    // tex[0] afterwards.
    qx_BindTexture(2, 0);
    EXPECT_EQ(qxt_GetInt(GL_TEXTURE_BINDING_2D), static_cast<int>(tex[0]));
    glDeleteTextures(2, tex);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLState, CullAndDepthCodesEnableAndSetTheMode)
{
    // Code 2 is put between the others because codes 0 and 1 both give GL_BACK, which is also the
    // start-up mode: each must really change the mode back. Code 7 comes last and has no mode of
    // its own, so it enables culling and keeps the GL_FRONT_AND_BACK set just before.
    struct {
        int code;
        GLenum mode;
    } cull[] = { { 2, GL_FRONT_AND_BACK }, { 0, GL_BACK }, { 2, GL_FRONT_AND_BACK }, { 1, GL_BACK }, { 2, GL_FRONT_AND_BACK }, { 7, GL_FRONT_AND_BACK } };
    for (auto& c : cull) {
        // Culling is switched off before each call, so the enable seen afterwards can come only
        // from qx_CullFaceEnable.
        glDisable(GL_CULL_FACE);
        qx_CullFaceEnable(c.code);
        EXPECT_TRUE(qxt_IsEnabled(GL_CULL_FACE)) << c.code;
        EXPECT_EQ(qxt_GetInt(GL_CULL_FACE_MODE), static_cast<int>(c.mode)) << c.code;
    }

    // The codes follow the order of GL's own constants, which are consecutive from GL_NEVER: code
    // 3 is GL_LEQUAL, the start-up function.
    const GLenum funcs[8] = { GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS };
    for (int code = 0; code < 8; ++code) {
        glDisable(GL_DEPTH_TEST);
        qx_DepthEnable(code);
        EXPECT_TRUE(qxt_IsEnabled(GL_DEPTH_TEST)) << code;
        EXPECT_EQ(qxt_GetInt(GL_DEPTH_FUNC), static_cast<int>(funcs[code])) << code;
    }
    // Code 4 sets GL_GREATER as a known starting point. The unknown code 9 then still switches the
    // depth test on but leaves that function in place.
    qx_DepthEnable(4);
    glDisable(GL_DEPTH_TEST);
    qx_DepthEnable(9);
    EXPECT_TRUE(qxt_IsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(qxt_GetInt(GL_DEPTH_FUNC), GL_GREATER);
}

TEST_F(GLState, LineStipplePatterns)
{
    // Codes 1 and 2 have patterns of their own; 0, 7 and -1 share 0x0101. The factor is passed on
    // unchanged and stretches each pattern bit: 0x00FF at factor 1 gives 8 pixels on and 8 off,
    // and 0x1C47 at factor 3 repeats every 48 pixels.
    struct {
        int factor, code, pattern;
    } cases[] = {
        { 1, 1, 0x00FF }, { 3, 2, 0x1C47 }, { 2, 0, 0x0101 }, { 4, 7, 0x0101 }, { 1, -1, 0x0101 }
    };
    for (auto& c : cases) {
        qx_LineStippleDisable();
        EXPECT_FALSE(qxt_IsEnabled(GL_LINE_STIPPLE));
        qx_LineStippleEnable(c.factor, c.code);
        EXPECT_TRUE(qxt_IsEnabled(GL_LINE_STIPPLE)) << c.code;
        EXPECT_EQ(qxt_GetInt(GL_LINE_STIPPLE_PATTERN), c.pattern) << c.code;
        EXPECT_EQ(qxt_GetInt(GL_LINE_STIPPLE_REPEAT), c.factor) << c.code;
    }
    // The user variant takes the 16-bit pattern itself where qx_LineStippleEnable takes a code.
    qx_LineStippleUserEnable(5, 0xABCD);
    EXPECT_EQ(qxt_GetInt(GL_LINE_STIPPLE_PATTERN), 0xABCD);
    EXPECT_EQ(qxt_GetInt(GL_LINE_STIPPLE_REPEAT), 5);
    qx_LineStippleDisable();
    EXPECT_FALSE(qxt_IsEnabled(GL_LINE_STIPPLE));
}

TEST_F(GLState, BlendLightingAndAntiAliasGroups)
{
    qx_BlendDisable();
    EXPECT_FALSE(qxt_IsEnabled(GL_BLEND));
    // The arguments are GL's blend factors, not table codes. GL_ONE for both differs from the
    // start-up pair, so the reads below show that the call set them.
    qx_BlendEnable(GL_ONE, GL_ONE);
    EXPECT_TRUE(qxt_IsEnabled(GL_BLEND));
    EXPECT_EQ(qxt_GetInt(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(qxt_GetInt(GL_BLEND_DST), GL_ONE);

    qx_LightingDisable();
    EXPECT_FALSE(qxt_IsEnabled(GL_LIGHTING));
    qx_LightingEnable();
    EXPECT_TRUE(qxt_IsEnabled(GL_LIGHTING));

    // Smoothing and its hint are first set to the opposite of what is expected, because
    // qx_Game_init or the driver could already have left them as qxu_AntiAliaseEnable does.
    glDisable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
    qxu_AntiAliaseEnable();
    EXPECT_TRUE(qxt_IsEnabled(GL_LINE_SMOOTH));
    EXPECT_EQ(qxt_GetInt(GL_LINE_SMOOTH_HINT), GL_NICEST);
    qxu_AntiAliaseDisable();
    EXPECT_FALSE(qxt_IsEnabled(GL_LINE_SMOOTH));
}

TEST_F(GLState, FogTakesTheStoredColourOnlyWhenEnabled)
{
    // GL's fog colour is zeroed first, so the white read back below must come from the colour the
    // library stores.
    glFogfv(GL_FOG_COLOR, std::vector<float>{ 0.0f, 0.0f, 0.0f, 0.0f }.data());
    qx_FogEnable(0.25f, GL_EXP2);
    EXPECT_TRUE(qxt_IsEnabled(GL_FOG));
    ExpectFloats(qxt_GetFloats(GL_FOG_COLOR, 4), { 1.0f, 1.0f, 1.0f, 1.0f }, "default fog colour");
    EXPECT_EQ(qxt_GetInt(GL_FOG_MODE), GL_EXP2);
    EXPECT_FLOAT_EQ(qxt_GetFloat(GL_FOG_DENSITY), 0.25f);
    EXPECT_EQ(qxt_GetInt(GL_FOG_HINT), GL_FASTEST);
    // Start and end are set even for GL_EXP2, where GL uses only the density. They matter in
    // GL_LINEAR mode: with 1 and 5, a fragment at distance 3 keeps (5 - 3) / (5 - 1), or half, of
    // its own colour.
    EXPECT_FLOAT_EQ(qxt_GetFloat(GL_FOG_START), 1.0f);
    EXPECT_FLOAT_EQ(qxt_GetFloat(GL_FOG_END), 5.0f);
    qx_FogDisable();
    EXPECT_FALSE(qxt_IsEnabled(GL_FOG));

    float c[4] = { 0.1f, 0.2f, 0.3f, 0.4f };
    // Setting the colour only stores it, so a caller must follow with qx_FogEnable before GL sees
    // it. The checks below find the old white and fog still off until that call.
    qx_FogSetColor4fv(c);
    ExpectFloats(qxt_GetFloats(GL_FOG_COLOR, 4), { 1.0f, 1.0f, 1.0f, 1.0f }, "storing changes nothing in GL");
    EXPECT_FALSE(qxt_IsEnabled(GL_FOG));
    qx_FogEnable(0.5f, GL_LINEAR);
    ExpectFloats(qxt_GetFloats(GL_FOG_COLOR, 4), { 0.1f, 0.2f, 0.3f, 0.4f }, "stored fog colour");
    EXPECT_EQ(qxt_GetInt(GL_FOG_MODE), GL_LINEAR);
}

TEST_F(GLState, LightingfvPlacesTheLightAndLeavesLightingOff)
{
    // Half grey makes the white found at the end provable: qx_Lightingfv overwrites the current
    // colour, so callers have to set theirs again afterwards.
    glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
    // With w = 1 the light has a place, unlike the directional start-up light. The modelview
    // matrix in force at the call applies to it, and the same numbers come back because this case
    // leaves that matrix untouched.
    float pos[4] = { 10.0f, -20.0f, 30.0f, 1.0f };
    qx_Lightingfv(pos);
    ExpectFloats(qxt_GetLight(GL_LIGHT0, GL_SPECULAR), { 1.0f, 1.0f, 1.0f, 1.0f }, "specular");
    ExpectFloats(qxt_GetLight(GL_LIGHT0, GL_AMBIENT), { 0.4f, 0.4f, 0.4f, 1.0f }, "ambient");
    ExpectFloats(qxt_GetLight(GL_LIGHT0, GL_DIFFUSE), { 1.0f, 1.0f, 1.0f, 1.0f }, "diffuse");
    ExpectFloats(qxt_GetLight(GL_LIGHT0, GL_POSITION), { 10.0f, -20.0f, 30.0f, 1.0f }, "position");
    ExpectFloats(qxt_GetFloats(GL_LIGHT_MODEL_AMBIENT, 4), { 0.4f, 0.4f, 0.4f, 1.0f }, "model ambient");
    EXPECT_EQ(qxt_GetInt(GL_LIGHT_MODEL_LOCAL_VIEWER), 1);
    EXPECT_TRUE(qxt_IsEnabled(GL_LIGHT0));
    // qx_Game_init had switched lighting on and the call switches it off, while light 0 itself
    // stays enabled. Drawing lit geometry afterwards needs qx_LightingEnable.
    EXPECT_FALSE(qxt_IsEnabled(GL_LIGHTING));
    ExpectFloats(qxt_GetFloats(GL_CURRENT_COLOR, 4), { 1.0f, 1.0f, 1.0f, 1.0f }, "current colour");
}

TEST_F(GLStateRaw, FrameBracketClearsToTheStoredColour)
{
    // The colour set when the library loaded is opaque black.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    // White was put into GL directly, so a black pixel shows that the bracket applies its stored
    // colour and does not rely on GL's current one.
    qxu_LoopStart();
    qxt_Pixel p = qxt_ReadPixel(10, 10);
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 0);
    qxu_LoopEnd(m_dc);

    // This call updates both places: GL's clear value, read back at once, and the stored colour
    // that the frames below clear to.
    qx_ClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    ExpectFloats(qxt_GetFloats(GL_COLOR_CLEAR_VALUE, 4), { 0.2f, 0.3f, 0.4f, 1.0f }, "clear value");
    for (int frame = 0; frame < 3; ++frame) {
        // Whatever else sets the GL clear colour, the bracket clears to the
        // stored one.
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        // Projection and modelview are disturbed and the texture stack is left current. The
        // bracket must therefore select modelview by itself before it loads the identity;
        // otherwise the identity would land on the texture stack.
        glMatrixMode(GL_PROJECTION);
        glTranslatef(1.0f, 2.0f, 3.0f);
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(5.0f, 0.0f, 0.0f);
        glMatrixMode(GL_TEXTURE);
        qxu_LoopStart();
        p = qxt_ReadPixel(320, 240);
        // The stored 0.2, 0.3 and 0.4 scale by 255 to 51, 76.5 and 102. The margin of 1 lets the
        // driver round 76.5 either way.
        EXPECT_NEAR(p.r, 51, 1) << frame;
        EXPECT_NEAR(p.g, 77, 1) << frame;
        EXPECT_NEAR(p.b, 102, 1) << frame;
        EXPECT_EQ(qxt_GetInt(GL_MATRIX_MODE), GL_MODELVIEW);
        ExpectFloats(Matrix(GL_MODELVIEW_MATRIX), { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }, "identity");
        // The swap goes to the named window, or to the current one.
        qxu_LoopEnd(frame == 1 ? nullptr : m_dc);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // qx_Clear clears colour and depth with what GL has.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClearDepth(0.5);
    // glClear leaves the depth buffer alone while depth writes are masked, so the mask has to be
    // on for the 0.5 to arrive.
    glDepthMask(GL_TRUE);
    qx_Clear();
    EXPECT_EQ(qxt_ReadPixel(1, 1).g, 255);
    float depth = 0.0f;
    glReadPixels(1, 1, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    // The margin allows for the depth buffer's fixed-point steps, which are about 1.5e-5 wide with
    // 16 bits.
    EXPECT_NEAR(depth, 0.5f, 1e-3f);
    qx_SwapBuffer(m_dc, 0);
}

TEST_F(GLState, SetModelViewAndProjectionLoadTheMatrix)
{
    float m[16] = { 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1 };
    glMatrixMode(GL_MODELVIEW);
    // The matrix is made non-identity first: a call that multiplied instead of loading would carry
    // the 9s into the result.
    glTranslatef(9.0f, 9.0f, 9.0f);
    qxu_SetModelView(m);
    EXPECT_EQ(qxt_GetInt(GL_MATRIX_MODE), GL_MODELVIEW);
    ExpectFloats(Matrix(GL_MODELVIEW_MATRIX), std::vector<float>(m, m + 16), "modelview");
    glMatrixMode(GL_PROJECTION);
    glTranslatef(9.0f, 9.0f, 9.0f);
    // Modelview is made current again so that qxu_SetProjection has to switch stacks itself. It
    // leaves GL_PROJECTION current, and a caller that goes on to place objects must switch back.
    glMatrixMode(GL_MODELVIEW);
    qxu_SetProjection(m);
    EXPECT_EQ(qxt_GetInt(GL_MATRIX_MODE), GL_PROJECTION);
    ExpectFloats(Matrix(GL_PROJECTION_MATRIX), std::vector<float>(m, m + 16), "projection");
}

TEST_F(GLState, WrappersMatchTheGLCallsTheyStandFor)
{
    // Both sides are plain function pointers, so the lambdas cannot capture and each repeats its
    // arguments. A change to one side has to be made to the other.
    struct Case {
        const char* name;
        void (*ours)();
        void (*gl)();
    };
    const Case cases[] = {
        { "Rotate", [] { qx_Rotate(30.0f, 0.0f, 0.0f, 1.0f); }, [] { glRotatef(30.0f, 0.0f, 0.0f, 1.0f); } },
        { "Scale", [] { qx_Scale(2.0f, 3.0f, 4.0f); }, [] { glScalef(2.0f, 3.0f, 4.0f); } },
        { "Translate", [] { qx_Translate(1.0f, 2.0f, 3.0f); }, [] { glTranslatef(1.0f, 2.0f, 3.0f); } },
        { "MultMatrix",
          [] { const float m[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 1, 1, 1, 1}; qx_MultMatrix(m); },
          [] { const float m[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 1, 1, 1, 1}; glMultMatrixf(m); } },
        { "Ortho", [] { qx_Ortho(0, 640, 0, 480, -1, 1); }, [] { glOrtho(0, 640, 0, 480, -1, 1); } },
        { "Frustum", [] { qx_Frustum(-1, 1, -1, 1, 1, 100); }, [] { glFrustum(-1, 1, -1, 1, 1, 100); } },
        { "Perspective", [] { qxu_Perspective(45, 1.333, 1, 500); }, [] { gluPerspective(45, 1.333, 1, 500); } },
        { "LookAt", [] { qxu_LookAt(1, 2, 3, 0, 0, 0, 0, 0, 1); }, [] { gluLookAt(1, 2, 3, 0, 0, 0, 0, 0, 1); } },
        { "Push/Pop",
          [] { qx_PushMatrix(); qx_Translate(7, 7, 7); qx_PopMatrix(); qx_LoadIdentity(); qx_Scale(2, 2, 2); },
          [] { glLoadIdentity(); glScalef(2, 2, 2); } },
    };
    // Each pair starts from the identity on the same stack: the wrapper's result is copied out,
    // the identity is loaded again, and GL's own call supplies the expected matrix. Nothing
    // carries over from one case to the next.
    for (const Case& c : cases) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        c.ours();
        std::vector<float> ours = Matrix(GL_MODELVIEW_MATRIX);
        glLoadIdentity();
        c.gl();
        ExpectFloats(ours, Matrix(GL_MODELVIEW_MATRIX), c.name);
    }

    qx_Viewport(10, 20, 300, 200);
    int vp[4];
    qx_GetViewport(vp);
    EXPECT_EQ(vp[0], 10);
    EXPECT_EQ(vp[1], 20);
    EXPECT_EQ(vp[2], 300);
    EXPECT_EQ(vp[3], 200);
    int vp2[4];
    qx_GetIntegerv(GL_VIEWPORT, vp2);
    EXPECT_EQ(std::memcmp(vp, vp2, sizeof vp), 0);
    // GL converts the integer viewport to floats on this query; index 2 is the width.
    float fv[4];
    qx_GetFloatv(GL_VIEWPORT, fv);
    EXPECT_FLOAT_EQ(fv[2], 300.0f);
    GLboolean b = GL_FALSE;
    qx_GetBooleanv(GL_DEPTH_TEST, &b);
    EXPECT_EQ(b, GL_TRUE);

    qx_LineWidth(3.0f);
    EXPECT_FLOAT_EQ(qxt_GetFloat(GL_LINE_WIDTH), 3.0f);
    qx_ShadeModel(GL_FLAT);
    EXPECT_EQ(qxt_GetInt(GL_SHADE_MODEL), GL_FLAT);
    qx_PolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // GL returns two values for GL_POLYGON_MODE, front and back, so the array needs room for both.
    int pm[2];
    glGetIntegerv(GL_POLYGON_MODE, pm);
    EXPECT_EQ(pm[0], GL_LINE);
    // The mode changes to GL_FILL between push and pop, so finding GL_LINE afterwards proves that
    // the pop restored the polygon group.
    qx_PushAttrib(GL_POLYGON_BIT);
    qx_PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    qx_PopAttrib();
    glGetIntegerv(GL_POLYGON_MODE, pm);
    EXPECT_EQ(pm[0], GL_LINE);

    qx_Color4f(0.25f, 0.5f, 0.75f, 1.0f);
    float c[4];
    qx_GetColor4fv(c);
    ExpectFloats(std::vector<float>(c, c + 4), { 0.25f, 0.5f, 0.75f, 1.0f }, "Color4f");
    const float c2[4] = { 1.0f, 0.0f, 0.5f, 0.5f };
    qx_Color4fv(c2);
    qx_GetColor4fv(c);
    ExpectFloats(std::vector<float>(c, c + 4), { 1.0f, 0.0f, 0.5f, 0.5f }, "Color4fv");

    // GL starts with dithering enabled, so it is disabled first to make both calls change
    // something.
    qx_Disable(GL_DITHER);
    EXPECT_FALSE(qxt_IsEnabled(GL_DITHER));
    qx_Enable(GL_DITHER);
    EXPECT_TRUE(qxt_IsEnabled(GL_DITHER));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLState, DisplayListsCompileCallAndDelete)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel when the viewport is 640 by 480, so feedback returns window
    // coordinates equal to the vertex: x = 100 becomes 100/320 - 1 = -0.6875 and maps back to 320
    // * 0.3125 = 100.
    glOrtho(0, 640, 0, 480, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The return value is the first of two consecutive names, and 0 means failure. Only the first
    // is compiled; both are deleted at the end.
    unsigned first = qx_GenLists(2);
    ASSERT_NE(first, 0u);
    // GL_COMPILE records without drawing, so the point can appear in the feedback only through
    // qx_CallList. State queries such as the one below are never recorded and run at once.
    qx_NewList(first);
    EXPECT_EQ(qxt_GetInt(GL_LIST_MODE), GL_COMPILE);
    qx_Begin(GL_POINTS);
    glVertex2f(100.0f, 200.0f);
    qx_End();
    qx_EndList();
    EXPECT_TRUE(glIsList(first));

    qxt_BeginFeedback();
    qx_CallList(first);
    auto items = qxt_EndFeedback();
    // The size check is fatal because the lines below index the first item.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(static_cast<int>(items[0].token), GL_POINT_TOKEN);
    EXPECT_FLOAT_EQ(items[0].vertices[0].x, 100.0f);
    EXPECT_FLOAT_EQ(items[0].vertices[0].y, 200.0f);

    qx_DeleteLists(first, 2);
    EXPECT_FALSE(glIsList(first));
}

TEST_F(GLState, WglWrappersMakeAndDropContexts)
{
    // The fixture's context is remembered because it must be current again before the case ends;
    // the tear-down and the checks below count on it.
    HGLRC mine = qxp_GLCurrentContext();
    HGLRC rc = qx_wglCreateContext(m_dc);
    ASSERT_NE(rc, nullptr) << qxp_GLError();
    EXPECT_EQ(qx_wglMakeCurrent(m_dc, rc), 1);
    EXPECT_EQ(qxp_GLCurrentContext(), rc);
    // glGetString returns null when no context is current, so this shows that the new one really
    // works and is not merely recorded.
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
    // The old context is made current before rc is deleted, so the thread is never left without
    // one.
    EXPECT_EQ(qx_wglMakeCurrent(m_dc, mine), 1);
    EXPECT_EQ(qx_wglDeleteContext(rc), 1);
    // Deleting null reports failure with 0 and must not disturb the current context.
    EXPECT_EQ(qx_wglDeleteContext(nullptr), 0);
    EXPECT_EQ(qxp_GLCurrentContext(), mine);
    EXPECT_EQ(qx_wglMakeCurrent(nullptr, mine), 0);
}

TEST_F(GLStateRaw, EntryPointsAreFetchedOnlyForListedExtensions)
{
    EXPECT_EQ(qx_glMultiTexCoord2fARB, nullptr);
    EXPECT_EQ(qx_glVertexPointerEXT, nullptr);
    init_math();
    qx_Game_init();
    // The table copies the pointer values, so it has to be built after qx_Game_init; earlier it
    // would hold only nulls.
    const struct {
        const char* ext;
        void* ptr;
    } fetched[] = {
        { "GL_ARB_multitexture", reinterpret_cast<void*>(qx_glMultiTexCoord2fARB) },
        { "GL_ARB_multitexture", reinterpret_cast<void*>(qx_glActiveTextureARB) },
        { "GL_ARB_multitexture", reinterpret_cast<void*>(qx_glClientActiveTextureARB) },
        { "GL_EXT_point_parameters", reinterpret_cast<void*>(qx_glPointParameterfEXT) },
        { "GL_EXT_point_parameters", reinterpret_cast<void*>(qx_glPointParameterfvEXT) },
        { "GL_EXT_vertex_array", reinterpret_cast<void*>(qx_glArrayElementEXT) },
        { "GL_EXT_vertex_array", reinterpret_cast<void*>(qx_glColorPointerEXT) },
        { "GL_EXT_vertex_array", reinterpret_cast<void*>(qx_glDrawArraysEXT) },
        { "GL_EXT_vertex_array", reinterpret_cast<void*>(qx_glEdgeFlagPointerEXT) },
        { "GL_EXT_vertex_array", reinterpret_cast<void*>(qx_glGetPointervEXT) },
        { "GL_EXT_vertex_array", reinterpret_cast<void*>(qx_glIndexPointerEXT) },
        { "GL_EXT_vertex_array", reinterpret_cast<void*>(qx_glNormalPointerEXT) },
        { "GL_EXT_vertex_array", reinterpret_cast<void*>(qx_glTexCoordPointerEXT) },
        { "GL_EXT_vertex_array", reinterpret_cast<void*>(qx_glVertexPointerEXT) },
    };
    // The check works in both directions, so it holds on drivers with and without each extension:
    // a listed one must have given a pointer and an unlisted one must have left null.
    for (const auto& f : fetched) EXPECT_EQ(f.ptr != nullptr, qxp_GLHasExtension(f.ext)) << f.ext;

    // The driver hands out a pointer for a made-up name; the list decides.
    EXPECT_EQ(qxh_GetExtensionProc("GL_QX_made_up_extension", "glQxMadeUpFunction"), nullptr);
    // glBegin is a real GL function, yet the result is null because the extension named with it is
    // not listed.
    EXPECT_EQ(qxh_GetExtensionProc("GL_QX_made_up_extension", "glBegin"), nullptr);
    // Unlike the table above, this line needs a driver that lists GL_ARB_multitexture and fails on
    // one that does not.
    EXPECT_NE(qxh_GetExtensionProc("GL_ARB_multitexture", "glActiveTextureARB"), nullptr);
}

TEST_F(GLState, VertexArrayWrappersDrawWithOrWithoutTheEntryPoints)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 0, 480, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    // With lighting on, feedback would report lit colours instead of those in the colour array,
    // and the green check below would no longer test the array.
    glDisable(GL_LIGHTING);
    // GL keeps the addresses and reads the data at draw time, so the arrays must stay alive
    // through both passes. Each holds three vertices: 3 floats for a position or normal, 4 for a
    // colour and 2 for a texture coordinate.
    static const float verts[9] = { 10, 10, 0, 100, 10, 0, 10, 100, 0 };
    static const float colours[12] = { 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1 };
    static const float normals[9] = { 0, 0, 1, 0, 0, 1, 0, 0, 1 };
    static const float coords[6] = { 0, 0, 1, 0, 0, 1 };

    // The first pass uses whatever qx_Game_init fetched, and the second clears the pointers. Both
    // must give the same feedback, so the order matters: once cleared, the pointers stay null for
    // the rest of the case.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            // A driver without the extension: the wrappers fall back to GL
            // 1.1's own vertex arrays.
            qx_glArrayElementEXT = nullptr;
            qx_glColorPointerEXT = nullptr;
            qx_glDrawArraysEXT = nullptr;
            qx_glGetPointervEXT = nullptr;
            qx_glNormalPointerEXT = nullptr;
            qx_glTexCoordPointerEXT = nullptr;
            qx_glVertexPointerEXT = nullptr;
            qx_glEdgeFlagPointerEXT = nullptr;
            qx_glIndexPointerEXT = nullptr;
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // Stride 0 means tightly packed, and the 3 after it is the number of vertices, an argument
        // that GL 1.1's own pointer calls do not take.
        qx_VertexPointerEXT(3, GL_FLOAT, 0, 3, verts);
        qx_ColorPointerEXT(4, GL_FLOAT, 0, 3, colours);
        qx_NormalPointerEXT(GL_FLOAT, 0, 3, normals);
        qx_TexCoordPointerEXT(2, GL_FLOAT, 0, 3, coords);
        // Null is acceptable for edge flags and indices because those two arrays are not enabled,
        // so GL never reads them.
        qx_EdgeFlagPointerEXT(0, 3, nullptr);
        qx_IndexPointerEXT(GL_INT, 0, 3, nullptr);
        void* got = nullptr;
        qx_GetPointervEXT(GL_VERTEX_ARRAY_POINTER, &got);
        EXPECT_EQ(got, verts) << pass;

        qxt_BeginFeedback();
        qx_DrawArraysEXT(GL_TRIANGLES, 0, 3);
        glBegin(GL_POINTS);
        // Vertex 1 is at (100, 10), and the element call has to stand between glBegin and glEnd to
        // emit it as a point.
        qx_ArrayElementEXT(1);
        glEnd();
        auto items = qxt_EndFeedback();
        ASSERT_EQ(items.size(), 2u) << pass;
        ASSERT_EQ(items[0].vertices.size(), 3u) << pass;
        EXPECT_FLOAT_EQ(items[0].vertices[1].x, 100.0f) << pass;
        // Vertex 1 is the green one, and vertex 2 has texture coordinates (0, 1). Together with
        // the position these show that three different arrays were read at the right index.
        EXPECT_FLOAT_EQ(items[0].vertices[1].g, 1.0f) << pass;
        EXPECT_FLOAT_EQ(items[0].vertices[2].t, 1.0f) << pass;
        EXPECT_EQ(static_cast<int>(items[1].token), GL_POINT_TOKEN) << pass;
        EXPECT_FLOAT_EQ(items[1].vertices[0].x, 100.0f) << pass;
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << pass;
    }
}

TEST_F(GLState, SpareMatricesAndCloseAreHarmless)
{
    // The spare matrices are three blocks made once and given back by the
    // close; neither they nor qx_Game_close touch the GL state, the light
    // or the fetched entry points.
    const qxt_GLState before = qxt_TakeGLState();
    const std::vector<float> specular = qxt_GetLight(GL_LIGHT0, GL_SPECULAR);
    const std::vector<float> position = qxt_GetLight(GL_LIGHT0, GL_POSITION);
    const int depthFunc = qxt_GetInt(GL_DEPTH_FUNC);
    const int blendDst = qxt_GetInt(GL_BLEND_DST);
    void* const activeTexture = reinterpret_cast<void*>(qx_glActiveTextureARB);
    void* const vertexPointer = reinterpret_cast<void*>(qx_glVertexPointerEXT);
    // The number of live allocations behind one matrix is measured here, not assumed, so the
    // checks below hold even if CQXMatrix allocates more inside. With 2 per matrix, the three
    // would count 6.
    long perMatrix = 0;
    {
        qxt_AllocationCount count;
        CQXMatrix* m = new CQXMatrix;
        perMatrix = count.Live();
        delete m;
        ASSERT_EQ(0, count.Live());
    }
    // With a count of 0 the checks for 3 * perMatrix would pass without any matrix being made.
    ASSERT_GT(perMatrix, 0);
    {
        qxt_AllocationCount count;
        qxh_Matrix_init();
        EXPECT_EQ(3 * perMatrix, count.Live()) << "the first init makes the three matrices";
        qxh_Matrix_init();
        EXPECT_EQ(3 * perMatrix, count.Live()) << "a second init makes none";
        qxh_Matrix_close();
        EXPECT_EQ(0, count.Live()) << "the close gives all three back";
        qxh_Matrix_close();
        EXPECT_EQ(0, count.Live()) << "a second close gives back nothing more";
        qx_Game_close();
        EXPECT_EQ(0, count.Live());
        // A close must leave the library ready to start over, so the init is run once more after
        // both closes and has to allocate all three again.
        qxh_Matrix_init();
        EXPECT_EQ(3 * perMatrix, count.Live()) << "after a close the matrices are made again";
        qxh_Matrix_close();
        EXPECT_EQ(0, count.Live());
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const qxt_GLState after = qxt_TakeGLState();
    EXPECT_TRUE(before == after) << before.Diff(after);
    // The light values and entry points are compared one by one against the copies taken at the
    // start, in addition to the whole snapshot.
    ExpectFloats(qxt_GetLight(GL_LIGHT0, GL_SPECULAR), specular, "specular");
    ExpectFloats(qxt_GetLight(GL_LIGHT0, GL_POSITION), position, "position");
    EXPECT_EQ(depthFunc, qxt_GetInt(GL_DEPTH_FUNC));
    EXPECT_EQ(blendDst, qxt_GetInt(GL_BLEND_DST));
    EXPECT_TRUE(qxt_IsEnabled(GL_LIGHTING));
    EXPECT_TRUE(qxt_IsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(activeTexture, reinterpret_cast<void*>(qx_glActiveTextureARB));
    EXPECT_EQ(vertexPointer, reinterpret_cast<void*>(qx_glVertexPointerEXT));
}
