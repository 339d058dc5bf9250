// QXSceneMap.h: the scene map, the city map object the game holds.
//
// CQXSceneMap derives from the render map and adds what a city map needs
// while it is played: the visibility records of its way nodes (read from
// the ".bin" visibility file beside the map file, or from the ".msp" text
// form), the culling projection, the per-frame player and camera state
// that the visibility tests and the collision queries read, the start
// camera, and the collision queries on the faces of its nodes.
//
// Use: SetTextureClassData (and SetMipMapUse, SetIsMtlAttr) before
// CQXMap::LoadFile, then Init(1) once; per frame SetUpdate before the
// drawing passes; the movement control queries the map between frames.
#ifndef QX_SCENE_MAP_H
#define QX_SCENE_MAP_H

#include <cstdint>
#include <vector>

#include "Camera.h"
#include "QXClip.h"
#include "QXRenderMap.h"
#include "QXVector.h"

class CQXMatrix;
class CQXMdnLoader;
class CQXModelControl;
class CQXModelPlane;
class CQXTextTokens;
class CQXPlane;
class CQXTextureData;

// ---- types -----------------------------------------------------------------

// The visibility record of one way node: node-list indices to draw near
// and far, the blended nodes and the collision nodes that matter while the
// player is on that way. The first six lists belong to the record.
struct MspNodeList_t {
    int way;                       // node-list index of the way node
    std::vector<int>* wayNear;     // drawn one by one in the near pass
    std::vector<int>* wayFar;      // drawn one by one in the far pass
    std::vector<int>* solidNear;   // subtree roots drawn in the near pass
    std::vector<int>* solidFar;    // subtree roots drawn in the far pass
    std::vector<int>* alpha;       // drawn by the alpha pass
    std::vector<int>* collision;   // tested by the record walks of the queries
    std::vector<int>* mdn;         // placed-item indices of the MDN lists; not owned
};

// Near and far clip of the map's camera (GetCameraClip).
struct CAMERA_CLIP_s {
    float nearClip;
    float farClip;
};

// ---- the scene map ---------------------------------------------------------------

class CQXSceneMap : public CQXRenderMap {
public:
    // Far distance 1000, pull-back 4, rear range 200, no visibility records.
    CQXSceneMap();
    // Frees the way types, the way-to-record table, the culling projection
    // and the visibility records.
    ~CQXSceneMap();

    // ---- life cycle ----
    // Frees every visibility record with its six lists; the list is left empty.
    void DeleteMspData();
    // The set-up after CQXMap::LoadFile: client arrays, vertex scratch,
    // material lists, tiling, tree and tags, world matrices, LOD levels;
    // with a non-zero argument the visibility file too.
    void Init(int withVisibility);

    // ---- per-frame state ----
    // Keeps the record; places the player boxes and the camera from it.
    void SetUpdate(MAP_UPDATA_t* update);
    // Eye of the clipped node drawing.
    void SetCameraPos(CQXVector& position);

    // ---- start camera ----
    // Number of "CAM_" nodes.
    int GetCameraLength();
    // Places the start of a run from "CAM_" camera index (0 when out of
    // range): eye offset, target on the ground under it, heading, arm
    // length and the three heights; binds the control to this map and
    // records the way under the start. Defaults without a usable camera.
    void LoadCamera(int index, CQXModelControl& control, CQXVector& eye, CQXVector& target,
                    float& heading, unsigned int& armLength, unsigned int& groundHeight,
                    unsigned int& targetHeight, unsigned int& cameraHeight);
    // Eye offset, target, heading and arm length from the first setting of
    // the map's current camera, with the camera's and the target's heights;
    // binds nothing. Defaults without a camera.
    void LoadCamera(CQXVector& eye, CQXVector& target, float& heading, unsigned int& armLength,
                    unsigned int& cameraHeight, unsigned int& targetHeight);
    // Near and far clip of the map's current camera; (1, 1500) without one.
    CAMERA_CLIP_s GetCameraClip();

    // ---- settings ----
    // Culling frustum: far distance, pull-back factor and field of view.
    void SetCameraClipFar(float farDistance, float pullBack, float fov);
    // Texture mode used while the file loads (before CQXMap::LoadFile).
    void SetMipMapUse(short mode);
    // Material attribute flag (before Init).
    void SetIsMtlAttr(unsigned char flag);
    // Position of the first node of that name, else (0, 0, 0); moves the
    // node cursor.
    CQXVector GetNodePosition(const char* name);
    // Name of the current way node, or null.
    const char* GetCollisionNodeName();
    // Parent dummy of the current way node, or -1.
    short GetCollisionNodeIndex();

