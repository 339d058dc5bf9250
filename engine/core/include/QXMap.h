// QXMap.h: the reader of map files (".map").
//
// City maps use the chunk scheme and the records of QX3 model files (nodes,
// meshes, cameras, helpers, materials, keyed animation), with the
// differences that suit static, collidable scenery:
// - every face of a mesh can carry its collision record (CQXPlane, 124
//   bytes) stored raw in chunk 0xB020;
// - the mesh counts of chunk 0xB000 have one flag byte (13 bytes);
// - an animation is chunk 0xAFFF, which holds its name (0xA000) and its
//   keys; rotation keys (0xA020) are ROT_s records of the rotation track;
//   there are no Bezier, TCB, sampled, skin-offset or texture-animation keys;
// - textures load with the texture mode the scene map chose (mipmaps or not).
// The chunks both formats share are read by the QX3 reader's own handlers,
// run on a CQX3D kept as the map's record store, so both formats make the
// same records under the same checks. The scene map (CQXRenderMap,
// CQXSceneMap) derives from CQXMap and reads its fields directly.
//
// A damaged file is read as far as it can be (see QX3D.h) and LoadFile then
// answers false with what was read kept; so does a key or name chunk that
// stands outside its animation chunk, which is skipped rather than filling
// the animation read before it (possibly another node's).
#ifndef QX_MAP_H
#define QX_MAP_H

#include <cstdint>
#include <list>
#include <vector>

#include "QX3D.h"

class CQXByteReader;
class CQXTextureData;

// Texture modes (CQXSceneMap::SetMipMapUse): how a material that loads its
// own texture loads it.
enum {
    QX_MAP_TEXTURE_MIPMAP = 0,          // mipmaps, mipmap filtering (SetTextureMipMap(path, 1))
    QX_MAP_TEXTURE_MIPMAP_LINEAR = 1,   // mipmaps, linear filtering (SetTextureMipMap(path, 0))
    QX_MAP_TEXTURE_PLAIN = 2            // no mipmaps (SetTexture(path)); any other value: as 0
};

class CQXMap {
public:
    CQXMap();
    ~CQXMap();

    // Reads a whole map file. False when it cannot be opened (message
    // "Can't open File", nothing changed) or when it is damaged (message,
    // what could be read is kept).
    bool LoadFile(const char* path);

    uint32_t m_uiUnused;                            // not used by the reader
    CQXTextureData* m_pTextureData;                 // texture cache, null = none
    int16_t m_sTextureMode;                         // texture mode, 0 at construction
    std::vector<CNodeObject*>* m_pNodeList;         // every node in file order (the record store's)
    std::list<CMaterial*>* m_pMaterialList;         // every material in file order (the record store's)
    std::vector<CNodeObject*>::iterator m_itNode;   // node cursor (scene map)
    uint16_t m_usHeader[QX_HEADER_WORDS];           // scene header words, as read

protected:
    const char* GetFileName() const { return m_Records.GetFileName(); }

    uint32_t m_uiStop;   // non-zero stops the walk after a chunk

private:
    // The one walk of a level both readers run (QXChunkRead.h).
    template <class Reader>
    friend void qxh_ReadLevel(Reader& reader, CQXByteReader& r, int level, uint32_t end);

    // Dispatch and walk.
    int qxFindChunk(uint16_t id);
    void qxChunkAnalysis(CQXByteReader& r, uint16_t id, int level, uint32_t end);
    void qxChunkReader(CQXByteReader& r, int level, uint32_t end);

    // The chunks read differently from QX3 files, and the containers (whose
    // children are map chunks).
    void Scene_HeaderReader(CQXByteReader& r, int level, uint32_t end);
    void Object_GeomReader(CQXByteReader& r, int level, uint32_t end);
    void Object_CameraReader(CQXByteReader& r, int level, uint32_t end);
    void Object_HelperReader(CQXByteReader& r, int level, uint32_t end);
    void EndNode();
    void Camera_AnimationReader(CQXByteReader& r, int level, uint32_t end);
    void Ani_ChunkReader(CQXByteReader& r, int level, uint32_t end);
    void Ani_InfoReader(CQXByteReader& r, int level, uint32_t end);
    void Ani_RotReader(CQXByteReader& r, int level, uint32_t end);
    void Mesh_InfoReader(CQXByteReader& r, int level, uint32_t end);
    void Mesh_PlaneReader(CQXByteReader& r, int level, uint32_t end);
    void Mtl_TxturemapReader(CQXByteReader& r, int level, uint32_t end);
    // Members no chunk leads to.
    void Camera_TargetType(CQXByteReader& r, int level, uint32_t end);
    float l_Round(float f);

    // The records and the reader state (current node, mesh, camera, helper,
    // material and animation, node counter, file name), and the handlers of
    // the chunks both formats share.
    CQX3D m_Records;

    CQXMap(const CQXMap&);
    CQXMap& operator=(const CQXMap&);
};

#endif
