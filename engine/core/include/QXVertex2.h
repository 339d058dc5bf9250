// QXVertex2.h: a small value record of two components.
//
// Carries pairs such as pixel sizes (width, height) and grid counts
// (columns, rows), as the texture font's set-up takes them. Inline only, so
// every deliverable compiles the same one.
#ifndef QX_VERTEX2_H
#define QX_VERTEX2_H

template <class T>
class CQXVertex2 {
public:
    T x, y;

    CQXVertex2() : x(0), y(0) {}
    CQXVertex2(T vx, T vy) : x(vx), y(vy) {}
};

#endif
