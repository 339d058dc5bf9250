// QXRenderMap.h: the render map, middle layer of the city map.
//
// CQXRenderMap derives from the map-file reader CQXMap and is the base of
// the scene map CQXSceneMap. After a map file has been read into a flat
// node list and a material list, its set-up operations turn it into a
// drawable, tagged tree:
// - the role of every node is read from the characters of its name (the
//   node-name tags: "WAY_" road planes, "CPV_"/"COL_"/"CPH_"/"CPA_"
//   collision planes, "ALP_" blended nodes, "PAR_" parent dummies, "CAM_"
//   start cameras, sub-tags for jump, up and two-sided planes, LOD marks)
//   and the node's index is appended to the tag list of its role;
// - nodes are linked to their parents and the children are counted;
// - world matrices are computed once on the GL modelview stack;
// - one GL display list is compiled per material and the texture
//   coordinates are scaled by each material's tiling.
// The class also holds the per-frame player and camera state of the
// visibility tests and the fields the collision queries write. The set-up
// runs once per map, from CQXSceneMap::Init.
#ifndef QX_RENDER_MAP_H
#define QX_RENDER_MAP_H

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Mesh.h"
#include "NodeObject.h"
#include "QXMap.h"
#include "QXRender.h"   // MtlDspList_t, the per-material record of the model library
#include "QXVector.h"

class CQXClip;
class CQXLine;
class CQXMatrix;

// ---- types -----------------------------------------------------------------

// An allocator whose resize leaves new elements of a plain type unset: for
// set-up arrays sized once and then written whole, which would otherwise
// be cleared first to no purpose.
template <typename T>
struct qxh_UnsetAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = qxh_UnsetAllocator<U>;
    };
    qxh_UnsetAllocator() = default;
    template <typename U>
    qxh_UnsetAllocator(const qxh_UnsetAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new ((void*)p) U;
    }
    template <typename U, typename... A>
    void construct(U* p, A&&... a)
    {
        ::new ((void*)p) U(std::forward<A>(a)...);
    }
};

// The result of a scene-map collision query. push, point, distance and
// twoSided are only meaningful when result is 0.
struct MapColSliding_t {
    int16_t result;    // 0 a face was hit; else the last tested face's 1 (in front,
                       // or crossed outside the face) or -1 (behind); -1 when no
                       // face was tested
    CQXVector push;    // face normal scaled toward the start's side (unit length
                       // in the one-face test)
    CQXVector point;   // test point of the hit face on the line start-end
    float distance;    // signed face-plane value at the start (doubled in the
                       // one-face test)
    int twoSided;      // the hit node's COL_PlaneType flag
    int jump;          // 1 when the jump-plane query ended on a jump plane

    // A fresh result: nothing tested.
    MapColSliding_t() : result(-1), distance(0.0f), twoSided(0), jump(0) {}
};

// How a wall slide deflects a move (CQXModelControl::Move). Any other
// value is allowed and adds no motion, hence the fixed underlying type.
enum MAP_COL_PROCESS_e : int {
    MAP_COL_PROCESS_ROTATE = 0,   // turn away from the wall by the measured angle
                                  // plus the back-process angle
    MAP_COL_PROCESS_REVERSE = 1   // turn 180 degrees about the wall normal
};

// The per-frame input of CQXSceneMap::SetUpdate, kept by pointer until the
// next call.
struct MAP_UPDATA_t {
    CQXVector* cameraPos;      // eye of the frame's camera
    CQXVector* cameraTarget;   // point the camera looks at
    CQXVector* playerPos;      // centre of the visibility rectangles and of the rear box
    float ahead;               // visibility length in the view direction
    float side;                // visibility half width across the view direction
    float behind;              // visibility length against the view direction
    int flag;                  // stored in the map's update flag; nothing reads it
};

// One "PAR_" helper node: its name and its number from the process-wide
// counter (never reset, so a second map numbers after the first).
struct ParDummy_t {
    std::string name;
    uint16_t index;
};

