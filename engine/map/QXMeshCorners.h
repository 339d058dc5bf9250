// QXMeshCorners.h: the arrays a map mesh's triangles are drawn from, for the
// map's mesh-by-mesh and batched passes (local header, not part of the
// library's interface).
#ifndef QX_MESH_CORNERS_H
#define QX_MESH_CORNERS_H

#include <cstdint>

#include "Mesh.h"

// A mesh's vertices, faces, smooth normals and texture corners, as drawn.
struct qxh_MeshCorners {
    float* v = nullptr;       // vertex positions
    float* n = nullptr;       // smooth normals, one per vertex (when normals)
    float* tv = nullptr;      // texture vertices (when textured)
    uint32_t* f = nullptr;    // three vertex indices per face
    uint32_t* tf = nullptr;   // three texture-vertex indices per face (when textured)
    bool normals = false;
    bool textured = false;   // asked for, and the mesh has its texture arrays
    uint32_t vertices = 0, tvertices = 0;
    uint64_t corners = 0;   // three per face

    // Takes the mesh's arrays; false when it has no vertices or faces.
    bool Take(CMesh* mesh, bool withTexture)
    {
        if (mesh->GetVertexList(&v) != 1 || mesh->GetFaceList(&f) != 1)
            return false;
        normals = mesh->GetSmoothNormal(&n) == 1;
        textured = withTexture && mesh->GetTVertexList(&tv) == 1 && mesh->GetTFaceList(&tf) == 1;
        vertices = mesh->GetVertexNumber();
        tvertices = mesh->GetTFaceNumber();
        corners = (uint64_t)mesh->GetFaceNumber() * 3;
        return true;
    }

    // True when corner k can be drawn: its indices lie inside their arrays.
    bool Drawable(uint64_t k) const { return f[k] < vertices && !(textured && tf[k] >= tvertices); }

    // How many corners are drawn: up to the first whose index lies outside.
    uint64_t Drawn() const
    {
        uint64_t k = 0;
        while (k < corners && Drawable(k))
            k++;
        return k;
    }
};

#endif
