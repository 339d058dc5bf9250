// PropModelWriter.h: props that block the rider, for the play-object tests.
//
// A prop model is a QX3 model with a frame range (its scene header) and,
// besides a small visible mesh, a "CPH_box" collision node: four vertical
// walls of a square box of half size `half` around the model's origin,
// from z = -5 to z = 10, each facing outward, so a rider moving towards the
// box from outside hits the wall it meets from the front.
//
//     qxt_WritePropModel("gl/etc/BENCH/BENCH01.QX3", 3);   // frames 0..3, box of 4 x 4
#ifndef QX_TEST_PROPMODELWRITER_H
#define QX_TEST_PROPMODELWRITER_H

#include <string>

// Writes the model at path (directories made); false when it could not be
// written.
bool qxt_WritePropModel(const std::string& path, int lastFrame, float half = 2.0f);

#endif
