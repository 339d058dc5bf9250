// QXSceneMap.cpp: the scene map's life cycle, per-frame player and camera
// state, start camera and settings.
//
// The visibility files are read (and their records freed) in
// QXSceneMapVisibility.cpp and the collision queries live in
// QXSceneMapCollision.cpp.
#include "QXSceneMap.h"

#include <cstring>

#include <GL/gl.h>

#include "QXGL.h"   // qx_ matrix calls of the world-matrix walk
#include "QXLine.h"
#include "QXMath.h"   // dsin, dcos, fastsqrt
#include "QXMatrix.h"
#include "QXModelControl.h"   // the movement control the start camera binds

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// Aspect ratio and near plane of the culling frustum (the display's own).
static const float CULL_ASPECT = 1.3334f;
static const float CULL_NEAR = 1.0f;

// The start camera when a map has no usable "CAM_" camera: eye 200 along
// +y, heading 0, target 50 units up, camera 30 above it (80 in the variant
// that binds no control).
static const unsigned int START_ARM_LENGTH = 200;
static const unsigned int START_TARGET_HEIGHT = 50;
static const unsigned int START_CAMERA_HEIGHT = 30;
static const unsigned int PLAIN_CAMERA_HEIGHT = 80;
// Ranges of the rear box placed around the start target for the ground
// probe (ahead, side, behind).
static const float START_RANGE_AHEAD = 950.0f;
static const float START_RANGE_SIDE = 500.0f;
static const float START_RANGE_BEHIND = 180.0f;

// Clip distances answered when the map has no camera.
static const float NO_CAMERA_NEAR = 1.0f;
static const float NO_CAMERA_FAR = 1500.0f;

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------

CQXSceneMap::CQXSceneMap()
    : m_ucJumpPlatForm(0), m_iStartGroundHeight(0), m_iStartTargetHeight(0),
      m_iStartCameraHeight(0), m_pCullProjection(new CQXMatrix), m_fFarDistance(1000.0f),
      m_fPullBack(4.0f), m_iRearRange(200), m_iMspLoaded(0), m_pWay2Msp(nullptr),
      m_iWay2MspNum(0), m_pWayTypeList(new std::vector<int>), m_iWayType(0),
      m_pMspList(new std::vector<MspNodeList_t*>), m_pMdnLoader(nullptr),
      m_pLastAreaNode(nullptr)
{
}

CQXSceneMap::~CQXSceneMap()
{
    m_pWayTypeList->clear();
    delete m_pWayTypeList;
    delete[] m_pWay2Msp;
    delete m_pCullProjection;
    DeleteMspData();
    delete m_pMspList;
}

// The set-up after the file was read, in the order the steps build on one
// another; then the visibility file and its way-to-record table.
void CQXSceneMap::Init(int withVisibility)
{
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    GetMaxFaceFerNodeMem();
    GenMtlDspList();
    GenUVTiling();
    SearchParentIndex();
    GenMatrixPreCalcProcess();
    GenLodLevel();
    GenMeshBatches();

    if (withVisibility == 0)
        return;
    if (LoadBinFile() != 0) {
        m_iMspLoaded = 1;
        delete[] m_pWay2Msp;
        m_iWay2MspNum = (int)m_pNodeList->size();
        m_pWay2Msp = new int[m_iWay2MspNum > 0 ? m_iWay2MspNum : 1]();
        GenWay2MspNoList();
    } else {
        m_iMspLoaded = 0;
    }
}

// The vertex scratch sized for the largest mesh, and its pointers.
void CQXSceneMap::GetMaxFaceFerNodeMem()
{
    GetMeshTempListMem(GetMaxFaceFerNode());
    RefreshGlobalVertexData();
}

// World matrices from the identity, one top-level subtree after another;
// a node without header ends the walk. The caller's matrix is restored.
void CQXSceneMap::GenMatrixPreCalcProcess()
{
    qx_PushMatrix();
    qx_LoadIdentity();
    m_itNode = m_pNodeList->begin();
    while (m_itNode != m_pNodeList->end()) {
        if ((*m_itNode)->m_sNodeType == -1)
            break;
        GenObjMatrixPreCalc();
    }
    qx_PopMatrix();
}

// ---------------------------------------------------------------------------
// Per-frame state
// ---------------------------------------------------------------------------

// Keeps the record and takes the player boxes, the camera and the flag
// from it.
void CQXSceneMap::SetUpdate(MAP_UPDATA_t* update)
{
    m_pUpdate = update;
    if (update == nullptr)
        return;
    SetPlayerPos(*update->playerPos, update->ahead, update->side, update->behind);
    SetCameraAngle(*update->cameraPos, *update->cameraTarget);
    m_iUpdateFlag = update->flag;
}