// One sector of the sector map: the name of its way and its way nodes
// (node-list indices, each at most once).
struct SEC_List_t {
    std::string name;
    std::vector<short> way;
};

// Tag numbers of GetTagNumber and the tags stored in the nodes.
enum {
    QX_MAP_TAG_GRP = 0,
    QX_MAP_TAG_WAY = 1,
    QX_MAP_TAG_CPV = 2,
    QX_MAP_TAG_CPH = 3,
    QX_MAP_TAG_CPA = 4,
    QX_MAP_TAG_ALP = 5,
    QX_MAP_TAG_LOD = 6,
    QX_MAP_TAG_BIL = 7,
    QX_MAP_TAG_ANM = 8,
    QX_MAP_TAG_COL = 9,
    QX_MAP_TAG_ETC = 10,   // stored tag of the ETC list only; no prefix gives it
    QX_MAP_TAG_PAR = 11,
    QX_MAP_TAG_CAM = 12,
    QX_MAP_TAG_NONE = -1
};

// ---- the render map ------------------------------------------------------------

class CQXRenderMap : public CQXMap {
public:
    // Empty lists, no materials, LOD range 200 (see the field notes).
    CQXRenderMap();
    // Frees everything it owns; deletes the material display lists.
    ~CQXRenderMap();

    // ---- state written by the collision queries ----
    CNodeObject* m_pCurWayNode;   // way node of the last way hit; not owned
    int16_t m_sCurWayIndex;       // its node-list index, -1 before the first way hit
    MapColSliding_t* m_pWayHit;   // copy of the last way hit's result; owned
    // ---- drawing state ----
    MtlDspList_t* m_pMtlDspList;   // one record per material; owned
    uint16_t m_usMtlDspNum;        // records of m_pMtlDspList
    uint16_t m_usTotVertsNum;      // vertex count (GetTotVertsNumber)
    uint16_t m_usTotFaceNum;       // face count (GetTotFaceNumber)
    CQXVector m_vPlayerPos;        // player position (SetPlayerPos)
    CQXVector m_vFrontMin;         // front box lower corner
    CQXVector m_vFrontMax;         // front box upper corner
    CQXVector m_vRearMin;          // rear box lower corner (collision node filter)
    CQXVector m_vRearMax;          // rear box upper corner
    CQXVector m_vClipCameraPos;    // eye of the clipped node drawing (SetCameraPos)
    uint8_t m_ucMtlAttr;           // non-zero: material lists leave colour and material alone
    CQXLine* m_pCameraLine;        // camera position to camera target; owned
    CQXVector* m_pCameraPos;       // last camera position of SetCameraAngle; owned
    CQXVector* m_pCameraTarget;    // last camera target of SetCameraAngle; owned
    float m_fCameraAngle;          // camera heading, degrees
    float m_fRangeAhead;           // visibility range ahead
    float m_fRangeSide;            // visibility half width
    float m_fRangeBehind;          // visibility range behind
    // ---- tag lists (node-list indices), owned ----
    std::vector<short>* m_pGRPList;
    std::vector<short>* m_pWAYList;
    std::vector<short>* m_pCPVList;   // "CPV_" and "COL_" nodes
    std::vector<short>* m_pCPHList;
    std::vector<short>* m_pCPAList;
    std::vector<short>* m_pALPList;
    std::vector<short>* m_pLODList;
    std::vector<short>* m_pETCList;
    std::vector<short>* m_pCAMList;
    std::vector<short>* m_pCPVEXTList;   // jump and up sub-tagged nodes
    uint16_t m_usCurNodeIndex;           // node a drawing walk or record walk is at
    uint16_t m_usNodeNum;                // number of nodes (GetMspNodeName2Index)
    CQXMatrix* m_pMatrix;                // the map's own matrix stack; owned
    CQXMatrix* m_pViewMatrix;            // GL modelview captured by each Draw; owned
    float* m_pNormalBuffer;              // global scratch pointers; not owned
    float* m_pVertexBuffer;
    float* m_pTVertexBuffer;
    CQXClip* m_pViewVolume;                      // culling frustum planes; owned
    std::vector<SEC_List_t*>* m_pSectorList;     // sector records; owned
    std::vector<ParDummy_t*>* m_pParDummyList;   // "PAR_" helper records; owned
    int16_t m_sLodLength;                        // half side of the LOD square
    MAP_UPDATA_t* m_pUpdate;                     // record of the last SetUpdate; not owned
    int m_iUpdateFlag;                           // copy of its flag
    int m_iVisibleMode;                          // 1 near pass, 2 far pass
    int16_t m_sVisibleResult;                    // last visibility test result

protected:
    // ---- set-up (CQXSceneMap::Init, in this order) ----
    // Largest face count of the mesh nodes (compared as i16); 0 without meshes.
    short GetMaxFaceFerNode();
    // Grows the global vertex scratch to n faces.
    void GetMeshTempListMem(short n);
    // Copies the three global scratch buffer pointers.
    void RefreshGlobalVertexData();
    // One display list per material, in material-list order.
    void GenMtlDspList();
    // Scales texture coordinates by the tiling of each mesh's materials.
    void GenUVTiling();
    // Child counts, "PAR_" records, parent indices, tag lists and sub-tags.
    void SearchParentIndex();
    // World matrix of the node at the node cursor and its subtree.
    void GenObjMatrixPreCalc();
    // LOD level of every mesh and helper node from its name.
    void GenLodLevel();
    // One display list per drawable mesh (display-list drawing variant).
    void GenObjDspList();

