// QXSceneMapDraw.cpp: the scene map's drawing passes.
//
// The map is drawn per frame from the visibility record of the way under
// the player (the current way index of the last way hit): Draw runs the
// near pass (its way-near and solid-near lists, each node tested against
// the rectangle around the player along the camera heading) and the far
// pass (way-far and solid-far lists, tested against the culling frustum
// seen from a camera pulled back behind the real one); DrawAlpha runs the
// record's alpha list near, under the view matrix Draw captured; DrawMDN
// draws the placed MDN models bound to the record.
//
// Without a record (no visibility file, or no way hit yet) the passes draw
// nothing. List entries are node indices from the visibility file, taken
// by their low 16 bits; an entry whose low 16 bits are not an index of the
// node list is skipped, and so is an MDN entry that names no placed item.
#include "QXSceneMap.h"

#include <GL/gl.h>

#include "QXGL.h"   // qx_ matrix calls
#include "QXMatrix.h"
#include "QXMdnLoader.h"
#include "QXModel.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// Visibility modes of the passes.
static const int VISIBLE_NEAR = 1;
static const int VISIBLE_FAR = 2;

// Matrix code of qx_GetMatrix for the modelview.
static const int QX_MODELVIEW = 0;

// ---------------------------------------------------------------------------
// Passes
// ---------------------------------------------------------------------------

// The opaque passes. The culling frustum is the culling projection seen
// from the camera moved back horizontally by the pull-back factor times its
// distance to the target; the GL modelview the caller loaded (its camera's
// look-at) is kept as the view matrix for the alpha pass.
void CQXSceneMap::Draw()
{
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    RefreshGlobalVertexData();
    m_usTotVertsNum = 0;
    m_usTotFaceNum = 0;
    m_uiUnused = 0;

    const CQXVector& c = *m_pCameraPos;
    const CQXVector& t = *m_pCameraTarget;
    const float k = m_fPullBack;
    const CQXVector d(k * (c.x - t.x), k * (c.y - t.y), 0.0f);
    CQXMatrix view;
    view.LookAt(c.x + d.x, c.y + d.y, c.z + d.z, t.x + d.x, t.y + d.y, t.z + d.z, 0.0f, 0.0f, 1.0f);
    CQXMatrix m;
    m.MultMatrix(m_pCullProjection->GetMatrix());
    m.MultMatrix(view.GetMatrix());
    m_pViewVolume->calcViewVolumePlanes(view.GetMatrix(), m_pCullProjection->GetMatrix(),
                                        m.GetMatrix());

    qx_GetMatrix(QX_MODELVIEW, m_pViewMatrix->GetMatrix());
    qx_PushMatrix();
    qx_LoadIdentity();
    qx_MultMatrix(m_pViewMatrix->GetMatrix());
    MspNodeList_t* rec = GetCurrentMspRecord();
    if (rec != nullptr) {
        const int r = m_pWay2Msp[m_sCurWayIndex];
        if ((size_t)r < m_pWayTypeList->size())
            m_iWayType = (*m_pWayTypeList)[r];
        BeginMeshRun(true);
        m_iVisibleMode = VISIBLE_NEAR;
        DrawMspData(rec->wayNear);
        DrawMspDataTree(rec->solidNear);
        m_iVisibleMode = VISIBLE_FAR;
        DrawMspData(rec->wayFar);
        DrawMspDataTree(rec->solidFar);
        EndMeshRun();
    }
    qx_PopMatrix();
}

bool CQXSceneMap::DrawsOnlyOpaque()
{
    MspNodeList_t* rec = GetCurrentMspRecord();
    if (rec == nullptr)
        return true;
    if (!BatchesOpen())
        return false;
    const size_t r = (size_t)m_pWay2Msp[m_sCurWayIndex];
    if (m_recordOpaque.size() != m_pMspList->size())
        m_recordOpaque.assign(m_pMspList->size(), -1);
    if (m_recordOpaque[r] < 0)
        m_recordOpaque[r] = ListDrawsOpaque(rec->wayNear, false) && ListDrawsOpaque(rec->solidNear, true) &&
                            ListDrawsOpaque(rec->wayFar, false) && ListDrawsOpaque(rec->solidFar, true);
    return m_recordOpaque[r] != 0;
}

