// Tests of picking on a real context: the pick-id counter, the selection
// bracket's state, and which named object a pick at a screen point hits.
#include "GLContext.h"
#include "QXGL.h"
#include "QXMath.h"

#include <vector>

namespace {

class GLPick : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        init_math();
        qx_Game_init();
        glViewport(0, 0, 640, 480);
    }

    // A square of half size h at (x, y) in the plane z = -10, facing the eye.
    static void Square(float x, float y, float h)
    {
        glBegin(GL_QUADS);
        glVertex3f(x - h, y - h, -10.0f);
        glVertex3f(x + h, y - h, -10.0f);
        glVertex3f(x + h, y + h, -10.0f);
        glVertex3f(x - h, y + h, -10.0f);
        glEnd();
    }

    // The names of every hit record in the pick buffer.
    static std::vector<GLuint> HitNames(const GLuint* buf, int hits)
    {
        std::vector<GLuint> names;
        int i = 0;
        for (int h = 0; h < hits && i < QX_PICK_BUFFER_SIZE; ++h) {
            const GLuint count = buf[i];
            for (GLuint k = 0; k < count && i + 3 + static_cast<int>(k) < QX_PICK_BUFFER_SIZE; ++k)
                names.push_back(buf[i + 3 + k]);
            i += 3 + static_cast<int>(count);
        }
        return names;
    }

    // Draws two named squares: 7 at the centre of the view, 9 above it.
    static void DrawScene()
    {
        qxu_Select_LoadName(7);
        Square(0.0f, 0.0f, 1.0f);
        qxu_Select_LoadName(9);
        Square(0.0f, 3.0f, 1.0f);
    }
};

}   // namespace

TEST_F(GLPick, IdCounterCountsFromOneAfterReset)
{
    EXPECT_EQ(qxu_Select_ID_GetNum(), 1);
    EXPECT_EQ(qxu_Select_ID_GetNum(), 2);
    EXPECT_EQ(qxu_Select_ID_GetNum(), 3);
    qxu_Select_ID_Reset();
    EXPECT_EQ(qxu_Select_ID_GetNum(), 1);
    EXPECT_EQ(qxu_Select_ID_GetNum(), 2);
    qxu_Select_ID_Reset();
    qxu_Select_ID_Reset();
    EXPECT_EQ(qxu_Select_ID_GetNum(), 1);
}

TEST_F(GLPick, SelectionBracketSetsAndRestoresState)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, -2, 2);
    std::vector<float> projection = qxt_GetFloats(GL_PROJECTION_MATRIX, 16);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    std::vector<float> modelview = qxt_GetFloats(GL_MODELVIEW_MATRIX, 16);

    qxu_Select_Init(nullptr, 45.0f, 0.0f, 480.0f, 320.0f, 240.0f);
    EXPECT_EQ(qxt_GetInt(GL_RENDER_MODE), GL_SELECT);
    EXPECT_FALSE(qxt_IsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(qxt_GetInt(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(qxt_GetInt(GL_NAME_STACK_DEPTH), 1);
    EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), 2);
    EXPECT_EQ(qxt_GetInt(GL_PROJECTION_STACK_DEPTH), 2);
    GLuint* buf = qxu_Select_GetBuffer(nullptr);
    ASSERT_NE(buf, nullptr);

    EXPECT_EQ(qxt_GetInt(GL_RENDER_MODE), GL_RENDER);
    EXPECT_TRUE(qxt_IsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(qxt_GetInt(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(qxt_GetInt(GL_PROJECTION_STACK_DEPTH), 1);
    EXPECT_EQ(qxt_GetFloats(GL_PROJECTION_MATRIX, 16), projection);
    EXPECT_EQ(qxt_GetFloats(GL_MODELVIEW_MATRIX, 16), modelview);
    EXPECT_EQ(qxu_Select_GetCount(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLPick, PickAtAScreenPointHitsTheObjectThere)
{
    struct Case {
        float x, y;   // screen point, y counted from the top
        std::vector<GLuint> names;
    };
    // Square 9 sits 3 units above the centre at depth 10: with a 45-degree
    // view that is about 174 pixels up, so y = 240 - 174 from the top.
    const Case cases[] = {
        { 320.0f, 240.0f, { 7 } },
        { 320.0f, 66.0f, { 9 } },
        { 320.0f, 414.0f, {} },
        { 20.0f, 240.0f, {} },
    };
    for (const Case& c : cases) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        qxu_Select_Init(nullptr, 45.0f, 0.0f, 480.0f, c.x, c.y);
        DrawScene();
        GLuint* buf = qxu_Select_GetBuffer(nullptr);
        EXPECT_EQ(qxu_Select_GetCount(), static_cast<int>(c.names.size())) << c.x << "," << c.y;
        EXPECT_EQ(HitNames(buf, qxu_Select_GetCount()), c.names) << c.x << "," << c.y;
    }
}

TEST_F(GLPick, PickNamesComeFromTheIdCounter)
{
    qxu_Select_ID_Reset();
    qxu_Select_Init(nullptr, 45.0f, 0.0f, 480.0f, 320.0f, 240.0f);
    const int first = qxu_Select_ID_GetNum();
    qxu_Select_LoadName(first);
    Square(-0.5f, 0.0f, 1.0f);
    const int second = qxu_Select_ID_GetNum();
    qxu_Select_LoadName(second);
    Square(0.5f, 0.0f, 1.0f);
    GLuint* buf = qxu_Select_GetBuffer(nullptr);
    ASSERT_EQ(qxu_Select_GetCount(), 2);
    EXPECT_EQ(HitNames(buf, 2), (std::vector<GLuint>{ 1, 2 }));
}
