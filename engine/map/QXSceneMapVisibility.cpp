// QXSceneMapVisibility.cpp: the visibility list files of a scene map and
// the MSP map.
//
// Every way node ("WAY_") has a visibility record: the nodes to draw near
// and far, the blended nodes and the collision nodes that matter while the
// player is on that way. The records come from the binary ".bin" file
// beside the map file, or from its text form, the ".msp" file. Both are
// read whole through the bounded byte reader: a count taken from a file is
// checked against the bytes that are there before anything is allocated.
//
// Binary file (little-endian 32-bit signed integers, no header):
//     T, T way types, R, then R records of
//     way node, c1 .. c6, then c1 .. c6 node indices (way near, way far,
//     solid near, solid far, alpha, collision).
// MSP text file (tokens separated by blanks):
//     *QX_MAIN_WAY <way name>
//         *QX_SUB_WAY_NEAR <t> <names> }     (and _FAR, *QX_SUB_SOLID_NEAR,
//         ...                                 _FAR, *QX_SUB_ALPHA, *QX_SUB_COL)
//     *QX_SUB_END <t>
#include "QXSceneMap.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PlatformPath.h"   // qxp_FileProblem: why a file cannot be read
#include "QXByteReader.h"
#include "QXTextTokens.h"
#include "QXGL.h"   // qxu_ERRORMSG

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// Lists of a binary record.
static const int BIN_LISTS = 6;

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

// A record with six empty lists of its own and no MDN list.
static MspNodeList_t* NewMspRecord()
{
    MspNodeList_t* rec = new MspNodeList_t;
    rec->way = 0;
    rec->wayNear = new std::vector<int>;
    rec->wayFar = new std::vector<int>;
    rec->solidNear = new std::vector<int>;
    rec->solidFar = new std::vector<int>;
    rec->alpha = new std::vector<int>;
    rec->collision = new std::vector<int>;
    rec->mdn = nullptr;
    return rec;
}

// Frees a record with its six lists (the MDN lists belong to the MDN
// loader): a record of the record list, or one that never reached it.
static void FreeMspRecord(MspNodeList_t* rec)
{
    delete rec->wayNear;
    delete rec->wayFar;
    delete rec->solidNear;
    delete rec->solidFar;
    delete rec->alpha;
    delete rec->collision;
    delete rec;
}

// Frees every visibility record with its six lists.
void CQXSceneMap::DeleteMspData()
{
    ForgetListEntries();
    for (MspNodeList_t* rec : *m_pMspList)
        FreeMspRecord(rec);
    m_pMspList->clear();
}

// The map file's path with its last three characters replaced by ext;
// empty when the map has no path that long.
static std::string SiblingName(const char* mapPath, const char* ext)
{
    if (mapPath == nullptr)
        return std::string();
    std::string name(mapPath);
    if (name.size() < 3)
        return std::string();
    name.replace(name.size() - 3, 3, ext);
    return name;
}

// ---------------------------------------------------------------------------
// Binary visibility file
// ---------------------------------------------------------------------------

