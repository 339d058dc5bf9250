// WavWriter.cpp: lays out RIFF WAVE files byte by byte.
#include "WavWriter.h"

// ---------------------------------------------------------------------------
// helpers

// Appends a little-endian 16-bit value.
static void qxt_Put16(std::string& out, uint32_t v)
{
    // Bits above the low 16 are dropped.
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// Appends a little-endian 32-bit value.
static void qxt_Put32(std::string& out, uint32_t v)
{
    // Low half first: 0x12345678 becomes the bytes 78 56 34 12.
    qxt_Put16(out, v & 0xFFFF);
    qxt_Put16(out, v >> 16);
}

// Four bytes of an id, cut or padded with spaces.
static std::string qxt_Id(const std::string& id)
{
    std::string s = id.substr(0, 4);
    while (s.size() < 4) s += ' ';
    return s;
}

// ---------------------------------------------------------------------------
// functions

std::string qxt_RiffChunk(const std::string& id, const std::string& body)
{
    std::string out = qxt_Id(id);
    // The size excludes the pad byte: a body of 3 bytes declares 3 but takes 12 with id, size and
    // padding.
    qxt_Put32(out, static_cast<uint32_t>(body.size()));
    out += body;
    if (body.size() & 1) out += '\0';
    return out;
}

std::string qxt_WavBytes(const qxt_WavOptions& o, const std::string& sampleBytes)
{
    std::string fmtBody;
    // An overridden align also changes the byte rate below. By default 2 channels of 16 bits give
    // 4, and 22050 * 4 = 88200 bytes per second.
    uint32_t align = o.blockAlign >= 0 ? static_cast<uint32_t>(o.blockAlign) : o.channels * o.bits / 8u;
    qxt_Put16(fmtBody, o.formatTag);
    qxt_Put16(fmtBody, o.channels);
    qxt_Put32(fmtBody, o.rate);
    qxt_Put32(fmtBody, o.rate * align);
    qxt_Put16(fmtBody, align);
    qxt_Put16(fmtBody, o.bits);
    fmtBody += o.fmtExtra;
    // The body is forced to fmtSize: extra bytes survive only if fmtSize is raised to cover them,
    // and a size below 16 cuts the record itself.
    if (fmtBody.size() > o.fmtSize) fmtBody.resize(o.fmtSize);
    while (fmtBody.size() < o.fmtSize) fmtBody += '\0';
    std::string fmt = qxt_RiffChunk("fmt ", fmtBody);

    // Built by hand, since qxt_RiffChunk would always declare the real size.
    std::string data = "data";
    qxt_Put32(data, o.declaredDataSize >= 0 ? static_cast<uint32_t>(o.declaredDataSize)
                                            : static_cast<uint32_t>(sampleBytes.size()));
    data += sampleBytes;
    // A declared size, even a correct one, suppresses the pad byte.
    if (o.declaredDataSize < 0 && (sampleBytes.size() & 1)) data += '\0';

    // The form id is part of the body and so counts towards the RIFF size. Two 16-bit samples give
    // 4 + 24 + 12 = 40, in a file of 48 bytes.
    std::string body = qxt_Id(o.formId) + o.chunksBefore;
    if (o.dataFirst && o.writeData) body += data;
    if (o.writeFmt) body += fmt;
    if (!o.dataFirst && o.writeData) body += data;

    std::string out = qxt_Id(o.riffId);
    qxt_Put32(out, o.riffSize >= 0 ? static_cast<uint32_t>(o.riffSize) : static_cast<uint32_t>(body.size()));
    return out + body;
}

std::string qxt_SampleBytes16(const std::vector<int16_t>& samples)
{
    std::string out;
    // The cast keeps the two's complement bits: -2 is written as FE FF.
    for (int16_t s : samples) qxt_Put16(out, static_cast<uint16_t>(s));
    return out;
}

std::string qxt_Wav16(const std::vector<int16_t>& samples, int channels, uint32_t rate)
{
    qxt_WavOptions o;
    o.channels = static_cast<uint16_t>(channels);
    o.rate = rate;
    o.bits = 16;
    return qxt_WavBytes(o, qxt_SampleBytes16(samples));
}

std::string qxt_Wav8(const std::vector<uint8_t>& samples, int channels, uint32_t rate)
{
    qxt_WavOptions o;
    o.channels = static_cast<uint16_t>(channels);
    o.rate = rate;
    o.bits = 8;
    // Samples are single bytes already, so they pass through unchanged; an odd number of them gets
    // the pad byte.
    return qxt_WavBytes(o, std::string(samples.begin(), samples.end()));
}
