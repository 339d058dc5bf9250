// CarModelWriter.h: small car models for the trigger-car and traffic tests.
//
// A car model is a box standing on z = 0 around its origin: halfWidth
// along x, halfLength along y (a car of heading 0 faces -y), height up. Its
// "CPH_body" node holds the box's twelve faces facing outwards (what the
// collision planes of a placed car are made from) and its "body" node a
// single quad on the roof (two triangles facing up), so a drawn car gives
// exactly two polygons. The scene header's last frame word is lastFrame,
// the wheel animation's end frame.
//
//     qxt_WriteCarModel("gl/car/CAR_01.QX3", 3.0f, 6.7f, 4.0f, 5);
//     qxt_WriteCarModels();   // all seven under gl/car/
#ifndef QX_TEST_CARMODELWRITER_H
#define QX_TEST_CARMODELWRITER_H

#include <cstdint>
#include <string>

// One car model file.
bool qxt_WriteCarModel(const std::string& path, float halfWidth, float halfLength, float height,
                       uint16_t lastFrame);

// "gl/car/CAR_01.QX3" to "CAR_07.QX3": each 3 wide either side, 6 long
// either side, 4 high; car kind k (file k + 1) has last frame k + 2.
bool qxt_WriteCarModels();

#endif
