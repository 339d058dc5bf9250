// QXSectorMap.cpp: beam inspection of the sector map.
//
// From each corner of a way's faces, beams of the set length go out level
// every angle step (angle a runs along (sin a, -cos a)). A beam is drawn as
// a 20-pixel line against each collision node in turn until one node has a
// face it crosses; the nearest crossing is then probed for ground at ten
// points from the crossing back toward the beam start (never the start
// itself), each a vertical way-plane query 500 up and down. A probe that
// lands on a way adds that way to the sector once.
#include "QXSectorMap.h"

#include <cmath>
#include <cstdint>

#include "Mesh.h"
#include "QXGL.h"   // qx_LineWidth, qx_LineDraw
#include "QXLine.h"
#include "QXMath.h"        // dsin, dcos
#include "QXNodeFaces.h"   // qxh_NodeFaces, shared with the scene map
#include "QXPlane.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// Half size of the rear box around a beam start for the collision queries.
static const float BEAM_BOX = 5000.0f;
// Width of a drawn beam.
static const float BEAM_LINE_WIDTH = 20.0f;
// Height above and below a sample point of the vertical ground probe.
static const float PROBE_HEIGHT = 500.0f;
// A full turn of beams.
static const float FULL_TURN = 360.0f;
// Step between the ground probes along a beam, as a fraction of it.
static const float PROBE_STEP = 0.1f;
// The finest beam angle step: the resolution of the sine and cosine tables
// (1/64 degree); a finer step gives no new directions.
static const float ANGLE_STEP_MIN = 1.0f / 64.0f;

// ---------------------------------------------------------------------------
// Local helpers
// ---------------------------------------------------------------------------

// The beam length truncated to a 16-bit integer (wrapping as the 16-bit
// store does); 0 for a length that is not a number.
static int16_t BeamLength16(float length)
{
    if (!(std::fabs(length) < 2147483648.0f))
        return 0;
    return (int16_t)(uint16_t)(uint32_t)(int32_t)length;
}

// ---------------------------------------------------------------------------
// Life cycle and settings
// ---------------------------------------------------------------------------

CQXSectorMap::CQXSectorMap()
    : m_pCurSector(nullptr), m_pCheckPoint(new CQXVector[4]), m_usInspectWay(0),
      m_fBeamAngle(0.0f), m_Flag()
{
    for (int i = 0; i < 4; i++)
        m_pCheckPoint[i] = CQXVector(0.0f, 0.0f, 0.0f);
}

CQXSectorMap::~CQXSectorMap()
{
    delete[] m_pCheckPoint;
}

void CQXSectorMap::SetFlag(SEC_Flag_t flags)
{
    m_Flag = flags;
}

// ---------------------------------------------------------------------------
// Inspection
// ---------------------------------------------------------------------------

// One sector from one start way.
void CQXSectorMap::SetCreateBeamInspection(int way)
{
    if (way < 0 || (size_t)way >= m_pNodeList->size() || way > 0xFFFF)
        return;
    m_usInspectWay = (uint16_t)way;
    m_pCurSector = new SEC_List_t;
    NodeBeamSearchSector((*m_pNodeList)[way]);
    m_pSectorList->push_back(m_pCurSector);
}

// The start way joins the sector and names it; then every face step's face
// casts the beams of a full turn from each of its three corners, with the
// rear box of the queries spanning 5000 around the corner. A face step
// below 1 is taken as 1, an angle step finer than the sine table as the
// table's step, and an angle step that is not above 0 casts one beam per
// corner, so the inspection always ends.
void CQXSectorMap::NodeBeamSearchSector(CNodeObject* node)
{
    if (!NodeFindValue(m_usInspectWay)) {
        m_pCurSector->way.push_back((short)m_usInspectWay);
        m_pCurSector->name = node->m_pNodeName != nullptr ? node->m_pNodeName : "";
    }
    CQXPlane* faces = nullptr;
    uint32_t count = 0;
    if (!qxh_NodeFaces(node, faces, count))
        return;
    const double faceStep = m_Flag.faceStep >= 1.0f ? (double)m_Flag.faceStep : 1.0;
    float angleStep = m_Flag.angleStep;
    if (angleStep > 0.0f && angleStep < ANGLE_STEP_MIN)
        angleStep = ANGLE_STEP_MIN;
    for (double f = 0.0; f < (double)count; f = std::trunc(f + faceStep)) {
        CQXPlane& face = faces[(uint32_t)f];
        for (int k = 0; k < 3; k++) {
            m_pCheckPoint[0] = face.m_vVertex[k];
            SetPlayerPos(m_pCheckPoint[0], BEAM_BOX, BEAM_BOX, BEAM_BOX);
            m_fBeamAngle = 0.0f;
            for (;;) {
                NodeBeamCollision();
                const float next = m_fBeamAngle + angleStep;
                if (!(next > m_fBeamAngle))
                    break;
                m_fBeamAngle = next;
                if (m_fBeamAngle >= FULL_TURN)
                    break;
            }
        }
    }
}

