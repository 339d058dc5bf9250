// QXVertex.h: small value records of two and four components.
//
// CQXVertex2<short> carries pixel sizes and grid counts (the texture font's
// set-up); CQXVertex4<float> carries a rectangle x, y, width, height (the
// mini-map's placement). Plain values, copied freely.
#ifndef QX_VERTEX_H
#define QX_VERTEX_H

// Two components x, y.
template <class T>
class CQXVertex2
{
public:
    T x, y;

    CQXVertex2() : x(0), y(0) {}
    CQXVertex2(T vx, T vy) : x(vx), y(vy) {}
};

// Four components x, y, z, w.
template <class T>
class CQXVertex4
{
public:
    T x, y, z, w;

    CQXVertex4() : x(0), y(0), z(0), w(0) {}
    CQXVertex4(T vx, T vy, T vz, T vw) : x(vx), y(vy), z(vz), w(vw) {}
};

#endif