// Reads the binary visibility file; one that cannot be opened is named on
// stderr with the reason. A count the file does not hold (it
// ends before it) reads as 0. A file cut short keeps what it holds whole:
// the way types there and every complete record; the record the file ends
// in, and those announced after it, are left out, so nothing is made from
// a count the file cannot hold. A negative count cannot be read and the
// file is refused. Damage is reported either way.
int CQXSceneMap::LoadBinFile()
{
    const std::string name = SiblingName(GetFileName(), "bin");
    CQXByteReader r;
    if (name.empty())
        return 0;
    if (!r.Open(name.c_str())) {
        // Every draw pass takes its nodes from the record of the way under
        // the player, and the records come from this file alone: without
        // it nothing of the map is drawn. Said once, with the reason.
        std::string problem = qxp_FileProblem(name.c_str());
        if (problem.empty())
            problem = "it cannot be read whole";
        std::fprintf(stderr, "%s: visibility file not loaded (%s); the map has no visibility records and "
                             "nothing of it is drawn\n",
                     name.c_str(), problem.c_str());
        return 0;
    }

    std::vector<int> types;
    std::vector<MspNodeList_t*> records;
    std::string fault;         // the file is refused
    std::string cut;           // the file ends early; what came before stays
    const std::string size = std::to_string(r.GetSize());

    int32_t t = 0;
    if (!r.Read(&t, 4)) {
        t = 0;
        cut = "the file ends in its way type count (" + size + " bytes)";
    } else if (t < 0) {
        fault = "negative way type count " + std::to_string(t);
    } else if (!r.Fits((uint64_t)t, 4)) {
        types.resize(r.Remaining() / 4);
        r.ReadArray(types.data(), types.size(), 4);
        cut = std::to_string(t) + " way types announced, room for " + std::to_string(types.size()) + " in its " +
              size + " bytes";
    } else {
        types.resize((size_t)t);
        if (t > 0)
            r.ReadArray(types.data(), (uint64_t)t, 4);
    }

    int32_t n = 0;
    if (fault.empty() && cut.empty()) {
        if (!r.Read(&n, 4)) {
            n = 0;
            cut = "the file ends in its record count at offset " + std::to_string(r.Tell()) + ", after " +
                  std::to_string(t) + " way types";
        } else if (n < 0) {
            fault = "negative record count " + std::to_string(n) + " at offset " + std::to_string(r.Tell() - 4);
        }
    }

    for (int32_t k = 0; fault.empty() && cut.empty() && k < n; k++) {
        // Where the record starts, said only when it is found damaged.
        const uint32_t at = r.Tell();
        auto record = [&]() {
            return "record " + std::to_string(k + 1) + " of " + std::to_string(n) + " at offset " + std::to_string(at);
        };
        int32_t head[1 + BIN_LISTS];
        if (!r.Read(head, sizeof(head))) {
            cut = record() + ": the file ends in its head (" + std::to_string(r.Remaining()) + " of " +
                  std::to_string(sizeof(head)) + " bytes)";
            break;
        }
        uint64_t total = 0;
        for (int i = 1; i <= BIN_LISTS; i++) {
            if (head[i] < 0 && fault.empty())
                fault = record() + ": negative length " + std::to_string(head[i]) + " of list " + std::to_string(i);
            total += (uint64_t)(head[i] < 0 ? 0 : head[i]);
        }
        if (!fault.empty())
            break;
        if (!r.Fits(total, 4)) {
            cut = record() + ": its list lengths give " + std::to_string(total) + " entries (" +
                  std::to_string(total * 4) + " bytes), " + std::to_string(r.Remaining()) + " bytes are left";
            break;
        }
        MspNodeList_t* rec = NewMspRecord();
        rec->way = head[0];
        std::vector<int>* lists[BIN_LISTS] = {rec->wayNear, rec->wayFar, rec->solidNear,
                                              rec->solidFar, rec->alpha, rec->collision};
        // Each list copied once, straight from the file's bytes (they were
        // checked to lie in the file above).
        const unsigned char* src = total > 0 ? r.Take((uint32_t)(total * 4)) : nullptr;
        size_t from = 0;
        for (int i = 0; i < BIN_LISTS; i++) {
            const size_t len = (size_t)head[i + 1];
            lists[i]->resize(len);
            if (len > 0)
                std::memcpy(lists[i]->data(), src + from * 4, len * 4);
            from += len;
        }
        records.push_back(rec);
    }

    // The counts give the file's end; what follows is no part of it.
    const std::string extra =
        fault.empty() && cut.empty() ? r.DescribeExtra(r.Tell(), "its counts give") + "; not read" : std::string();
    if (!fault.empty() || !cut.empty() || r.Tell() < r.GetSize()) {
        const std::string& what = !fault.empty() ? fault : !cut.empty() ? cut
                                                                        : extra;
        const std::string text = name + " : Damaged File!!! (" + what + ")";
        qxu_ERRORMSG(text.c_str());
    }
    if (!fault.empty()) {
        for (MspNodeList_t* rec : records)
            FreeMspRecord(rec);
        return 0;
    }
    m_pWayTypeList->insert(m_pWayTypeList->end(), types.begin(), types.end());
    m_pMspList->insert(m_pMspList->end(), records.begin(), records.end());
    return 1;
}

