// ModelDrawWriter.h: pieces of QX3 model fixtures for the drawing and
// collision tests, on top of the chunk writer.
//
// Meshes made here have identity pivot offsets and a static transform that
// the test chooses, so a vertex lands where the test says; triangles run
// counter-clockwise seen from +z (front faces under GL's default winding).
#ifndef QX_TEST_MODELDRAWWRITER_H
#define QX_TEST_MODELDRAWWRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include "ChunkWriter.h"

// The 4 x 4 identity, 16 floats.
std::vector<float> qxt_Identity16();

// n triangles side by side across the rectangle from (x0, y0) to
// (x0 + w, y0 + h) at height z, appended to verts (three new vertices per
// triangle) and faces.
void qxt_TriangleRow(unsigned n, float x0, float y0, float w, float h, float z, std::vector<float>& verts,
                     std::vector<uint32_t>& faces);

// Opens a mesh node: node header (parent "" is the scene root), static
// transform tm (17 floats), identity pivot offset and the geometry
// (skinned and second flags as given). Material lists, texture vertices
// and offsets may follow; end with qxt_Normals.
ChunkWriter& qxt_Mesh(ChunkWriter& w, const std::string& name, const std::string& parent,
                      const std::vector<float>& verts, const std::vector<uint32_t>& faces,
                      const std::vector<float>& tm, uint8_t skinned = 0, uint8_t second = 0);

// Face and smooth normals computed by the reader (the header's normal
// words 0).
ChunkWriter& qxt_Normals(ChunkWriter& w);

// A helper node (a bone or a group) with the static transform tm.
ChunkWriter& qxt_Helper(ChunkWriter& w, const std::string& name, const std::string& parent,
                        const std::vector<float>& tm);

// An untextured material of the given diffuse colour (two-sided on request).
ChunkWriter& qxt_Material(ChunkWriter& w, const std::string& name, float r, float g, float b, int16_t twoSide = 0);

#endif
