// QXModel.h: the model object of the model library.
//
// A QX3 file read by CQX3D::LoadFile becomes a drawable, animated model once
// Init has run: the global scratch arrays are sized, the material display
// lists built, the node tree linked by name, the play range taken from the
// file, the LOD levels marked and the skins read. A caller then writes the
// current frame (or lets DrawProcess derive it from a running time), picks a
// skin with SetTexture and a LOD level with SetLodLevel, and draws.
#ifndef QX_MODEL_H
#define QX_MODEL_H

#include <cstdint>
#include <list>
#include <vector>

#include "QXRender.h"

class CQXTextureData;

// ---- types -----------------------------------------------------------------

// Play modes of DrawProcess.
enum _MODEL_FRAME_ : uint32_t {
    QX_FRAME_LOOP = 0,           // loop forward
    QX_FRAME_LOOP_BACK = 1,      // loop backward
    QX_FRAME_PINGPONG = 2,       // ping-pong
    QX_FRAME_ONCE = 3,           // once forward
    QX_FRAME_ONCE_BACK = 4,      // once backward
    QX_FRAME_ONCE_PINGPONG = 5   // forward, then back, once
};

// One entry of the motion table: a play range and its mode.
struct ModelMotion_t {
    uint16_t start;
    uint16_t end;
    _MODEL_FRAME_ mode;
};

// ---- the model ---------------------------------------------------------------

class CQXModel : public CQXRender {
public:
    CQXModel();
    ~CQXModel();

    // The post-load set-up (run after LoadFile). Running it again releases
    // what the earlier run built before building it anew.
    void Init();
    // Where textures come from (before Init): 1 the material lists bind the
    // materials' textures, 0 the skins do.
    void InitTexInclude(unsigned char on) { SetFlagIncludeTexture((char)on); }
    // 1: the material lists leave out colours and materials (before Init).
    void SetIsMtlAttr(unsigned char on) { SetFlagIncludeMaterial((char)on); }
    // LOD level of the next draws (0, or any other value for level 1);
    // ignored by a model without "LOD_" nodes.
    void SetLodLevel(unsigned char level);
    // 1 when the model has "LOD_" nodes.
    char GetLodModel() const { return GetFlagLod(); }

    // The initial transform Draw applies: a turn of angle degrees about z and
    // a uniform scale.
    void SetInitTransform(float angle, float scale);
    float* GetInitTransform() { return m_pInitTransform; }
    // The pivot offset of the last "GRP_" node, null when there is none.
    float* GetGRP_PivotTM();
    // Position of the first node of that name, (0, 0, 0) when none.
    CQXVector GetNodePosition(const char* name);
    // The file's end frame (header word 1, signed).
    int GetLength() const { return (int)(int16_t)m_usHeader[QX_HEADER_LAST_FRAME]; }
    void Get(short& end) const { end = (short)m_usHeader[QX_HEADER_LAST_FRAME]; }
    // Number of skins.
    unsigned short GetTextureNum() const { return m_pSkin != nullptr ? (unsigned short)m_pSkin->size() : 0; }
    unsigned short GetTotFaceNumber() const { return m_usTotFaceNum; }
    unsigned short GetTotVertsNumber() const { return m_usTotVertsNum; }
    void SetShadow(char pass) { m_ucShadow = (uint8_t)pass; }
    // The shared texture cache; before LoadFile.
    void SetTextureClassData(CQXTextureData* cache) { m_pTextureData = cache; }
    void SetRenderType(E_MODEL_RENDER_TYPE type) { m_eRenderType = type; }
    std::list<CMaterial*>* GetMatList() { return m_pMaterialList; }
    std::vector<CNodeObject*>* GetNodeInformation() { return m_pNodeList; }

    // ---- drawing (ModelDraw.cpp, ModelShadow.cpp) ----

    // Draws the model at the current frame, placed by the caller's modelview.
    void Draw();
    // Wraps the current frame by mode (0 back by the end frame, 1 to the
    // start frame, others leave it), then draws without setting up the
    // client arrays and without the initial transform.
    void Draw(short mode);
    // The model flattened onto the ground plane z = 0 along light, in black,
    // turned by angle degrees about x.
    void DrawShadow(CQXVector light, float angle);
    void DrawShadow(CQXVector light, float angle, short mode);

    // ---- play modes ----

    // Sets the current frame from t (in frames) by the play mode: 1 while
    // the run goes on, 0 at a wrap or at its end.
    short DrawProcess(unsigned long t);
    // A play range and mode; starts a fresh run.
    void Set(short start, short end, short step, _MODEL_FRAME_ mode);
    void Get(short& start, short& end, short& step, _MODEL_FRAME_& mode) const;
    // A new motion table of n entries (replacing the old one); answers 1.
    short SetMotionInit(unsigned short n);
    // Entry i; 0 when i is past the table.
    short SetMotionData(unsigned short i, unsigned short start, unsigned short end, _MODEL_FRAME_ mode);
    // Plays entry i (Set of its range and mode); 0 when i is past the table.
    short SetMotionPlay(unsigned short i);

    // ---- skins ----

    // Skin 0 from the materials, then the skins of the ".skin" file beside
    // the model file: 1 when the file was read, 0 when it is missing or the
    // materials bind their own textures.
    unsigned short LoadSkinFile();
    // Picks the skin for the next draws (skin 0 when index is past the last).
    void SetTexture(unsigned short index);

    // Copies the render settings, the play state, the motion table and the
    // initial transform into this model's own buffers; each model keeps its
    // own loaded file, display lists and skins.
    CQXModel& operator=(const CQXModel& other);

    int16_t m_sStartFrame;        // play range start
    int16_t m_sEndFrame;          // play range end
    int16_t m_sStep;              // stored only
    _MODEL_FRAME_ m_eFrameMode;   // play mode of DrawProcess
    uint32_t m_uiLength;          // end - start
    uint32_t m_uiSaveTime;        // time remembered by DrawProcess
    uint16_t m_usDirection;       // 1 forward, 0 backward
    uint16_t m_usRestart;         // 1: the next DrawProcess starts a run
    int32_t m_iSpare;             // not read
    float* m_pInitTransform;      // 16 floats, column-major, owned
    uint16_t m_usMotionNum;       // motion table entries
    ModelMotion_t* m_pMotion;     // motion table, owned

protected:
    // Sizes the global scratch arrays for the largest mesh.
    void GetMaxFaceFerNodeMem();
    // The play range from the file header.
    void PlayerSetting();
    // Runs the precalculation walk from the first node (nothing is kept).
    void GenMatrixPreCalcProcess();
    // Frees the skins, the motion table and the initial transform.
    void AutoDelete();
    // The column-major projection onto the plane through the origin with
    // the given normal, along light.
    void MakeShadowMatrix(float* m, CQXVector normal, CQXVector light);

private:
    // The walk of Draw: client arrays and the initial transform on request.
    void DrawNodes(bool clientArrays, bool initTransform);
    // Binds the texture at path (model folder + skin file path) to entry.
    void BindSkinTexture(ModelSkinEntry_t& entry, const char* fullPath);

    CQXModel(const CQXModel&);
};

#endif
