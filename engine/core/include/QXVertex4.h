// QXVertex4.h: a small value record of four components.
//
// Used where an engine function answers four related numbers at once, such
// as a rectangle (x, y, width, height) or a colour. Inline only, so every
// deliverable compiles the same one.
#ifndef QX_VERTEX4_H
#define QX_VERTEX4_H

template <class T>
class CQXVertex4 {
public:
    T x, y, z, w;

    CQXVertex4() : x(0), y(0), z(0), w(0) {}
    CQXVertex4(T fx, T fy, T fz, T fw) : x(fx), y(fy), z(fz), w(fw) {}

    bool operator==(const CQXVertex4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const CQXVertex4& v) const { return !(*this == v); }
};

#endif
