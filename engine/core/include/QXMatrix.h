// QXMatrix.h: the engine's 4 x 4 float matrix with a push stack of its own.
//
// Elements are in OpenGL's column-major order (row r, column c at 4*c + r,
// the translation at 12, 13, 14) so they can be handed to OpenGL directly.
// Every transform post-multiplies as OpenGL does; angles are in degrees
// through the table sine and cosine.
#ifndef QX_MATRIX_H
#define QX_MATRIX_H

#include "QXVector.h"

#include <cstdint>
#include <list>

class CQXMatrix {
public:
    float m_fMatrix[16];           // column-major elements
    uint16_t m_nSaveViewport1;     // 480 at construction; set by SetSaveViewport
    uint16_t m_nSaveViewport2;     // 640 at construction; set by SetSaveViewport
    float* m_pRelease;             // copy being released by PopMatrix (scratch)
    std::list<float*>* m_pStack;   // owned push stack of 16-float copies

    // The identity with an empty push stack.
    CQXMatrix();
    // The 16 elements in storage order, with an empty push stack.
    CQXMatrix(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
              float m10, float m11, float m12, float m13, float m14, float m15);
    // Copies the elements and the saved sizes; the copy gets its own empty
    // push stack.
    CQXMatrix(const CQXMatrix& m);
    // Frees every copy still on the push stack, then the stack.
    ~CQXMatrix();

    // Copies the elements and the saved sizes; each matrix keeps its own stack.
    CQXMatrix& operator=(const CQXMatrix& m);

    void Zero();
    void Identity();
    // Copies 16 floats in storage order.
    void SetMatrix(float* m);
    // The 16 elements.
    float* GetMatrix() { return m_fMatrix; }
    void SetSaveViewport(short a, short b);

    // ---- post-multiplying transforms (this = this x T) ----
    void Scalef(float x, float y, float z);
    void Translatef(float x, float y, float z);
    void RotateXf(float a);
    void RotateYf(float a);
    void RotateZf(float a);
    // Rotation by a degrees about the (normalised) axis.
    void Rotatef(float a, float x, float y, float z);
    // T = m (16 floats, column-major).
    void MultMatrix(float* m);
    // View from the eye towards the centre with the given up vector.
    void LookAt(float ex, float ey, float ez, float cx, float cy, float cz, float ux, float uy, float uz);
    // View from the point (x, y, z) towards the origin; a, b, c, d unused.
    void LookAt(float x, float y, float z, float a, float b, float c, float d);

    // ---- projections (replace the whole matrix) ----
    void SetFrustum(float l, float r, float b, float t, float n, float f);
    void SetOrtho(float l, float r, float b, float t, float n, float f);
    // Perspective of fovy degrees through the table tangent.
    void SetPerspective(float fovy, float aspect, float n, float f);

    // ---- points and vectors ----
    // (v, w) becomes M x (v, w).
    void GetTransformVertex(CQXVector& v, float& w);
    // x, y, z of M x (x, y, z, 1); its w goes to the last argument.
    CQXVector TransObjVertex(float x, float y, float z, float& w);
    // Projects v to ((x'/w' + 1) / 2, (y'/w' + 1) / 2, z'/w') and sets w to 1.
    void GetPrjVertex(CQXVector& v, float& w);
    // Euler angles in degrees.
    void GetEuler(CQXVector& out);

    // ---- inversion and the stack ----
    // dst becomes the inverse of the column-major 4 x 4 src (this matrix is
    // neither used nor changed).
    void InvMatrix(float* src, float* dst);
    // Affine inversion of a 3 x 3 block with a row-major translation.
    void Inverse(float* src, float* dst);
    // Appends a copy of the elements to the push stack.
    void PushMatrix();
    // Restores the last pushed copy and frees it.
    void PopMatrix();
};

#endif
