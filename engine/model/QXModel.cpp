// QXModel.cpp: the model object: construction, the post-load set-up Init
// and the accessors that read the set-up's results.
#include "QXModel.h"

#include <cstring>
#include <new>   // std::bad_alloc
#include <string>

#include <GL/gl.h>

#include "PlatformMessage.h"   // qxp_MessageBox

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

// An empty model: no skins yet, play range zero, forward, a fresh run.
CQXModel::CQXModel()
    : m_sStartFrame(0), m_sEndFrame(0), m_sStep(0), m_eFrameMode(QX_FRAME_LOOP), m_uiLength(0),
      m_uiSaveTime(0), m_usDirection(1), m_usRestart(1), m_iSpare(0), m_pInitTransform(new float[16]),
      m_usMotionNum(0), m_pMotion(nullptr)
{
    m_uiCurFrame = 0;
    m_pSkin = new std::vector<ModelSkin_t*>;
    SetFlagInitTransform(0);
    // Its contents are undefined until SetInitTransform; start from the
    // identity rather than from stale memory.
    std::memset(m_pInitTransform, 0, 16 * sizeof(float));
    m_pInitTransform[0] = m_pInitTransform[5] = m_pInitTransform[10] = m_pInitTransform[15] = 1.0f;
}

// Frees what the model owns; the renderer then frees its part.
CQXModel::~CQXModel()
{
    AutoDelete();
}

// Frees the skins, the motion table and the initial transform.
void CQXModel::AutoDelete()
{
    if (m_pSkin != nullptr) {
        DeleteSkins();
        delete m_pSkin;
        m_pSkin = nullptr;
    }
    delete[] m_pMotion;
    m_pMotion = nullptr;
    m_usMotionNum = 0;
    delete[] m_pInitTransform;
    m_pInitTransform = nullptr;
}

// Copies settings and play state into this model's own buffers.
CQXModel& CQXModel::operator=(const CQXModel& other)
{
    if (this == &other)
        return *this;
    CQXRender::operator=(other);
    m_sStartFrame = other.m_sStartFrame;
    m_sEndFrame = other.m_sEndFrame;
    m_sStep = other.m_sStep;
    m_eFrameMode = other.m_eFrameMode;
    m_uiLength = other.m_uiLength;
    m_uiSaveTime = other.m_uiSaveTime;
    m_usDirection = other.m_usDirection;
    m_usRestart = other.m_usRestart;
    m_iSpare = other.m_iSpare;
    if (other.m_pInitTransform != nullptr) {
        if (m_pInitTransform == nullptr)
            m_pInitTransform = new float[16];
        std::memcpy(m_pInitTransform, other.m_pInitTransform, 16 * sizeof(float));
    }
    delete[] m_pMotion;
    m_pMotion = nullptr;
    m_usMotionNum = other.m_usMotionNum;
    if (other.m_pMotion != nullptr) {
        m_pMotion = new ModelMotion_t[m_usMotionNum];
        std::memcpy(m_pMotion, other.m_pMotion, sizeof(ModelMotion_t) * m_usMotionNum);
    } else {
        m_usMotionNum = 0;
    }
    return *this;
}

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------

// The post-load set-up, in its order: scratch arrays, material lists, the
// node tree, the play range, LOD levels, skins, frame 0. What an earlier
// run built is released first.
void CQXModel::Init()
{
    DeleteSkins();
    DeleteMtlDspList();
    m_iGRP_PivotIndex = -1;

    GetMaxFaceFerNodeMem();
    GenMtlDspList();
    SearchParentIndex();
    PlayerSetting();
    GenLodLevel();
    LoadSkinFile();
    m_uiCurFrame = 0;
}

// Sizes the global scratch arrays for the largest mesh and takes their
// addresses. A model too large for the memory there is is reported with
// its path and left without its nodes (it sets up and draws as an empty
// model) instead of ending the program; the arrays keep their old size.
void CQXModel::GetMaxFaceFerNodeMem()
{
    try {
        GetMeshTempListMem(GetMaxFaceFerNode(), GetMaxVertFerNode());
    } catch (const std::bad_alloc&) {
        const char* path = GetFileName() != nullptr ? GetFileName() : "";
        std::string text = std::string(path) + " : Not enough memory for its meshes!!!";
        qxp_MessageBox(text.c_str(), nullptr);
        DeleteRecords();
    }
    RefreshGlobalVertexData();
}

// Play range, step and a fresh forward run from the file header.
void CQXModel::PlayerSetting()
{
    m_sStartFrame = (int16_t)m_usHeader[QX_HEADER_FIRST_FRAME];
    m_sEndFrame = (int16_t)m_usHeader[QX_HEADER_LAST_FRAME];
    m_sStep = (int16_t)m_usHeader[QX_HEADER_FRAME_STEP];
    m_uiLength = (uint32_t)((int32_t)m_sEndFrame - (int32_t)m_sStartFrame);
    m_usDirection = 1;
    m_usRestart = 1;
}

// The precalculation walk from the first node, inside a pushed identity
// modelview; nothing of it is kept.
void CQXModel::GenMatrixPreCalcProcess()
{
    glPushMatrix();
    glLoadIdentity();
    m_itNode = m_pNodeList->begin();
    GenObjMatrixPreCalc();
    glPopMatrix();
}

// ---------------------------------------------------------------------------
// Accessors
// ---------------------------------------------------------------------------

// Level 1 ("LOD_" nodes) for a non-zero level; only for a model that has them.
void CQXModel::SetLodLevel(unsigned char level)
{
    if (GetFlagLod())
        SetFlagLodLevel(level != 0 ? 1 : 0);
}

// Builds the initial transform on the GL modelview stack (rotation about
// z, then a uniform scale) and reads it back; the GL state is left as it
// was.
void CQXModel::SetInitTransform(float angle, float scale)
{
    SetFlagInitTransform(1);
    if (m_pInitTransform == nullptr)
        m_pInitTransform = new float[16];
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    glScalef(scale, scale, scale);
    glGetFloatv(GL_MODELVIEW_MATRIX, m_pInitTransform);
    glPopMatrix();
    glMatrixMode((GLenum)mode);
}

// The pivot offset of the last "GRP_" node.
float* CQXModel::GetGRP_PivotTM()
{
    if (m_iGRP_PivotIndex < 0 || (size_t)m_iGRP_PivotIndex >= m_pNodeList->size())
        return nullptr;
    return (*m_pNodeList)[(size_t)m_iGRP_PivotIndex]->m_fPivotOffset;
}

// The node TM position of the first node named name.
CQXVector CQXModel::GetNodePosition(const char* name)
{
    if (name == nullptr)
        return CQXVector(0.0f, 0.0f, 0.0f);
    for (m_itNode = m_pNodeList->begin(); m_itNode != m_pNodeList->end(); ++m_itNode) {
        CNodeObject* node = *m_itNode;
        if (node->m_pNodeName != nullptr && std::strcmp(node->m_pNodeName, name) == 0)
            return CQXVector(node->m_fNodeTM[0], node->m_fNodeTM[1], node->m_fNodeTM[2]);
    }
    return CQXVector(0.0f, 0.0f, 0.0f);
}
