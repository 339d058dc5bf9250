// Uses the engine's maths through its umbrella header.
#include "Quaxvale3D.h"

#include <cmath>
#include <cstdio>

int main()
{
    init_math();
    CQXVector a(3.0f, 0.0f, 4.0f);
    float s = dsin(30.0f);
    std::printf("dsin(30) = %f, |a| = %f\n", s, a.Magnitude());
    return (std::fabs(s - 0.5f) < 1e-3f && std::fabs(a.Magnitude() - 5.0f) < 0.05f) ? 0 : 1;
}