// The way-to-record table: for each way node of the WAY list, the first
// record whose way node it is (entries stay 0 otherwise).
void CQXSceneMap::GenWay2MspNoList()
{
    if (m_pWay2Msp == nullptr || m_iWay2MspNum <= 0)
        return;
    // The first record of each way node, in one pass over the records.
    std::vector<int> first((size_t)m_iWay2MspNum, -1);
    for (size_t r = 0; r < m_pMspList->size(); r++) {
        const int way = (*m_pMspList)[r]->way;
        if (way >= 0 && way < m_iWay2MspNum && first[(size_t)way] < 0)
            first[(size_t)way] = (int)r;
    }
    for (short w : *m_pWAYList) {
        if (w < 0 || w >= m_iWay2MspNum)
            continue;
        if (first[(size_t)w] >= 0)
            m_pWay2Msp[w] = first[(size_t)w];
    }
}

// ---------------------------------------------------------------------------
// MSP text file
// ---------------------------------------------------------------------------

// Reads the token after a block keyword (skipped), then node names up to
// "}" into a fresh list that replaces the old one.
static void ReadMspBlock(CQXSceneMap* map, std::vector<int>*& list, CQXTextTokens& tokens)
{
    delete list;
    list = new std::vector<int>;
    std::string tok;
    if (!tokens.Next(tok))
        return;
    while (tokens.Next(tok) && tok != "}")
        list->push_back(map->GetMspNodeName2Index(tok.c_str()));
}

void CQXSceneMap::GetMspSubWay(MspNodeList_t* record, int which, CQXTextTokens& tokens)
{
    ReadMspBlock(this, which == 1 ? record->wayNear : record->wayFar, tokens);
}

void CQXSceneMap::GetMspSubSolid(MspNodeList_t* record, int which, CQXTextTokens& tokens)
{
    ReadMspBlock(this, which == 1 ? record->solidNear : record->solidFar, tokens);
}

void CQXSceneMap::GetMspSubAlpha(MspNodeList_t* record, int, CQXTextTokens& tokens)
{
    ReadMspBlock(this, record->alpha, tokens);
}

void CQXSceneMap::GetMspSubCol(MspNodeList_t* record, int, CQXTextTokens& tokens)
{
    ReadMspBlock(this, record->collision, tokens);
}

// Reads the MSP file, appending one record per "*QX_MAIN_WAY" to
// "*QX_SUB_END"; a record the file does not end is dropped. The way types,
// the way-to-record table and the visibility flag stay as they are.
int CQXSceneMap::LoadMspFile()
{
    const std::string name = SiblingName(GetFileName(), "msp");
    CQXByteReader r;
    if (name.empty() || !r.Open(name.c_str()))
        return 0;
    CQXTextTokens tokens(r);

    std::string tok;
    while (tokens.Next(tok)) {
        if (tok != "*QX_MAIN_WAY")
            continue;
        std::string way;
        if (!tokens.Next(way))
            break;
        MspNodeList_t* rec = NewMspRecord();
        rec->way = GetMspNodeName2Index(way.c_str());
        bool ended = false;
        while (tokens.Next(tok)) {
            if (tok == "*QX_SUB_WAY_NEAR")
                GetMspSubWay(rec, 1, tokens);
            else if (tok == "*QX_SUB_WAY_FAR")
                GetMspSubWay(rec, 2, tokens);
            else if (tok == "*QX_SUB_SOLID_NEAR")
                GetMspSubSolid(rec, 1, tokens);
            else if (tok == "*QX_SUB_SOLID_FAR")
                GetMspSubSolid(rec, 2, tokens);
            else if (tok == "*QX_SUB_ALPHA")
                GetMspSubAlpha(rec, 0, tokens);
            else if (tok == "*QX_SUB_COL")
                GetMspSubCol(rec, 0, tokens);
            else if (tok == "*QX_SUB_END") {
                tokens.Next(tok);
                ended = true;
                break;
            }
        }
        if (!ended) {
            FreeMspRecord(rec);
            break;
        }
        m_pMspList->push_back(rec);
    }
    return 1;
}

// The node count, then the index of the first node of exactly that name
// (0 when none has it).
int CQXSceneMap::GetMspNodeName2Index(const char* name)
{
    m_usNodeNum = (uint16_t)m_pNodeList->size();
    for (size_t i = 0; i < m_pNodeList->size(); i++) {
        const char* n = (*m_pNodeList)[i]->m_pNodeName;
        if (n != nullptr && name != nullptr && std::strcmp(n, name) == 0)
            return (int)i;
    }
    return 0;
}
