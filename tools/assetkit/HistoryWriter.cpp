// HistoryWriter.cpp: ".his" fixture bytes, laid out byte by byte.
#include "HistoryWriter.h"

// ---- functions -------------------------------------------------------------

static void PutU32(std::string& out, uint32_t v)
{
    // Shifting out the low byte first gives little-endian on any host.
    for (int i = 0; i < 4; i++) out.push_back((char)((v >> (8 * i)) & 0xFF));
}

std::string qxt_HisBytes(const std::vector<qxt_HisRecord>& records, int64_t count)
{
    std::string out;
    // Only the header follows count: two records with a count of 5 still give 4 + 16 = 20 bytes.
    PutU32(out, count < 0 ? (uint32_t)records.size() : (uint32_t)count);
    for (const qxt_HisRecord& r : records) {
        out.push_back((char)r.lDif);
        out.push_back((char)r.lStep);
        out.push_back((char)r.rDif);
        out.push_back((char)r.rStep);
        out.push_back((char)r.handle);
        out.push_back((char)r.brake);
        // Low byte first: a repeat of 300 is written as 44, 1.
        out.push_back((char)(r.repeat & 0xFF));
        out.push_back((char)(r.repeat >> 8));
    }
    return out;
}