    // The mesh's triangles in immediate mode: per corner the smooth normal,
    // the texture coordinate (when textured) and the vertex.
    void EmitMeshTriangles(CMesh* mesh, bool textured);
    // EmitMeshTriangles for the drawing walks: a mesh whose every vertex
    // lies outside one plane of the view volume (current projection and
    // modelview) would draw nothing, so it is not handed to GL; the current
    // normal and texture coordinate are left as its triangles would have
    // left them.
    void EmitMeshTrianglesInView(CMesh* mesh, bool textured);
    // The corners of EmitMeshTriangles without glBegin and glEnd; with a
    // view matrix (projection times modelview), a mesh outside its view
    // volume only leaves the current normal and texture coordinate.
    void EmitMeshCorners(CMesh* mesh, bool textured, const float* view);
    // Projection times modelview of the current GL matrices (column-major);
    // with projection and modelview given, those matrices are kept there.
    static void CurrentViewMatrix(float* m, float* projection = nullptr, float* modelview = nullptr);

    // ---- drawing walks (QXRenderMapDraw.cpp) ----
    // The listed node at the current node index, drawn when visible.
    void NodeProcess();
    // The listed subtree root at the current node index and its subtree.
    void NodeProcessTree();
    // Visibility of a top-level node in the current pass (0 not visible).
    short GetCalcVisibility(CNodeObject* node);
    // The same for a node at p.
    short CalcVisibilityAt(CQXVector p);
    // A visibility list walked as NodeProcess (trees false) or
    // NodeProcessTree (trees true) walks each of its node entries in turn
    // (an entry's low 16 bits name the node). What the walk reads of a
    // node that draws nothing of its own subtree (a child, or a top-level
    // node that is a mesh or, for NodeProcess, any node) is kept per list in
    // one array the first time the list is walked, so that the many nodes
    // a pass tests and leaves out are tested from there; the others are
    // walked as before.
    void ProcessList(const std::vector<int>* list, bool trees);
    // Forgets the kept lists (the nodes or the lists changed).
    void ForgetListEntries();
    // The near rectangle along the camera heading (kept in the front box).
    short CalcVisibilityLength(CQXVector p);
    // One mesh node in immediate mode under the current modelview.
    void DrawObjList(CNodeObject* node);
    // One mesh node of a walk under its world matrix (pushed on the GL
    // modelview for it): DrawObjList. Between BeginMeshRun and EndMeshRun,
    // a mesh of the same material and the same world matrix as the mesh
    // drawn just before goes on in that mesh's glBegin, leaving out the GL
    // calls between the two that would change nothing (pop, push and
    // multiply by the same matrix, the same material again): the same
    // triangles in the same order under the same state, in fewer draws.
    // With batched drawing on (qx_GetBatchedDrawing) and the meshes
    // prepared (GenMeshBatches), BeginMeshRun also opens a batch session
    // (below): grouped, the meshes of the session draw grouped by their GL
    // state, meshes that meet keeping their order (the opaque passes); not
    // grouped, only meshes that follow one another share a draw.
    void DrawMeshNode(CNodeObject* node);
    void BeginMeshRun(bool grouped = false);
    void EndMeshRun();
    // Ends the open glBegin of a run with what its material's set-up
    // undoes, and pops its world matrix.
    void CloseMeshRun();
    // ---- batched drawing (QXRenderMapBatch.cpp) ----
    // Set-up, after the world matrices and the tiling: the corners of every
    // mesh a pass can draw in a batch (a single material or none, an
    // identity world matrix, smooth normals, whole faces, and for a
    // textured material its texture vertices and faces), expanded as the
    // immediate-mode drawing hands them to GL, with their bounding box.
    void GenMeshBatches();
    // Takes a walked mesh into the open batch session; false when the mesh
    // cannot be batched (it is then drawn on its own).
    bool BatchMeshNode(CNodeObject* node, const MtlDspList_t* rec);
    // Draws the session's batches and puts GL's state where drawing the
    // walked meshes one by one would have left it.
    void FlushBatches();
    // The state drawing the walked meshes one by one leaves: the material
    // lists' texture binding, material and colour, culling, texturing, the
    // last corner's normal and texture coordinate.
    void ApplyWalkState();
    // What a walked mesh's material set-up changes in the walk state.
    void TrackMaterial(const MtlDspList_t* rec);
    // The last corner's normal and texture coordinate of a mesh drawn on
    // its own.
    void TrackLastCorner(CMesh* mesh, bool textured);

