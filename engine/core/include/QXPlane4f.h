// QXPlane4f.h: a plane equation a*x + b*y + c*z + d = 0 as four floats.
//
// A plain value: its copy assignment is its only operation.
#ifndef QX_PLANE4F_H
#define QX_PLANE4F_H

class CQXPlane4f {
public:
    float a, b, c, d;

    CQXPlane4f& operator=(const CQXPlane4f& p)
    {
        a = p.a;
        b = p.b;
        c = p.c;
        d = p.d;
        return *this;
    }
};

#endif
