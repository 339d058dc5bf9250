// QXRender.h: the renderer base of the model library.
//
// CQXRender sits between the QX3 reader CQX3D and the model object CQXModel.
// It owns what drawing a loaded file needs: the model-space matrix stack of
// the node walk and the view matrix, the per-material display lists, the
// skins, the render flags and the pointers into the global vertex scratch
// arrays. It also builds each node's transform for the current frame from
// the node's keyed or sampled animation tracks or its static transform.
#ifndef QX_RENDER_H
#define QX_RENDER_H

#include <cstdint>
#include <vector>

#include <GL/gl.h>

#include "Material.h"
#include "Mesh.h"
#include "NodeObject.h"
#include "QX3D.h"
#include "QXClip.h"
#include "QXMatrix.h"
#include "QXVector.h"
#include "ModelSkin.h"

// ---- types -----------------------------------------------------------------

// A node's static transform, as a node's local TM holds it: position 0-2,
// rotation axis 3-5, rotation angle in degrees 6, scale 10-12 (the other
// floats are not read by the model library).
struct QX_NODE_TM_s {
    float tm[17];
};
static_assert(sizeof(QX_NODE_TM_s) == 68, "QX_NODE_TM_s is the 68-byte local TM");

// The mesh drawing path of a model.
enum E_MODEL_RENDER_TYPE : uint32_t {
    QX_RENDER_VERTFACE = 0,    // immediate mode
    QX_RENDER_VARRAY_EXT = 1   // vertex arrays (default)
};

// The display list of one material and what drawing needs to know of it.
struct MtlDspList_t {
    uint32_t list;          // GL display list of the material's state
    uint8_t textured;       // 1 when the material has a texture map
    uint16_t twoSide;       // 1: back-face culling off while its faces draw
    float u;                // texture-map info float 3 (U tiling)
    float v;                // texture-map info float 4 (V tiling)
    uint32_t texAniNum;     // texture-animation entries (header word 10 only)
    TEXMAP_ANI_s* texAni;   // the material's entries, owned by the material
    uint8_t plain;          // 1: the list sets nothing but colour (current and material)
    float colour[4];        // the colour a plain list makes current
};

// Meshes gathered for one draw (see CQXRender::SetFlagMergeRuns): their
// corners already placed in model space, three floats a position and a
// normal and four a colour per corner.
struct QX_MESH_RUN_s {
    bool open = false;                    // this draw may gather meshes
    bool colourSaved = false;             // the colour array's pointer is saved
    int corners = 0;                      // corners gathered
    uint16_t twoSide = 0;                 // the gathered meshes' two-sided setting
    const MtlDspList_t* last = nullptr;   // material of the last gathered mesh
    std::vector<float> position, normal, colour;
    // The colour array's pointer as the draw found it.
    GLint colourSize = 4, colourType = 0, colourStride = 0;
    void* colourPointer = nullptr;
};

// Bits of the render flag word.
enum {
    QX_RENDER_INCLUDE_TEXTURE = 0,    // material lists bind the textures; no skins
    QX_RENDER_INCLUDE_MATERIAL = 1,   // material lists leave out colours and materials
    QX_RENDER_LOD = 2,                // the model has "LOD_" nodes
    QX_RENDER_LOD_LEVEL = 3,          // level the next draw shows (0 or 1)
    QX_RENDER_INIT_TRANSFORM = 4,     // Draw applies the initial transform
    QX_RENDER_MERGE_RUNS = 5          // runs of plain-coloured meshes drawn at once
};

// Node tags from the first four characters of a node's name.
enum {
    QX_TAG_GRP = 0,   // "GRP_": group pivot, walked at every LOD level
    QX_TAG_CPH = 1,   // "CPH_": collision plane, never drawn
    QX_TAG_NODE = 2   // anything else
};

// ---- the renderer ------------------------------------------------------------

class CQXRender : public CQX3D {
public:
    // Render flags: getters answer 0 or 1; setters set the bit for a
    // non-zero argument and clear it for 0.
    char GetFlagIncludeTexture() const { return GetRenderFlag(QX_RENDER_INCLUDE_TEXTURE); }
    char GetFlagIncludeMaterial() const { return GetRenderFlag(QX_RENDER_INCLUDE_MATERIAL); }
    char GetFlagLod() const { return GetRenderFlag(QX_RENDER_LOD); }
    char GetFlagLodLevel() const { return GetRenderFlag(QX_RENDER_LOD_LEVEL); }
    char GetFlagInitTransform() const { return GetRenderFlag(QX_RENDER_INIT_TRANSFORM); }
    void SetFlagIncludeTexture(char on) { SetRenderFlag(QX_RENDER_INCLUDE_TEXTURE, on); }
    void SetFlagIncludeMaterial(char on) { SetRenderFlag(QX_RENDER_INCLUDE_MATERIAL, on); }
    void SetFlagLod(char on) { SetRenderFlag(QX_RENDER_LOD, on); }
    void SetFlagLodLevel(char on) { SetRenderFlag(QX_RENDER_LOD_LEVEL, on); }
    void SetFlagInitTransform(char on) { SetRenderFlag(QX_RENDER_INIT_TRANSFORM, on); }
    // Merged runs: while batched drawing is on (qx_GetBatchedDrawing), the
    // model is drawn with lighting off and the colour array off, meshes
    // that follow one another in the walk, each of one plain material (no
    // texture, its colour in the list) and of the same two-sided setting,
    // are drawn in one glDrawArrays: their corners placed by their node
    // matrices, each carrying its material's colour. For pictures of many
    // small meshes (a bar of segments); other models leave it off.
    char GetFlagMergeRuns() const { return GetRenderFlag(QX_RENDER_MERGE_RUNS); }
    void SetFlagMergeRuns(char on) { SetRenderFlag(QX_RENDER_MERGE_RUNS, on); }

