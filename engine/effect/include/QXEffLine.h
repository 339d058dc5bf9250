// QXEffLine.h: points, lines or a polygon in one colour.
//
// Drawn untextured (preset 4) at the current matrices, in the line's colour
// and width; both stay set in GL after the drawing.
#ifndef QX_EFF_LINE_H
#define QX_EFF_LINE_H

#include "QXEffect.h"

class CQXEffLine : public CQXEffect {
public:
    // Colour (0, 0, 0, 0), width 1.
    CQXEffLine();
    ~CQXEffLine();

    void SetColorfv(float* rgba);
    void SetColor4f(float r, float g, float b, float a);
    void SetWidth(float width);

    // The n points as type 0 points, 1 lines, 2 a line strip, 4 a polygon,
    // any other value a line loop.
    void Draw(short n, CQXVector* points, unsigned type);

    float* m_pColor;   // r, g, b, a; owned
    float m_fWidth;    // line width in pixels
};

#endif