// The beam against each collision node in CPV-list order until one is
// crossed.
void CQXSectorMap::NodeBeamCollision()
{
    for (short e : *m_pCPVList) {
        if (e < 0 || (size_t)e >= m_pNodeList->size())
            continue;
        if (NodeBeamColSector((*m_pNodeList)[e]) == 1)
            break;
    }
}

// Draws the beam, crosses it with the node's faces and probes back from
// the nearest crossing: the hit of smallest distance below the beam length
// (the first hit when none is below it).
int CQXSectorMap::NodeBeamColSector(CNodeObject* node)
{
    const float len = (float)BeamLength16(m_Flag.beamLength);
    m_pCheckPoint[1] = m_pCheckPoint[0] +
                       CQXVector(len * dsin(m_fBeamAngle), -len * dcos(m_fBeamAngle), 0.0f);
    qx_LineWidth(BEAM_LINE_WIDTH);
    qx_LineDraw(m_pCheckPoint[0], m_pCheckPoint[1]);
    m_pCheckPoint[2] = m_pCheckPoint[0];

    CQXPlane* faces = nullptr;
    uint32_t count = 0;
    if (!qxh_NodeFaces(node, faces, count))
        return 0;
    bool hit = false;
    CQXVector point, firstPoint;
    float bound = m_Flag.beamLength;
    bool picked = false;
    for (uint32_t i = 0; i < count; i++) {
        MapColSliding_t res;
        if (!NodeCollisionCheck(faces, i, m_pCheckPoint[0], m_pCheckPoint[1], res))
            continue;
        if (!hit)
            firstPoint = res.point;
        hit = true;
        if (res.distance < bound) {
            bound = res.distance;
            point = res.point;
            picked = true;
        }
    }
    if (!hit)
        return 0;
    if (!picked)
        point = firstPoint;

    for (float t = 1.0f; t >= 0.0f; t -= PROBE_STEP) {
        CQXVector sample;
        sample.GetLerp(m_pCheckPoint[0], point, t);
        NodeCheckColWay(sample);
    }
    return 1;
}

// The vertical way-plane probe through p; on a way hit, the way under p
// (the current way index the query recorded) joins the sector once.
int CQXSectorMap::NodeCheckColWay(CQXVector p)
{
    const MapColSliding_t res = CheckCollision(CQXVector(p.x, p.y, p.z + PROBE_HEIGHT),
                                               CQXVector(p.x, p.y, p.z - PROBE_HEIGHT), 0);
    const int w = m_sCurWayIndex;
    if (res.result == 0 && w >= 0 && (size_t)w < m_pNodeList->size() &&
        (*m_pNodeList)[w]->GetNodeTag() == QX_MAP_TAG_WAY && !NodeFindValue(w))
        m_pCurSector->way.push_back((short)w);
    return 1;
}

// The one-face test (strict edge rule) with the plain plane value at a as
// distance and that value times the face normal as push.
int CQXSectorMap::NodeCollisionCheck(CQXPlane* faces, unsigned int i, CQXVector a, CQXVector b,
                                     MapColSliding_t& result)
{
    CQXPlane& face = faces[i];
    result.result = face.GetCollision(a, b, 0);
    if (result.result != 0)
        return 0;
    CQXLine line;
    line.MakeEquation(a, b);
    CQXVector p = face.GetIntersection(line, 0);
    if (!(face.GetLength(p, 1) > 0.0f && face.GetLength(p, 2) > 0.0f && face.GetLength(p, 3) > 0.0f)) {
        result.result = 1;
        return 0;
    }
    const float d = face.GetLength(a, 0);
    result.result = 0;
    result.push = CQXVector(d * face.m_Plane[0].a, d * face.m_Plane[0].b, d * face.m_Plane[0].c);
    result.point = p;
    result.distance = d;
    return 1;
}

// 1 when v is one of the current sector's ways.
int CQXSectorMap::NodeFindValue(int v)
{
    for (short w : m_pCurSector->way)
        if (w == v)
            return 1;
    return 0;
}