    // Copies the render settings (flags, render type, skin index, shadow
    // pass, eye offset) and the contents of the two matrices. Each object
    // keeps its own loaded file, display lists, skins and buffers, so
    // neither can free what the other still uses.
    CQXRender& operator=(const CQXRender& other);

    int16_t m_sNodeCursor;                // node the walk is at
    int16_t m_sNodeNum;                   // node count, set by each draw
    float* m_pBipadVertex;                // global skinned-vertex buffer, 3 floats per vertex
    CQXMatrix* m_pMatrix;                 // model-space matrix stack of the node walk, owned
    CQXMatrix* m_pViewMatrix;             // modelview taken at the start of each draw, owned
    int32_t m_iGRP_PivotIndex;            // last "GRP_" node, -1 none
    MtlDspList_t* m_pMtlDspList;          // one record per material, owned
    uint16_t m_usTotFaceNum;              // faces drawn (reset by each draw)
    uint16_t m_usTotVertsNum;             // vertices drawn (reset by each draw)
    CQXVector m_vEyeOffset;               // clipped drawing only
    uint8_t m_ucSkinIndex;                // skin bound per mesh while drawing, 255 none
    uint8_t m_ucShadow;                   // 0 draw, 1 shadow pass, 2 draw after a shadow pass
    float* m_pNormalBuffer;               // global normal buffer
    float* m_pVertexBuffer;               // global vertex buffer
    float* m_pTVertexBuffer;              // global texture-coordinate buffer
    std::vector<ModelSkin_t*>* m_pSkin;   // the skins, skin 0 from the materials
    uint16_t m_usRenderFlag;              // render flag bits
    void* m_pSpare;                       // freed by the destructor when set
    E_MODEL_RENDER_TYPE m_eRenderType;    // mesh drawing path
    QX_MESH_RUN_s* m_pRun;                // the merged run's arrays, owned (made at its first use)

protected:
    CQXRender();
    ~CQXRender();

    // ---- set-up after loading ----

    // A display list and a record per material, in material-list order.
    void GenMtlDspList();
    // Deletes the material display lists and frees their table.
    void DeleteMtlDspList();
    // Tags, child counts, parent dummies and skin-bone indices by name.
    void SearchParentIndex();
    // LOD level of every node and the Lod flag from "LOD_" names.
    void GenLodLevel();
    // 0 "GRP_", 1 "CPH_", 2 any other name (exact upper case).
    short GetTagNumber(const char* name);
    // 1 when the name begins "LOD_", else 0.
    char GetTagIs_LOD(const char* name);
    // The largest face and vertex counts of the mesh nodes.
    int GetMaxFaceFerNode();
    int GetMaxVertFerNode();
    // Grows the global scratch arrays to the given counts.
    void GetMeshTempListMem(int faces, int vertices);
    // Takes the four buffer pointers from the global vertex data again.
    void RefreshGlobalVertexData();
    // Writes the skin index.
    void SetTextureID(unsigned char index) { m_ucSkinIndex = index; }
    // A pick id for every mesh node (kept in the node's spare word).
    void GenSelectList();
    // A display list per rigid mesh that draws it through vertex arrays.
    void GenObjDspList();
    // The transform of the node at the node iterator at frame 20 and then,
    // recursively, of its children; nothing of it is kept. False at a node
    // of type 0xFFFF (the walk stops there).
    bool GenObjMatrixPreCalc();

    // ---- skins ----

    // Calls the display list of the current skin's entry for the mesh's
    // first material.
    void SetTextureData(CMesh* mesh);
    // SetTextureData when skins are in use and one is chosen.
    void SetTextureDataCheck(CMesh* mesh);
    // Frees every skin and the display lists and textures the skins own.
    void DeleteSkins();

    // ---- node transforms on the matrix stack ----