// The alpha pass: the record's alpha list near, under the frame's view
// matrix; blending and the alpha test stay as the engine set them.
void CQXSceneMap::DrawAlpha()
{
    RefreshGlobalVertexData();
    m_uiUnused = 0;
    qx_PushMatrix();
    qx_LoadIdentity();
    qx_MultMatrix(m_pViewMatrix->GetMatrix());
    MspNodeList_t* rec = GetCurrentMspRecord();
    if (rec != nullptr) {
        m_iVisibleMode = VISIBLE_NEAR;
        DrawMspData(rec->alpha);
    }
    qx_PopMatrix();
}

// The placed MDN models of the current record, under the frame's view
// matrix, at the frame for time.
void CQXSceneMap::DrawMDN(unsigned long time)
{
    RefreshGlobalVertexData();
    m_uiUnused = 0;
    qx_PushMatrix();
    qx_LoadIdentity();
    qx_MultMatrix(m_pViewMatrix->GetMatrix());
    MspNodeList_t* rec = GetCurrentMspRecord();
    if (rec != nullptr) {
        m_iVisibleMode = VISIBLE_NEAR;
        DrawMspDataMDN(rec->mdn, time);
    }
    qx_PopMatrix();
}

// ---------------------------------------------------------------------------
// Lists
// ---------------------------------------------------------------------------

// Each node entry drawn on its own.
void CQXSceneMap::DrawMspData(std::vector<int>* list)
{
    if (list == nullptr)
        return;
    const bool own = !m_meshRun.active;
    if (own)
        BeginMeshRun();
    ProcessList(list, false);
    if (own)
        EndMeshRun();
}

// Each node entry drawn as the root of a subtree.
void CQXSceneMap::DrawMspDataTree(std::vector<int>* list)
{
    if (list == nullptr)
        return;
    const bool own = !m_meshRun.active;
    if (own)
        BeginMeshRun();
    ProcessList(list, true);
    if (own)
        EndMeshRun();
}

// Each entry a placed item of the MDN loader: its model with the item's
// skin at the frame for time, placed at the item's position and turned by
// its angle about its rotation axis. Entries that name no item, and items
// bound to no model, are skipped.
void CQXSceneMap::DrawMspDataMDN(std::vector<int>* list, unsigned long time)
{
    if (list == nullptr || m_pMdnLoader == nullptr || m_pMdnLoader->m_pData == nullptr)
        return;
    std::vector<MDN_Data_t*>& items = *m_pMdnLoader->m_pData;
    for (int entry : *list) {
        m_usCurNodeIndex = (uint16_t)entry;
        if (entry < 0 || (size_t)entry >= items.size())
            continue;
        MDN_Data_t* item = items[entry];
        if (item->model == nullptr)
            continue;
        item->model->SetTexture((unsigned short)item->skin);
        item->model->DrawProcess(time);
        qx_PushMatrix();
        qx_Translate(item->position.x, item->position.y, item->position.z);
        qx_Rotate(item->angle, -item->rotation.x, -item->rotation.y, -item->rotation.z);
        item->model->Draw();
        qx_PopMatrix();
    }
}

// Each way of the loader gives its item list to the visibility record of
// its way node (node 0 for a name no node has); the lists stay the
// loader's. Ways whose node has no record are passed over. Answers 1.
int CQXSceneMap::InitMDN(CQXMdnLoader* loader)
{
    m_pMdnLoader = loader;
    if (loader == nullptr || loader->m_pWay == nullptr)
        return 1;
    for (MDN_Way_t* way : *loader->m_pWay) {
        const int node = GetMspNodeName2Index(way->name.c_str());
        if (m_pWay2Msp == nullptr || node < 0 || node >= m_iWay2MspNum)
            continue;
        const int r = m_pWay2Msp[node];
        if (r < 0 || (size_t)r >= m_pMspList->size())
            continue;
        (*m_pMspList)[r]->mdn = way->index;
    }
    return 1;
}