    // The display-list walks, composed on the map's own matrix stack.
    void NodeEnum();
    void NodeEnumTree();
    // Moves the node cursor past the node at the cursor and its subtree.
    void NodeEnumDummy();
    // 1 inside the square of half side r around the player.
    short CalcVisibilityLength2(CQXVector p, float r);
    // 1 inside the LOD square around the player, else 2.
    int GetLodLevelData(CNodeObject* node);
    // One mesh node culled and clipped in software (clip camera as eye).
    void DrawObjListClip(CNodeObject* node);
    // 1 when min < each component of v < max.
    short IsMaxAndMinValue(CQXVector v, float min, float max);
    // The node at the current node index, or null past the node list.
    CNodeObject* CurrentNode();
    // A node's parent, or null for a top-level node.
    CNodeObject* ParentNode(CNodeObject* node);
    // A node drawn through its display list (NodeEnum, NodeEnumTree).
    void EnumDraw(CNodeObject* node, CNodeObject* parent);

    // ---- node-name tests (each answers a short) ----
    short GetTagNumber(const char* name);
    short GetIsCollisionPlane(const char* name);
    short GetIsCollisionHiddenPlane(const char* name);
    short GetTagIs_JMP(const char* name);
    short GetTagIs_UP(const char* name);
    short GetTagIs_CPH2Side(const char* name);
    short GetTagIs_LOD(const char* name);
    short GetTagIsGroup(const char* name);
    short GetTagIsParentDummy(const char* name);
    short GetWAY_Number(const char* name);

    // Name of the "PAR_" record with that index, or an empty string.
    std::string GetPAR_IndexName(short index) const;