    // ---- header-inline accessors ----
    int GetMsp_WayType() const { return m_iWayType; }
    int GetIsMspFile() const { return m_iMspLoaded; }
    void SetLodLength(short length) { m_sLodLength = length; }
    void SetTextureClassData(CQXTextureData* data) { m_pTextureData = data; }
    // Non-zero when the point is inside the culling frustum of the last Draw.
    int GetInsideViewFrustum(CQXVector& p) const { return m_pViewVolume->Inside(p); }
    unsigned short GetTotFaceNumber() const { return m_usTotFaceNum; }
    unsigned short GetTotVertsNumber() const { return m_usTotVertsNum; }
    void InitMspRangeSubNode(int range) { m_iRearRange = range; }
    void SetJumpPlatForm(char value) { m_ucJumpPlatForm = (uint8_t)value; }
    char GetJumpPlatForm() const { return (char)m_ucJumpPlatForm; }

    // ---- drawing (QXSceneMapDraw.cpp) ----
    // The opaque passes of the frame: near and far, way and solid lists of
    // the current way's record (SetUpdate first).
    void Draw();
    // True when Draw, run now in the GL state it finds, draws only
    // fragments of alpha 1 that replace the pixels they win: every mesh its
    // current record lists draws in a batch of alpha 1 (or the record
    // draws nothing). Whatever else is opaque may then draw after it.
    bool DrawsOnlyOpaque();
    // The alpha pass, with the view matrix the frame's Draw captured.
    void DrawAlpha();
    // The placed MDN models of the current record.
    void DrawMDN(unsigned long time);
    // Each entry a node drawn by NodeProcess (entries outside the node list
    // are skipped).
    void DrawMspData(std::vector<int>* list);
    // Each entry a subtree drawn by NodeProcessTree.
    void DrawMspDataTree(std::vector<int>* list);
    // Each entry a placed MDN item drawn at its position and rotation.
    void DrawMspDataMDN(std::vector<int>* list, unsigned long time);
    // Binds the loader's ways to the visibility records of their way nodes.
    int InitMDN(CQXMdnLoader* loader);

    // ---- visibility files ----
    // Reads the ".bin" visibility file beside the map file: 1 when read,
    // 0 when it cannot be opened or is damaged (nothing changed then).
    // Damage is reported with the count that does not fit what the file
    // holds, and bytes past the end the counts give are reported, not read.
    int LoadBinFile();
    // Reads the ".msp" text form, appending records: 1 when read, 0 when it
    // cannot be opened.
    int LoadMspFile();
    // Sets the node count; the index of the first node of that name, or 0.
    int GetMspNodeName2Index(const char* name);
    // Fills the way-to-record table: for each way node its first record.
    void GenWay2MspNoList();

    // One way block of the MSP file (which 1: way near, 2: way far).
    void GetMspSubWay(MspNodeList_t* record, int which, CQXTextTokens& tokens);
    // One solid block (which 1: solid near, 2: solid far).
    void GetMspSubSolid(MspNodeList_t* record, int which, CQXTextTokens& tokens);
    // The alpha block and the collision block (the int is not used).
    void GetMspSubAlpha(MspNodeList_t* record, int which, CQXTextTokens& tokens);
    void GetMspSubCol(MspNodeList_t* record, int which, CQXTextTokens& tokens);

    // ---- collision queries (start a, end b) ----
    // Node test B on one node: no rear-box or flag filter, edge values
    // down to -0.4 count as inside.
    MapColSliding_t CheckCollisionSubMsp(CNodeObject* node, CQXVector start, CQXVector end,
                                         int index);
    // Node test C on one node: as test A, the hit node becomes the current
    // way node whatever its tag.
    MapColSliding_t CheckCollisionCameraSub(CNodeObject* node, CQXVector start, CQXVector end,
                                            int unused);
    // Node test B over the WAY list.
    MapColSliding_t CheckCollision_WAYMsp(CQXVector start, CQXVector end);
    // Node test A over the CPV, CPH and CPA lists (as CheckCollision_Other).
    MapColSliding_t CheckCollisionCamera(CQXVector start, CQXVector end);
    // Node test B over the collision list of the current record.
    MapColSliding_t CheckCollision_OtherMsp(CQXVector start, CQXVector end);
    // Node test B on the up and jump planes under the current way node.
    MapColSliding_t CheckCollision_DoubleMsp(CQXVector start, CQXVector end);
    // Mode switch: 0 WAY (B), 1 other lists (A), 2 WAY within 300 (A) then
    // the other lists when it ended on -1, 3 way and its jump planes (A).
    MapColSliding_t CheckCollision(CQXVector start, CQXVector end, short mode);
    // Mode switch: 0 WAY within 300 (A), 1 current record's collision list
    // (B), 3 jump planes of the current way (B); others test nothing.
    MapColSliding_t CheckCollisionMsp(CQXVector start, CQXVector end, short mode);
    // The one-face test on every face of the WAY nodes within 300.
    MapColSliding_t CheckCollisionMspWayOnly(CQXVector start, CQXVector end, int unused);
    // The box test on the planes of one placed model.
    MapColSliding_t CheckCollisionAreaSubMdn(CQXModelPlane* model, CQXVector start,
                                             CQXVector end, float& halfX, float& halfY,
                                             float height);
    // The box test over the collision list of the current record.
    MapColSliding_t CheckCollisionAreaMsp(CQXVector start, CQXVector end, float& halfX,
                                          float& halfY, float height);
    // The box test over the CPV, CPH and CPA lists.
    MapColSliding_t CheckCollisionArea(CQXVector start, CQXVector end, float& halfX,
                                       float& halfY, float height);

