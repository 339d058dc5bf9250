// QXEffLine.cpp: points, lines and polygons in one colour (preset 4).
#include "QXEffLine.h"

#include "QXGL.h"

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Transparent black, width 1.
CQXEffLine::CQXEffLine() : m_pColor(new float[4]), m_fWidth(1.0f)
{
    for (int i = 0; i < 4; i++)
        m_pColor[i] = 0.0f;
}

CQXEffLine::~CQXEffLine()
{
    delete[] m_pColor;
}

void CQXEffLine::SetColorfv(float* rgba)
{
    for (int i = 0; i < 4; i++)
        m_pColor[i] = rgba[i];
}

void CQXEffLine::SetColor4f(float r, float g, float b, float a)
{
    m_pColor[0] = r;
    m_pColor[1] = g;
    m_pColor[2] = b;
    m_pColor[3] = a;
}

void CQXEffLine::SetWidth(float width)
{
    m_fWidth = width;
}

// The GL primitive of a type code: 0 points, 1 lines, 2 a strip, 4 a
// polygon, anything else a loop.
static unsigned LinePrimitive(unsigned type)
{
    switch (type) {
    case 0: return GL_POINTS;
    case 1: return GL_LINES;
    case 2: return GL_LINE_STRIP;
    case 4: return GL_POLYGON;
    default: return GL_LINE_LOOP;
    }
}

// Untextured, in the line's colour and width.
void CQXEffLine::Draw(short n, CQXVector* points, unsigned type)
{
    PushMode(4);
    qx_Color4fv(m_pColor);
    qx_LineWidth(m_fWidth);
    qx_LineDrawMode(n, points, LinePrimitive(type));
    PopMode(4);
}
