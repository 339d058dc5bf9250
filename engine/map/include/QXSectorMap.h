// QXSectorMap.h: a scene map that groups way nodes into sectors.
//
// Starting from one way node, the sector map casts horizontal beams from
// the corners of the way's faces against the map's collision nodes ("CPV_"
// and "COL_"), draws each beam as a thick line, and probes for ground at
// ten points along each beam back from the nearest collision face it
// crosses; the ways the probes land on join the sector. A sector record
// bears the name of its start way and lists its way nodes. The inspection
// draws, so it needs a current GL context.
//
// Use: load and initialise the map as a scene map, SetFlag, then
// SetCreateBeamInspection once per start way (each call adds a sector).
#ifndef QX_SECTOR_MAP_H
#define QX_SECTOR_MAP_H

#include <cstdint>
#include <vector>

#include "QXSceneMap.h"

class CQXPlane;

// ---- types -----------------------------------------------------------------

// The inspection settings.
struct SEC_Flag_t {
    float angleStep;    // degrees between beams (above 0)
    float value2;       // stored, not read
    float faceStep;     // faces to advance between inspected faces (at least 1)
    float beamLength;   // length of a beam
};

// ---- the sector map ----------------------------------------------------------

class CQXSectorMap : public CQXSceneMap {
public:
    // No sector yet; four check points at (0, 0, 0).
    CQXSectorMap();
    // Frees the check points (the sectors go with the scene map).
    ~CQXSectorMap();

    // Stores the inspection settings.
    void SetFlag(SEC_Flag_t flags);
    // Builds one sector from the way node at node-list index way and
    // appends it to the sector list (a way outside the node list adds none).
    void SetCreateBeamInspection(int way);

    std::vector<SEC_List_t*>* GetSectorList() const { return m_pSectorList; }
    // Node i of the node list, or null outside it.
    CNodeObject* GetNodeIndex(int i) const
    {
        return i >= 0 && (size_t)i < m_pNodeList->size() ? (*m_pNodeList)[i] : nullptr;
    }
    std::vector<short>* GetWayIndex_v() const { return m_pWAYList; }
    short GetWayIndexSize() const { return (short)m_pWAYList->size(); }
    CQXVector* GetCheckPoint() const { return m_pCheckPoint; }

    SEC_List_t* m_pCurSector;   // the sector being built (the sector list owns it)
    CQXVector* m_pCheckPoint;   // [0] beam start, [1] beam end, [2] copy of the start; owned
    uint16_t m_usInspectWay;    // node-list index of the way being inspected
    float m_fBeamAngle;         // direction of the current beam, degrees
    SEC_Flag_t m_Flag;          // the inspection settings

private:
    // 1 when v is one of the current sector's ways.
    int NodeFindValue(int v);
    // The beams from every corner of every inspected face of a way node.
    void NodeBeamSearchSector(CNodeObject* node);
    // One beam against the collision nodes, until one is crossed.
    void NodeBeamCollision();
    // One beam against one collision node: 1 when it crosses a face (and
    // was probed back from the nearest one).
    int NodeBeamColSector(CNodeObject* node);
    // A vertical ground probe through p; the way it lands on joins the sector.
    int NodeCheckColWay(CQXVector p);
    // The one-face test with the plain plane value as distance and that
    // value times the face normal as push.
    int NodeCollisionCheck(CQXPlane* faces, unsigned int i, CQXVector a, CQXVector b,
                           MapColSliding_t& result);

    CQXSectorMap(const CQXSectorMap&);
    CQXSectorMap& operator=(const CQXSectorMap&);
};

#endif
