// QXMath.h: the engine's table-driven trigonometry, square root and random
// numbers.
//
// All angles are in degrees. The tables step in 1/64 degree and hold values
// only after init_math() has filled them (the game does so during engine
// start-up). These free functions are the only way other deliverables reach
// the tables.
#ifndef QX_MATH_H
#define QX_MATH_H

// Fills the sine, tangent, square-root and random tables from the current
// seed; calling it again rebuilds them.
void init_math();

// Table sine of a degrees (the angle rounded down to 1/64 degree within its
// quadrant).
float dsin(float a);

// Table cosine: dsin(a + 90).
float dcos(float a);

// Table tangent of a degrees; 3.4028235e+38 at 90 and 270.
float dtan(float a);

// Bearing sine: dsin(90 - a), the cosine of a.
float mil_dsin(float a);

// Bearing cosine: dcos(90 - a), the sine of a.
float mil_dcos(float a);

// atan2(y, x) in degrees, in (-180, 180]; 0 when both are below 1e-5.
float datan2(float y, float x);

// Direction of the point (x, y) in degrees; 90 or 270 on the y axis.
float get_angle(float x, float y);

// a wrapped into [0, 360).
float anglify(float a);

// a wrapped into (-180, 180].
float anglify180(float a);

// anglify(90 - a): between counter-clockwise angles from +x and clockwise
// bearings from +y.
float milify(float a);

// a + 360 when a < lo, else a - 360 when a >= hi, else a (one correction).
float justify_angle(float a, float lo, float hi);

// Table square root (the input resolved to 15 mantissa bits); 0 for 0.
float fastsqrt(float v);

// Next random integer trunc((hi - lo) * r + lo), r in [0, 1).
int fastRandom(int lo, int hi);

// Next random float (hi - lo) * r + lo, r in [0, 1).
float fastRandomf(float lo, float hi);

// Moves the seed on by one (back to 0 past 10000); a later init_math draws
// its random values from the new seed.
void fastRandomize();

#endif
