// InputHistory.cpp: reading ".his" recordings and handing out their samples.
//
// The file is read whole through the engine's bounded byte reader, so a
// count that promises more records than the file holds is found before
// anything is allocated; such a file keeps the complete records it holds,
// its count lowered to them (a cut record is never replayed), and says so.
#include "InputHistory.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "PlatformMessage.h"   // qxp_MessageBox, qxp_MessageBoxAbout
#include "QXByteReader.h"      // CQXByteReader: the one bounded file reader

// ---- constants -------------------------------------------------------------

// The wheel byte of the stand-in records: the factory calibration's centre.
static const uint8_t kStandInWheel = 0x80;

// ---- the player ------------------------------------------------------------

CInputHistory::CInputHistory()
    : m_pFile(nullptr), m_uiFrame(0), m_pRecords(nullptr), m_uiRepeat(0), m_uiIndex(0), m_uiCount(0)
{
}

CInputHistory::~CInputHistory()
{
    FreeRecords();
}

void CInputHistory::FreeRecords()
{
    delete[] m_pRecords;
    m_pRecords = nullptr;
    m_uiCount = 0;
    m_uiIndex = 0;
    m_uiRepeat = 0;
}

// Reads the count, checks that the file holds that many records, then
// copies them; a file that holds fewer keeps those. The old records go
// first, whatever the file turns out to be.
int CInputHistory::Load(const char* path)
{
    FreeRecords();
    CQXByteReader reader;
    m_pFile = &reader;
    char text[512];
    int result = 0;
    uint32_t count = 0;
    if (!reader.Open(path)) {
        std::snprintf(text, sizeof(text), "%s : Can't open File!!!", path);
        qxp_MessageBoxAbout(text, nullptr, path);
    } else if (!reader.ReadU32(count)) {
        std::snprintf(text, sizeof(text), "%s : Damaged File!!! (%u bytes, no record count)", path,
                      reader.GetSize());
        qxp_MessageBox(text, nullptr);
    } else {
        if (!reader.Fits(count, sizeof(HistoryRecord_t))) {
            const uint32_t held = reader.Remaining() / (uint32_t)sizeof(HistoryRecord_t);
            const uint32_t part = reader.Remaining() % (uint32_t)sizeof(HistoryRecord_t);
            std::snprintf(text, sizeof(text),
                          "%s : Damaged File!!! (%u records announced, room for %u in its %u bytes%s)", path, count,
                          held, reader.GetSize(), part != 0 ? " and part of the next" : "");
            qxp_MessageBox(text, nullptr);
            count = held;
        } else if (reader.Remaining() > (uint64_t)count * sizeof(HistoryRecord_t)) {
            // The count gives the file's end; what follows is no recording.
            const uint32_t end = reader.Tell() + count * (uint32_t)sizeof(HistoryRecord_t);
            std::snprintf(text, sizeof(text), "%s : Damaged File!!! (%s; not read)", path,
                          reader.DescribeExtra(end, "its record count gives").c_str());
            qxp_MessageBox(text, nullptr);
        }
        m_pRecords = new (std::nothrow) HistoryRecord_t[count > 0 ? count : 1];
        if (m_pRecords != nullptr && reader.ReadArray(m_pRecords, count, sizeof(HistoryRecord_t))) {
            m_uiCount = count;
            result = 1;
        } else {
            FreeRecords();
        }
    }
    m_pFile = nullptr;
    return result;
}

void CInputHistory::Rewind()
{
    m_uiFrame = 0;
    m_uiRepeat = 0;
    m_uiIndex = 0;
    if (m_pRecords == nullptr) {
        // Stand-in records for a recording that could not be read: pedals
        // idle, brake released, the wheel at its factory centre (so the
        // rider goes straight).
        m_pRecords = new HistoryRecord_t[HISTORY_MAX_FRAMES];
        std::memset(m_pRecords, 0, sizeof(HistoryRecord_t) * HISTORY_MAX_FRAMES);
        for (uint32_t k = 0; k < HISTORY_MAX_FRAMES; k++) m_pRecords[k].handle = kStandInWheel;
        m_uiCount = HISTORY_MAX_FRAMES;
    }
}

// The record index never passes the count, so a recording shorter than the
// playback leaves the sample as it was instead of reading past its end.
int CInputHistory::GetNext(uint8_t out[6])
{
    if (m_uiFrame >= HISTORY_MAX_FRAMES)
        return 0;
    if (m_pRecords != nullptr && m_uiIndex < m_uiCount) {
        const HistoryRecord_t& r = m_pRecords[m_uiIndex];
        out[0] = r.lAccelDif;
        out[1] = r.lAccel;
        out[2] = r.rAccelDif;
        out[3] = r.rAccel;
        out[4] = r.handle;
        out[5] = r.brake;
        m_uiRepeat++;
        if (m_uiRepeat > r.repeat) {
            m_uiRepeat = 0;
            m_uiIndex++;
        }
    }
    m_uiFrame++;
    return 1;
}
