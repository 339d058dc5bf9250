// WaveReader.cpp: walks the chunks of a RIFF WAVE file within the bytes the
// file really holds, reads its sample data and converts it to the output
// format.
#include "WaveReader.h"

#include "PlatformAudio.h"   // QXP_AUDIO_RATE, the output format
#include "PlatformPath.h"    // qxp_fopen

#include <sys/stat.h>   // fstat: only a plain file is read

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------
// globals

// The frame rates a sound buffer accepts; outside them a file is refused
// (this also keeps the resampled size within 2205 times the file's data).
static const uint32_t WAVE_MIN_RATE = 100;
static const uint32_t WAVE_MAX_RATE = 200000;

// ---------------------------------------------------------------------------
// functions

// An empty, closed reader.
CWaveReader::CWaveReader()
    : m_cbExtra(0), m_pFile(NULL), m_nFileSize(0), m_dwFlags(0), m_dwSize(0)
{
    std::memset(&m_wfx, 0, sizeof(m_wfx));
    std::memset(&m_ckRiff, 0, sizeof(m_ckRiff));
    std::memset(&m_ck, 0, sizeof(m_ck));
}

// Closes the file.
CWaveReader::~CWaveReader()
{
    Close();
}

// Reads n bytes at offset, never past the end of the file.
bool CWaveReader::ReadAt(uint64_t offset, void* dst, size_t n)
{
    if (!m_pFile || offset > m_nFileSize || n > m_nFileSize - offset) return false;
    if (fseeko(m_pFile, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return fread(dst, 1, n, m_pFile) == n;
}

// Finds "fmt " and "data" among the chunks of the RIFF form, in any order.
bool CWaveReader::ReadRiff()
{
    RiffChunkHeader_t head;
    uint32_t form = 0;
    if (!ReadAt(0, &head, sizeof(head)) || !ReadAt(8, &form, sizeof(form))) {
        m_strError = "too short for a RIFF header";
        return false;
    }
    if (head.ckid != LUMETH_FOURCC('R', 'I', 'F', 'F') || form != LUMETH_FOURCC('W', 'A', 'V', 'E')) {
        m_strError = "not a RIFF WAVE file";
        return false;
    }
    m_ckRiff.ckid = head.ckid;
    m_ckRiff.cksizeDeclared = head.cksize;
    m_ckRiff.fccType = form;
    m_ckRiff.dwDataOffset = 8;
    uint64_t riffEnd = std::min<uint64_t>(8 + static_cast<uint64_t>(head.cksize), m_nFileSize);
    m_ckRiff.cksize = static_cast<uint32_t>(riffEnd - 8);

    bool haveFmt = false, haveData = false;
    uint64_t pos = 12;
    while (pos + sizeof(head) <= riffEnd && !(haveFmt && haveData)) {
        if (!ReadAt(pos, &head, sizeof(head))) break;
        uint64_t body = pos + sizeof(head);
        uint64_t held = std::min<uint64_t>(head.cksize, m_nFileSize - body);
        if (head.ckid == LUMETH_FOURCC('f', 'm', 't', ' ') && !haveFmt) {
            if (head.cksize < sizeof(WaveFormat_t) || held < sizeof(WaveFormat_t)) {
                m_strError = "format chunk too short";
                return false;
            }
            ReadAt(body, &m_wfx, sizeof(m_wfx));
            m_cbExtra = 0;
            m_extra.clear();
            if (m_wfx.wFormatTag != 1) {
                // Other formats carry a size and that many extra bytes.
                if (head.cksize < sizeof(WaveFormat_t) + 2 || held < sizeof(WaveFormat_t) + 2) {
                    m_strError = "format chunk too short for its extra size";
                    return false;
                }
                ReadAt(body + sizeof(WaveFormat_t), &m_cbExtra, 2);
                if (static_cast<uint64_t>(m_cbExtra) > held - sizeof(WaveFormat_t) - 2) {
                    m_strError = "format chunk too short for its extra bytes";
                    return false;
                }
                m_extra.resize(m_cbExtra);
                if (m_cbExtra) ReadAt(body + sizeof(WaveFormat_t) + 2, m_extra.data(), m_cbExtra);
            }
            haveFmt = true;
        } else if (head.ckid == LUMETH_FOURCC('d', 'a', 't', 'a') && !haveData) {
            m_ck.ckid = head.ckid;
            m_ck.cksizeDeclared = head.cksize;
            m_ck.cksize = static_cast<uint32_t>(held);
            m_ck.dwDataOffset = body;
            haveData = true;
        }
        // Chunks are word-aligned: an odd size is followed by a pad byte.
        pos = body + static_cast<uint64_t>(head.cksize) + (head.cksize & 1);
    }
    if (!haveFmt) {
        m_strError = "no format chunk";
        return false;
    }
    if (!haveData) {
        m_strError = "no data chunk";
        return false;
    }
    return true;
}

// Opens path for reading and positions it at the start of the sample data.
bool CWaveReader::Open(const char* path)
{
    Close();
    m_strError.clear();
    m_strPath = path ? path : "";
    errno = ENOENT;
    m_pFile = path ? qxp_fopen(path, "rb") : NULL;
    if (!m_pFile) {
        m_strError = errno == ENOENT ? std::string("file not found")
                                     : std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    // A directory opens for reading too, and then seems to hold nothing.
    struct stat st;
    const int statError = fstat(fileno(m_pFile), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR
                                                                                         : 0;
    if (statError != 0) {
        m_strError = std::string("cannot read the file: ") + std::strerror(statError);
        Close();
        return false;
    }
    if (fseeko(m_pFile, 0, SEEK_END) != 0 || ftello(m_pFile) < 0) {
        m_strError = std::string("cannot read the file: ") + std::strerror(errno);
        Close();
        return false;
    }
    m_nFileSize = static_cast<uint64_t>(ftello(m_pFile));
    if (!ReadRiff()) {
        Close();
        return false;
    }
    m_dwFlags = WAVEFILE_READ;
    return ResetFile();
}

// Closes the file; the format and chunks found stay for inspection.
void CWaveReader::Close()
{
    if (m_pFile) fclose(m_pFile);
    m_pFile = NULL;
    m_dwFlags = 0;
    m_dwSize = 0;
}

// Closes the file, staying in read mode.
void CWaveReader::ReleaseFile()
{
    if (m_pFile) fclose(m_pFile);
    m_pFile = NULL;
    m_dwSize = 0;
}

// Goes back to the start of the sample data.
bool CWaveReader::ResetFile()
{
    if (m_dwFlags != WAVEFILE_READ) return false;
    // A released file is read afresh; what it holds now bounds the reads.
    if (!m_pFile && !Open(m_strPath.c_str())) return false;
    if (fseeko(m_pFile, static_cast<off_t>(m_ck.dwDataOffset), SEEK_SET) != 0) return false;
    m_dwSize = m_ck.cksize;
    return true;
}

// Reads the next piece of sample data.
uint32_t CWaveReader::Read(uint8_t* buf, uint32_t size)
{
    if (!m_pFile || m_dwFlags != WAVEFILE_READ || !buf) return 0;
    uint32_t n = std::min(size, m_dwSize);
    size_t got = fread(buf, 1, n, m_pFile);
    m_dwSize -= static_cast<uint32_t>(got);
    return static_cast<uint32_t>(got);
}

// Bytes of sample data held in the file.
uint32_t CWaveReader::GetSize() const
{
    return m_ck.cksize;
}

// The declared data runs past the end of the file.
bool CWaveReader::IsDataTruncated() const
{
    return m_ck.cksize < m_ck.cksizeDeclared;
}

// A format the conversion handles.
bool CWaveReader::IsConvertible() const
{
    if (m_wfx.wFormatTag != 1) return false;
    if (m_wfx.nChannels != 1 && m_wfx.nChannels != 2) return false;
    if (m_wfx.wBitsPerSample != 8 && m_wfx.wBitsPerSample != 16) return false;
    if (m_wfx.nBlockAlign != m_wfx.nChannels * m_wfx.wBitsPerSample / 8) return false;
    return m_wfx.nSamplesPerSec >= WAVE_MIN_RATE && m_wfx.nSamplesPerSec <= WAVE_MAX_RATE;
}

// Output frames for size bytes of data: whole input frames, rescaled to the
// output rate (a partial frame at the end is dropped).
size_t CWaveReader::GetOutputFrames(uint32_t size) const
{
    if (!IsConvertible()) return 0;
    uint64_t in = size / m_wfx.nBlockAlign;
    if (in == 0) return 0;
    if (m_wfx.nSamplesPerSec == QXP_AUDIO_RATE) return static_cast<size_t>(in);
    uint64_t out = in * QXP_AUDIO_RATE / m_wfx.nSamplesPerSec;
    return static_cast<size_t>(std::max<uint64_t>(out, 1));
}

// Decodes and resamples (linearly) sample data to output frames.
bool CWaveReader::ConvertToOutput(const uint8_t* data, uint32_t size, std::vector<int16_t>& frames) const
{
    size_t outFrames = GetOutputFrames(size);
    frames.clear();
    if (outFrames == 0 || !data) return false;

    // Decode to stereo 16-bit at the file's own rate.
    const size_t in = size / m_wfx.nBlockAlign;
    const int ch = m_wfx.nChannels;
    std::vector<int16_t> dec(in * 2);
    for (size_t f = 0; f < in; ++f) {
        int16_t s[2] = {0, 0};
        for (int c = 0; c < ch; ++c) {
            if (m_wfx.wBitsPerSample == 8) {
                // 8-bit samples are unsigned, 0x80 is silence.
                s[c] = static_cast<int16_t>((data[f * ch + c] - 128) * 256);
            } else {
                const uint8_t* p = data + (f * ch + c) * 2;
                s[c] = static_cast<int16_t>(p[0] | (p[1] << 8));
            }
        }
        dec[f * 2] = s[0];
        dec[f * 2 + 1] = ch == 2 ? s[1] : s[0];
    }
    if (m_wfx.nSamplesPerSec == QXP_AUDIO_RATE) {
        frames.swap(dec);
        return true;
    }

    // Output frame i lies at input position i * rate / 22050.
    frames.resize(outFrames * 2);
    const uint64_t rate = m_wfx.nSamplesPerSec;
    for (size_t i = 0; i < outFrames; ++i) {
        uint64_t num = static_cast<uint64_t>(i) * rate;
        size_t a = static_cast<size_t>(num / QXP_AUDIO_RATE);
        if (a >= in) a = in - 1;
        size_t b = std::min(a + 1, in - 1);
        double t = static_cast<double>(num % QXP_AUDIO_RATE) / QXP_AUDIO_RATE;
        for (int c = 0; c < 2; ++c) {
            double v = dec[a * 2 + c] + (dec[b * 2 + c] - dec[a * 2 + c]) * t;
            frames[i * 2 + c] = static_cast<int16_t>(std::lround(v));
        }
    }
    return true;
}