    // The tag list of a tag number and the tag its nodes store.
    std::vector<short>* GetTagList(short tagNumber, short& storedTag);

    // The GL modelview levels the world-matrix walk may still push (set by
    // the walk's driver, CQXSceneMap::GenMatrixPreCalcProcess).
    int m_iMatrixDepthLeft;

    // The open levels of a subtree walk (NodeProcessTree, NodeEnumTree).
    std::vector<uint32_t> m_walkOpen;
    // One entry of a kept visibility list.
    struct ListEntry_t {
        float p[3] = {};     // the node's position (its node matrix's translation)
        uint16_t node = 0;   // its node-list index (the entry's low 16 bits)
        int16_t lod = 0;     // its LOD level
        uint8_t kind = 0;    // LIST_ENTRY_SKIP, _WALK, _TOP or _CHILD (QXRenderMapDraw.cpp)
    };
    struct ListEntries_t {
        size_t nodes = 0;   // nodes of the node list when it was kept
        std::vector<ListEntry_t> entries;
    };
    std::unordered_map<const std::vector<int>*, ListEntries_t> m_listEntries[2];   // NodeProcess, NodeProcessTree

    // The run of meshes DrawMeshNode keeps open.
    struct MeshRun_t {
        bool active = false;                 // between BeginMeshRun and EndMeshRun
        bool open = false;                   // a glBegin is open
        const MtlDspList_t* rec = nullptr;   // the material of the open run (null: default grey)
        float world[16] = {};                // its world matrix
        float view[16] = {};                 // projection times modelview under it
    };
    MeshRun_t m_meshRun;

