// HistoryWriter.h: recorded-input (".his") fixtures for tests.
//
// A ".his" file is a u32 record count followed by 8-byte records: the six
// input bytes of a sample (left stroke, left step, right stroke, right
// step, wheel, brake) and a u16 repeat (the sample holds repeat + 1
// frames), all little-endian. The count can be given apart from the records
// to make files that promise more than they hold.
#ifndef QX_TEST_HISTORYWRITER_H
#define QX_TEST_HISTORYWRITER_H

#include <cstdint>
#include <string>
#include <vector>

// One record as a test writes it.
struct qxt_HisRecord {
    uint8_t lDif, lStep, rDif, rStep, handle, brake;
    uint16_t repeat;
};

// The file's bytes: the count (the number of records when negative) and
// the records.
std::string qxt_HisBytes(const std::vector<qxt_HisRecord>& records, int64_t count = -1);

#endif
