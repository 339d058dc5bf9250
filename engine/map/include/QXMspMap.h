// QXMspMap.h: read access to the tag lists of a scene map.
//
// CQXMspMap is a scene map that hands out its node list, its tag lists and
// the path of its map file as they are, for tools that build visibility
// lists from a loaded map. It adds no fields.
#ifndef QX_MSP_MAP_H
#define QX_MSP_MAP_H

#include <vector>

#include "QXSceneMap.h"

class CQXMspMap : public CQXSceneMap {
public:
    std::vector<CNodeObject*>* GetMspNodeObjList() { return m_pNodeList; }
    std::vector<short>* GetMspGrpIndex() { return m_pGRPList; }
    std::vector<short>* GetMspWAYIndex() { return m_pWAYList; }
    std::vector<short>* GetMspCPVIndex() { return m_pCPVList; }
    std::vector<short>* GetMspCPHIndex() { return m_pCPHList; }
    std::vector<short>* GetMspCPAIndex() { return m_pCPAList; }
    std::vector<short>* GetMspALPIndex() { return m_pALPList; }
    std::vector<short>* GetMspLODIndex() { return m_pLODList; }
    std::vector<short>* GetMspETCIndex() { return m_pETCList; }
    std::vector<short>* GetMspCPVEXTIndex() { return m_pCPVEXTList; }
    // Path of the loaded map file (null before a load).
    const char* GetMapFileName() const { return GetFileName(); }
};

#endif