    // Translation, rotation and scale of the static transform.
    void StaticTransform(const QX_NODE_TM_s& tm);
    // The transform at the current frame from keyed tracks.
    void AnimationKey(QX_NODE_TM_s tm, CAnimation* anim);
    // The transform at the current frame from sampled tracks.
    void AnimationSample(QX_NODE_TM_s tm, CAnimation* anim);
    // The transform from sampled tracks with one sample per frame.
    void AnimationSampleOneFrame(QX_NODE_TM_s tm, CAnimation* anim);

    // ---- the node walk (ModelDraw.cpp) ----

    // Draws the node at the node cursor and its subtree.
    void NodeProcess();
    // The display-list walk from the node iterator (not used by the game).
    void NodeEnum();

    // ---- clipped drawing (ModelClip.cpp) ----

    // Draws one mesh node culled and clipped in software, handing GL
    // finished device coordinates.
    void DrawObjListClip(CNodeObject* node);
    // 1 when each of v's components lies strictly between low and high.
    short IsMaxAndMinValue(CQXVector v, float low, float high);

    // Opens the merged run of a draw when the model merges runs and GL's
    // state lets it; closes it (after drawing what it holds) at the end.
    void OpenRun();
    void CloseRun();

    uint16_t m_usMtlDspNum;   // records in the material display-list table

private:
    // ---- mesh drawing paths (ModelDraw.cpp, ModelClip.cpp) ----

    // A rigid mesh node on the path of the render type.
    void DrawObjList(CNodeObject* node, E_MODEL_RENDER_TYPE type);
    // Immediate mode.
    void DrawObjList_VertFace(CNodeObject* node);
    // Vertex arrays.
    void DrawObjList_VArrayExt(CNodeObject* node);
    // The rigid mesh in black, positions only.
    void DrawObjListShadow(CNodeObject* node);
    // Every vertex of a skinned mesh moved by its bone into the skinned-vertex buffer.
    void MakeSkinningVertexList(CNodeObject* node);
    // The skinned mesh from the skinned-vertex buffer.
    void DrawSkinning(CNodeObject* node);
    // The skinned mesh in black.
    void DrawSkinningShadow(CNodeObject* node);
    // One mesh node where the walk stands (skinned, rigid or hidden).
    void DrawMeshNode(CMesh* mesh);
    // The vertex-array drawing of a mesh by material: positions from pos,
    // texture animation when texAni, the two-sided handling also for
    // untextured materials when twoSideUntextured.
    void DrawMeshArrays(CMesh* mesh, const float* pos, bool texAni, bool twoSideUntextured);
    // The positions from pos in black (texturing switched through the
    // engine's wrappers when textureWrapper).
    void DrawMeshShadow(CMesh* mesh, const float* pos, bool textureWrapper);
    // The record of material id, null when the id names no material.
    const MtlDspList_t* GetMtlDsp(int id) const;
    // Adds the mesh (its model-space matrix on the walk's stack) to the
    // run when it may join it; false when it must be drawn on its own.
    bool JoinRun(CMesh* mesh);
    // Draws the run's corners in one draw, GL left as drawing its meshes
    // one by one leaves it; the run is empty after.
    void FlushRun();

    char GetRenderFlag(int bit) const { return (char)((m_usRenderFlag >> bit) & 1); }
    void SetRenderFlag(int bit, char on)
    {
        if (on)
            m_usRenderFlag = (uint16_t)(m_usRenderFlag | (1u << bit));
        else
            m_usRenderFlag = (uint16_t)(m_usRenderFlag & ~(1u << bit));
    }
    CQXRender(const CQXRender&);
};

// ---- clipped drawing helpers (ModelClip.cpp; the map library's clipped
// drawing uses them too) -------------------------------------------------------

// Starts a clipped drawing of node: both GL matrices pushed and set to
// identity, c = the projection times the modelview they held, eye = the
// eye offset in the mesh's space. Answers the rigid mesh to clip, or null
// (matrices popped again) when there is none.
CMesh* qxh_BeginClippedDraw(CNodeObject* node, const CQXVector& eyeOffset, CQXMatrix& c, CQXVector& eye);
// Ends it: pops the projection and the modelview (modelview current after).
void qxh_EndClippedDraw();
// Culls the faces idx (null: faces 0 to n - 1) of mesh against eye (in the
// mesh's space), transforms them by c and clips them against clip into the
// vertex, normal and texture buffers vb, nb, tb of the global scratch;
// answers the vertices written.
int qxh_ClipMeshFaces(CMesh* mesh, const uint16_t* idx, uint32_t n, CQXMatrix& c, CQXClip& clip,
                      const CQXVector& eye, float* vb, float* nb, float* tb);
// Draws n clipped vertices of vb, nb, tb in the material rec (null: the
// default grey one).
void qxh_DrawClippedFaces(const MtlDspList_t* rec, int n, const float* vb, const float* nb, const float* tb);

#endif