    // ---- state ----
    uint8_t m_ucJumpPlatForm;                  // jump plane under the player: 0 none, 1 jump,
                                               // 2 jump of the second kind, 3 up plane
    int m_iStartGroundHeight;                  // ground under the start target (LoadCamera)
    int m_iStartTargetHeight;                  // start target above that ground
    int m_iStartCameraHeight;                  // start camera above its target
    CQXMatrix* m_pCullProjection;              // perspective of the culling frustum; owned
    float m_fFarDistance;                      // far plane of the culling frustum
    float m_fPullBack;                         // how far the culling eye moves back
    int m_iRearRange;                          // range behind, truncated; stored only
    int m_iMspLoaded;                          // 1 after Init(1) loaded a visibility file
    int* m_pWay2Msp;                           // one entry per node: record of a way node; owned
    int m_iWay2MspNum;                         // entries of m_pWay2Msp
    std::vector<int>* m_pWayTypeList;          // one way type per record; owned
    int m_iWayType;                            // way type of the record drawn last
    std::vector<MspNodeList_t*>* m_pMspList;   // visibility records; owned
    CQXMdnLoader* m_pMdnLoader;                // placement lists of the MDN drawing; not owned
    CNodeObject* m_pLastAreaNode;              // node last tested by the box query

protected:
    // Ranges and player position; the front and rear boxes around it.
    void SetPlayerPos(CQXVector& position, float ahead, float side, float behind);
    // World matrices of every node, top-level subtree by subtree.
    void GenMatrixPreCalcProcess();

    // The camera node of the CAM list at index (index 0 when out of range),
    // or null when it is not a camera with a setting record.
    CCamera* GetStartCamera(int index);
    // Steps of the start camera from a camera position P and its target
    // point T: the eye offset P - T rebuilt level, the heading it points
    // along and its length.
    void GetStartCameraArm(const CQXVector& position, const CQXVector& target, CQXVector& eye,
                           float& heading, unsigned int& armLength);

    // The record the way-to-record table gives for the current way index,
    // or null when there is none.
    MspNodeList_t* GetCurrentMspRecord();

    // The one-face test on face i: strict edge rule, unit push, doubled
    // distance; 1 on a hit. Writes the result field in either case.
    int CollisionCheck(CQXPlane* faces, unsigned int i, CQXVector start, CQXVector end,
                       MapColSliding_t& result);

private:
    // Node test A on one node: inside the rear box, a collision plane,
    // edge values from 0 count as inside.
    MapColSliding_t CheckCollisionSub(CNodeObject* node, CQXVector start, CQXVector end, int index);
    // Node test A over the WAY list, nodes within 300 of the start only.
    MapColSliding_t CheckCollision_WAY(CQXVector start, CQXVector end);
    // Node test A over the CPV, then CPH, then CPA list.
    MapColSliding_t CheckCollision_Other(CQXVector start, CQXVector end);
    // Node test A over the WAY list, then over the hit way's children.
    MapColSliding_t CheckCollision_Double(CQXVector start, CQXVector end);
    // The four-corner box test on one node.
    MapColSliding_t CheckCollisionAreaSub(CNodeObject* node, CQXVector start, CQXVector end,
                                          float& halfX, float& halfY, float height);
    // 1 when the segment's box meets the face's rectangle widened by 15.
    int IsCheckSimpleCollision(CQXPlane* face, CQXVector start, CQXVector end);
    // Node tests A and B: the shared walk over a node's faces.
    MapColSliding_t NodeTest(CNodeObject* node, CQXVector& start, CQXVector& end, int index,
                             float edgeLimit, bool recordWay);
    // One entry of a tag list as a node, or null past the node list.
    CNodeObject* ListNode(int entry);

    // The vertex scratch sized for the largest mesh.
    void GetMaxFaceFerNodeMem();
    // Camera line and heading from a camera position and target.
    void SetCameraAngle(CQXVector camera, CQXVector target);
    // The map's current camera: the camera node read last, or null.
    CCamera* GetCamera();

    CQXSceneMap(const CQXSceneMap&);
    CQXSceneMap& operator=(const CQXSceneMap&);
};

#endif