    // A mesh prepared for batched drawing.
    struct BatchMesh_t {
        uint32_t first = 0;         // first corner in m_batchCornerVertex
        uint32_t count = 0;         // its corners (whole faces)
        float box[6] = {};          // bounding box of its corners: min x y z, max x y z
        float lastNormal[3] = {};   // the last corner's smooth normal
        float lastUV[2] = {};       // the last corner's texture coordinate (textured)
    };
    // What a material's display list does, for the walk state.
    struct BatchMaterial_t {
        bool binds = false;           // binds a texture (and sets the texture mode)
        bool setsColour = false;      // sets the current colour (the material attribute 0)
        float colour[4] = {};         // the colour it sets
        uint32_t texture = 0;         // the texture it binds
        bool opaqueTexture = false;   // that texture is of alpha 1 in every texel
    };
    // The GL state a batch draws under.
    struct BatchKey_t {
        bool textured = false;          // texturing on (the material's texture bound)
        bool defaultMaterial = false;   // a mesh without material (its own batches)
        uint32_t texture = 0;
        bool twoSide = false;                // textured two-sided: culling off
        bool cull = false;                   // culling on (one-sided)
        bool specular = false;               // the default material's specular set
        const MtlDspList_t* rec = nullptr;   // a material of the batch (textured: whose list binds)
    };
    // One batch of a session: its state and its meshes with their colours.
    struct Batch_t {
        BatchKey_t key;
        std::vector<uint32_t> meshes;   // indices of m_batchMeshes
        std::vector<float> colours;     // four floats per mesh
        float box[6] = {};              // the box around its meshes' boxes
        uint32_t drawn = 0;             // corners the flush hands GL
    };
    // The open batch session and the walk state it tracks.
    struct BatchSession_t {
        bool open = false;
        bool grouped = false;
        float clip[16] = {};              // projection times modelview at the start
        size_t used = 0;                  // batches in use
        bool lighting = false;            // GL_LIGHTING at the start
        bool specularDiffers = false;     // the start's specular is not the default material's
        float startSpecular[2][4] = {};   // front and back specular at the start
        bool startCull = false;           // GL_CULL_FACE at the start
        bool startBlend = false;          // GL_BLEND at the start
        bool startAlphaTest = false;      // GL_ALPHA_TEST at the start
        bool dropRepeats = false;         // the state lets a repeated opaque mesh be drawn once
        // culling's side of the view: faces GL would cull are left out
        bool faceCull = false;       // the view lets faces be told apart here
        float eye[3] = {};           // the eye in map space
        float culledSide = 0.0f;     // +1 or -1: the sign of the eye's distance from a culled face
        bool eyeKnown = false;       // eye holds the eye in map space
        float far2 = 0.0f;           // the square of the view's far distance; 0 when not a frustum
        bool nearestFirst = false;   // the state lets opaque copies draw nearest first
        // the walk state (as drawing mesh by mesh would leave GL)
        bool walked = false;                         // a material set-up ran
        const MtlDspList_t* lastRec = nullptr;       // the last mesh's material (null: default)
        const MtlDspList_t* lastBinding = nullptr;   // the last list that bound a texture
        bool specularSet = false;                    // a default-material mesh was walked
        bool untexturedWalked = false;               // a mesh drawn with texturing off was walked
        bool cullOn = false;                         // culling
        float colour[4] = {};                        // the current colour
        bool normalSet = false;
        float normal[3] = {};
        bool uvSet = false;
        float uv[2] = {};
        // what the drawn batches changed
        bool drew = false;             // a batch was drawn (culling was set)
        bool drewUntextured = false;   // texturing was switched off
        size_t unflushed = 0;          // corners drawn since the last early flush
        bool flushedEarly = false;     // an early flush was made in the session
    };
    std::vector<int32_t> m_batchIndex;   // per node: its m_batchMeshes index, -1 none
    std::vector<BatchMesh_t> m_batchMeshes;
    std::vector<float, qxh_UnsetAllocator<float>> m_batchVertices;             // 8 floats per vertex: position, normal, u v
    std::vector<uint32_t, qxh_UnsetAllocator<uint32_t>> m_batchCornerVertex;   // per prepared corner: its vertex in m_batchVertices
    std::vector<float, qxh_UnsetAllocator<float>> m_batchPlanes;               // per prepared face: unit normal (x y z) and its distance
    std::vector<BatchMaterial_t> m_batchMaterials;   // per material record
    std::vector<Batch_t> m_batches;                  // the session's batches (kept for their storage)
    std::vector<uint32_t> m_flushVertices;           // a flush's corners: their vertices
    BatchSession_t m_batch;
    // Repeated meshes. A copy is a mesh's entry in a batch; copies are
    // numbered in drawing order on from one flush to the next.
    struct CopyPlace_t {
        uint32_t batch, k;   // its batch and its place in the batch's meshes
    };
    std::vector<CopyPlace_t> m_batchCopies;     // the flush's copies in drawing order
    std::vector<uint64_t> m_batchLastCopy;      // per prepared mesh: the number of its last copy
    uint64_t m_batchCopyBase = 0;               // the number of the flush's first copy
    std::vector<uint32_t> m_batchTranslucent;   // per copy of the flush: translucent copies before it
    std::vector<uint8_t> m_batchLeaveOut;       // per copy of the flush: 1 when it is left out
    std::vector<uint32_t> m_flushOrder;         // the copies a flush draws, in drawing order
    // One draw of a flush: consecutive copies of one state and colour.
    struct FlushDraw_t {
        uint32_t batch = 0;              // a batch of the state
        bool opaque = false;             // every copy of alpha 1: drawn with blending and the alpha test off
        float colour[4] = {};            // the colour of its copies
        uint32_t first = 0, count = 0;   // corners in m_flushVertices
    };
    // True when every mesh the nodes of list (with their subtrees when
    // trees) can draw is prepared for a batch that draws at alpha 1.
    bool ListDrawsOpaque(const std::vector<int>* list, bool trees) const;
    // True when a batch session opened now would batch (the lighting state
    // lets it); see BeginMeshRun.
    static bool BatchesOpen();
    std::vector<int8_t> m_recordOpaque;   // per visibility record: -1 not known, else ListDrawsOpaque of its passes
    // Sorts the runs of opaque copies in m_flushOrder nearest the eye first
    // (by bands of distance, in a band by state), copies whose faces touch
    // keeping their order: where two meshes meet the one drawn later wins
    // the pixels of equal depth, and meshes that do not meet have none in
    // common.
    void SortNearestFirst();
    // A sorted flush: what decided its order (per copy its mesh, batch and
    // band, and the view: the eye and the far distance) and the order
    // (places in the flush).
    struct SortCache_t {
        std::vector<uint32_t> in, perm;
        float eye[3] = {};
        float far2 = 0.0f;
    };
    std::vector<SortCache_t> m_sortCache;
    size_t m_sortCacheNext = 0;
    std::vector<uint32_t> m_sortIn, m_sortOut;
    // Which copies of a flush must keep their order: per copy its mesh
    // and whether it is opaque (mesh << 1 | opaque) as the key with the eye
    // and the far distance (which decide how near faces may come without
    // touching), and the edges from each copy to the later copies whose
    // faces touch it.
    struct TouchGraph_t {
        std::vector<uint32_t> key;
        float eye[3] = {};
        float far2 = 0.0f;
        std::vector<uint32_t> firstEdge;   // per copy: its first edge in later (one more at the end)
        std::vector<uint32_t> later;       // the edges' later copies
        std::vector<uint32_t> waiting;     // per copy: the edges into it
    };
    std::vector<TouchGraph_t> m_touchGraphs;
    size_t m_touchGraphNext = 0;
    std::vector<uint32_t> m_edgeKey, m_sortWaiting, m_sortPerm;
    std::vector<uint32_t> m_edgeFrom, m_edgeTo, m_edgeFill;   // BuildTouchGraph's scratch
    std::vector<std::pair<uint64_t, uint32_t>> m_sortReady;
    // Finds the edges of the flush whose key m_edgeKey holds.
    void BuildTouchGraph(TouchGraph_t& g);
    // A prepared mesh whose faces come near another's, and a lower bound
    // of the distance between their faces (0 where they may meet).
    struct Touch_t {
        uint32_t mesh;
        float gap;
    };
    // The prepared meshes whose faces come within BATCH_TOUCH_MARGIN of
    // the faces of mesh (itself among them), found the first time they are
    // asked for.
    const std::vector<Touch_t>& MeshesTouching(uint32_t mesh);
    // A lower bound of the distance between the faces of meshes a and b,
    // or more than BATCH_TOUCH_MARGIN when no two of their faces come that
    // near.
    float FaceGap(uint32_t a, uint32_t b) const;
    std::vector<std::vector<Touch_t>> m_touching;
    std::vector<float> m_meshFar2;   // BuildTouchGraph's scratch: per mesh, its box's farthest distance squared
    std::vector<uint8_t> m_touchingKnown;
    std::vector<uint32_t> m_copyOfMesh, m_copyBefore;   // BuildTouchGraph's scratch
    // True when a batch of key draws its texture's texels at alpha 1 (or
    // draws no texture).
    bool OpaqueTexture(const BatchKey_t& key) const;
    // True when every fragment batch draws is of alpha 1: its texture (when
    // textured) and every mesh's colour are.
    bool OpaqueBatch(const Batch_t& batch) const;
    // True when batches of keys a and b draw under the same GL state.
    static bool SameKey(const BatchKey_t& a, const BatchKey_t& b);
    // True when the k-th mesh of batch draws only fragments of alpha 1.
    bool OpaqueCopy(const Batch_t& batch, size_t k) const;
    // Marks in m_batchLeaveOut the copies of a mesh a grouped flush draws
    // again later under the same state with nothing translucent between.
    void MarkRepeatedCopies();

private:
    // Owns buffers, display lists and records: never copied.
    CQXRenderMap(const CQXRenderMap&);
    CQXRenderMap& operator=(const CQXRenderMap&);
};

#endif
