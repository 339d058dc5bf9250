// QXNodeFaces.h: the collision face records of a map node, for the map
// library's face tests: the scene map's collision queries and the sector
// map's beams (local header, not part of the library's interface).
#ifndef QX_NODE_FACES_H
#define QX_NODE_FACES_H

#include <cstdint>

#include "Mesh.h"
#include "NodeObject.h"
#include "QXPlane.h"

// The faces of a mesh node with one collision record per face, or false
// (no node, not a mesh, no records or no faces).
inline bool qxh_NodeFaces(CNodeObject* node, CQXPlane*& faces, uint32_t& count)
{
    if (node == nullptr || node->m_sNodeType != QX_NODE_MESH)
        return false;
    CMesh* mesh = static_cast<CMesh*>(node);
    if (mesh->GetPlaneList(&faces) != 1)
        return false;
    count = mesh->GetFaceNumber();
    return count > 0;
}

#endif