// The ranges, the player position and the two boxes around it: the front
// box of half side ahead, the rear box of half side behind (the collision
// node filter).
void CQXSceneMap::SetPlayerPos(CQXVector& position, float ahead, float side, float behind)
{
    m_fRangeAhead = ahead;
    m_fRangeSide = side;
    m_fRangeBehind = behind;
    m_vPlayerPos = position;
    m_vFrontMin = CQXVector(position.x - ahead, position.y - ahead, position.z);
    m_vFrontMax = CQXVector(position.x + ahead, position.y + ahead, position.z);
    m_iRearRange = (int)behind;
    m_vRearMin = CQXVector(position.x - behind, position.y - behind, position.z);
    m_vRearMax = CQXVector(position.x + behind, position.y + behind, position.z);
}

// The camera line from the camera to its target and the heading of the
// view: the signed angle from the unit view direction to +y (0 along +y,
// -90 along +x, 90 along -x, 180 along -y).
void CQXSceneMap::SetCameraAngle(CQXVector camera, CQXVector target)
{
    *m_pCameraPos = camera;
    *m_pCameraTarget = target;
    m_pCameraLine->MakeEquation(camera, target);
    m_fCameraAngle = m_pCameraLine->GetAngle(CQXVector(0.0f, 1.0f, 0.0f));
}

// The eye of the clipped node drawing.
void CQXSceneMap::SetCameraPos(CQXVector& position)
{
    m_vClipCameraPos = position;
}

// ---------------------------------------------------------------------------
// Start camera
// ---------------------------------------------------------------------------

// Number of "CAM_" nodes.
int CQXSceneMap::GetCameraLength()
{
    return (int)m_pCAMList->size();
}

// The camera node the reader read last.
CCamera* CQXSceneMap::GetCamera()
{
    for (auto it = m_pNodeList->rbegin(); it != m_pNodeList->rend(); ++it) {
        if ((*it)->m_sNodeType == QX_NODE_CAMERA)
            return static_cast<CCamera*>(*it);
    }
    return nullptr;
}

// A camera with at least one setting record, or null.
static CCamera* UsableCamera(CNodeObject* node)
{
    if (node == nullptr || node->m_sNodeType != QX_NODE_CAMERA)
        return nullptr;
    CCamera* cam = static_cast<CCamera*>(node);
    if (cam->m_uiSettingNum < 1 || cam->m_pSetting == nullptr)
        return nullptr;
    return cam;
}

// Camera position (words 1 to 3) and target point (words 4 to 6) of the
// camera's first setting record.
static void CameraSetting(const CCamera* cam, CQXVector& position, CQXVector& target)
{
    float f[6];
    std::memcpy(f, &cam->m_pSetting[0].word[1], sizeof(f));
    position = CQXVector(f[0], f[1], f[2]);
    target = CQXVector(f[3], f[4], f[5]);
}

// The "CAM_" camera at index of the CAM list (index 0 for an index that is
// negative or not below the number of "CAM_" nodes), when it is a camera
// with a setting record.
CCamera* CQXSceneMap::GetStartCamera(int index)
{
    const int n = (int)m_pCAMList->size();
    if (n == 0)
        return nullptr;
    if (index < 0 || index >= n)
        index = 0;
    const int entry = (*m_pCAMList)[index];
    if (entry < 0 || (size_t)entry >= m_pNodeList->size())
        return nullptr;
    return UsableCamera((*m_pNodeList)[entry]);
}

// The eye offset from the target to the camera position, its heading h
// (the offset points along (-sin h, cos h) in the ground plane, h in -180
// to 180) and its length; the offset is rebuilt level from both.
void CQXSceneMap::GetStartCameraArm(const CQXVector& position, const CQXVector& target,
                                    CQXVector& eye, float& heading, unsigned int& armLength)
{
    eye = position - target;
    CQXVector n = eye;
    n.Normalize();
    CQXVector up(0.0f, 1.0f, 0.0f);
    heading = n.GetDegree(n, up);
    if ((n.x < 0.0f && n.y < 0.0f) || (n.x >= 0.0f && n.y >= 0.0f))
        heading = -heading;
    armLength = (unsigned int)fastsqrt(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z);
    eye = CQXVector(-dsin(heading) * (float)armLength, dcos(heading) * (float)armLength, 0.0f);
}

// The start of a run from a "CAM_" camera: the target is the camera's
// target point dropped onto the ground under it (the probe also records
// the way there), the eye offset is level behind it; the control is bound
// to this map and set to them. The three heights are kept in the start
// fields as well.
void CQXSceneMap::LoadCamera(int index, CQXModelControl& control, CQXVector& eye,
                             CQXVector& target, float& heading, unsigned int& armLength,
                             unsigned int& groundHeight, unsigned int& targetHeight,
                             unsigned int& cameraHeight)
{
    CCamera* cam = GetStartCamera(index);
    if (cam == nullptr) {
        target = CQXVector(0.0f, 0.0f, 0.0f);
        eye = CQXVector(0.0f, (float)START_ARM_LENGTH, 0.0f);
        heading = 0.0f;
        armLength = START_ARM_LENGTH;
        groundHeight = 0;
        targetHeight = START_TARGET_HEIGHT;
        cameraHeight = START_CAMERA_HEIGHT;
    } else {
        CQXVector position, point;
        CameraSetting(cam, position, point);
        target = point;
        GetStartCameraArm(position, point, eye, heading, armLength);

        SetPlayerPos(target, START_RANGE_AHEAD, START_RANGE_SIDE, START_RANGE_BEHIND);
        control.Initialize(this);
        control.Set(eye, target);
        control.SetTargetLength(armLength);
        control.GetHeightCamera(target, 0);
        control.Set(eye, target);

        const int ground = (int)target.z;
        groundHeight = (unsigned int)ground;
        targetHeight = (unsigned int)((int)point.z - ground);
        cameraHeight = (unsigned int)((int)position.z - (int)point.z);
    }
    m_iStartGroundHeight = (int)groundHeight;
    m_iStartTargetHeight = (int)targetHeight;
    m_iStartCameraHeight = (int)cameraHeight;
}

// Eye offset, target, heading and arm length of the map's current camera,
// with the camera's and the target's heights; the defaults without one.
void CQXSceneMap::LoadCamera(CQXVector& eye, CQXVector& target, float& heading,
                             unsigned int& armLength, unsigned int& cameraHeight,
                             unsigned int& targetHeight)
{
    CCamera* cam = UsableCamera(GetCamera());
    if (cam == nullptr) {
        target = CQXVector(0.0f, 0.0f, 0.0f);
        eye = CQXVector(0.0f, (float)START_ARM_LENGTH, 0.0f);
        heading = 0.0f;
        armLength = START_ARM_LENGTH;
        cameraHeight = PLAIN_CAMERA_HEIGHT;
        targetHeight = START_TARGET_HEIGHT;
        return;
    }
    CQXVector position;
    CameraSetting(cam, position, target);
    GetStartCameraArm(position, target, eye, heading, armLength);
    cameraHeight = (unsigned int)(int)position.z;
    targetHeight = (unsigned int)(int)target.z;
}

// Near and far clip of the map's current camera.
CAMERA_CLIP_s CQXSceneMap::GetCameraClip()
{
    CAMERA_CLIP_s clip = {NO_CAMERA_NEAR, NO_CAMERA_FAR};
    CCamera* cam = GetCamera();
    if (cam != nullptr) {
        clip.nearClip = cam->m_fNear;
        clip.farClip = cam->m_fFar;
    }
    return clip;
}

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

// The culling frustum: a perspective of the given field of view (degrees)
// at the display's aspect and near plane, ending at farDistance.
void CQXSceneMap::SetCameraClipFar(float farDistance, float pullBack, float fov)
{
    m_fFarDistance = farDistance;
    m_fPullBack = pullBack;
    m_pCullProjection->Identity();
    m_pCullProjection->SetPerspective(fov, CULL_ASPECT, CULL_NEAR, farDistance);
}

void CQXSceneMap::SetMipMapUse(short mode)
{
    m_sTextureMode = mode;
}

void CQXSceneMap::SetIsMtlAttr(unsigned char flag)
{
    m_ucMtlAttr = flag;
}

// Position of the first node of that name; the node cursor stops there
// (or at the end).
CQXVector CQXSceneMap::GetNodePosition(const char* name)
{
    for (m_itNode = m_pNodeList->begin(); m_itNode != m_pNodeList->end(); ++m_itNode) {
        CNodeObject* node = *m_itNode;
        if (name != nullptr && node->m_pNodeName != nullptr && std::strcmp(node->m_pNodeName, name) == 0)
            return CQXVector(node->m_fNodeTM[0], node->m_fNodeTM[1], node->m_fNodeTM[2]);
    }
    return CQXVector(0.0f, 0.0f, 0.0f);
}

const char* CQXSceneMap::GetCollisionNodeName()
{
    return m_pCurWayNode != nullptr ? m_pCurWayNode->m_pNodeName : nullptr;
}

short CQXSceneMap::GetCollisionNodeIndex()
{
    return m_pCurWayNode != nullptr ? m_pCurWayNode->GetParentDummy() : (short)-1;
}

// ---------------------------------------------------------------------------
// Visibility records
// ---------------------------------------------------------------------------

// The record of the current way: the way-to-record table's entry for the
// current way index. Null before the first way hit, without a loaded
// visibility file, or when the entry names no record.
MspNodeList_t* CQXSceneMap::GetCurrentMspRecord()
{
    if (m_pWay2Msp == nullptr || m_sCurWayIndex < 0 || m_sCurWayIndex >= m_iWay2MspNum)
        return nullptr;
    const int r = m_pWay2Msp[m_sCurWayIndex];
    if (r < 0 || (size_t)r >= m_pMspList->size())
        return nullptr;
    return (*m_pMspList)[r];
}
