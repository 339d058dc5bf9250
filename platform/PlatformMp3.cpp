// PlatformMp3.cpp: MP3 decoding through libmpg123, fixed to the audio
// output's format so the mixer never converts.
#include "PlatformMp3.h"

#include "PlatformAudio.h"   // QXP_AUDIO_RATE, the format decoded into
#include "PlatformPath.h"    // qxp_ResolvePath for asset paths

#include <mpg123.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// types

struct qxp_Mp3 {
    mpg123_handle* handle;   // the decoding library's decoder
    bool open;               // a file is open in it
    size_t position;         // frames handed out since the open or rewind
    std::string problem;     // why the last open failed, or what is wrong with the file it opened
};

// Bytes of one output frame: two 16-bit samples.
static const size_t kFrameBytes = 2 * sizeof(int16_t);

// ---------------------------------------------------------------------------
// functions

// The library needs one set-up per process before the first decoder.
static void InitLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// Makes a decoder that only ever puts out the audio output's format.
qxp_Mp3* qxp_Mp3Create()
{
    InitLibrary();
    int err = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &err);
    if (!handle) return nullptr;
    // Quiet: failures are reported by the caller. Gapless: the encoder's
    // delay and padding are cut, so a clip loops at its exact length.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // One output format only: the decoder converts rate and channel count.
    if (mpg123_format_none(handle) != MPG123_OK ||
        mpg123_format(handle, QXP_AUDIO_RATE, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK) {
        mpg123_delete(handle);
        return nullptr;
    }
    return new qxp_Mp3{handle, false, 0, std::string()};
}

// Closes the file and frees the decoder.
void qxp_Mp3Destroy(qxp_Mp3* mp3)
{
    if (!mp3) return;
    if (mp3->open) mpg123_close(mp3->handle);
    mpg123_delete(mp3->handle);
    delete mp3;
}

// The length in bytes of the MPEG audio frame whose four header bytes are
// h, or 0 when they are no frame header (or one of a free-format stream,
// whose length the header does not give).
static size_t FrameLength(const unsigned char* h)
{
    // Kilobits per second by bitrate index: MPEG-1 layers I, II, III, then
    // MPEG-2 and 2.5 layer I, and layers II and III.
    static const int kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
    static const int kRates[3] = {44100, 48000, 32000};
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return 0;
    const int version = (h[1] >> 3) & 3;       // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5, 1 reserved
    const int layer = 4 - ((h[1] >> 1) & 3);   // 1, 2 or 3; 4 reserved
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    const int padding = (h[2] >> 1) & 1;
    if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
    const int table = version == 3 ? layer - 1 : (layer == 1 ? 3 : 4);
    const long bitrate = kBitrates[table][bitrateIndex] * 1000L;
    const long rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1
                                                                            : 2);
    if (layer == 1) return static_cast<size_t>((12 * bitrate / rate + padding) * 4);
    const long perFrame = layer == 3 && version != 3 ? 72 : 144;
    return static_cast<size_t>(perFrame * bitrate / rate + padding);
}

// The size of an ID3v2 tag at p (n bytes there), 0 when none starts there.
static size_t Id3v2Size(const unsigned char* p, size_t n)
{
    if (n < 10 || p[0] != 'I' || p[1] != 'D' || p[2] != '3') return 0;
    if ((p[6] | p[7] | p[8] | p[9]) & 0x80) return 0;
    const size_t body = (size_t(p[6]) << 21) | (size_t(p[7]) << 14) | (size_t(p[8]) << 7) | p[9];
    return 10 + body + ((p[5] & 0x10) ? 10 : 0);
}

// The first bytes of a file as a message shows them.
static std::string Beginning(const unsigned char* p, size_t n)
{
    std::string text;
    for (size_t i = 0; i < n && i < 4; i++) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%s%02x", i ? " " : "", p[i]);
        text += hex;
    }
    if (n >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WAVE", 4) == 0)
        text += ", \"RIFF\" ... \"WAVE\": a WAV file";
    return text;
}

// Walks the frame headers of a whole file: the first frame must start the
// file (after its ID3v2 tags), or the file is no MP3 stream; a file whose
// last frame runs past its end was cut short. A header that is no frame's
// (a tag at the end, damage the decoder resyncs over) ends the walk
// quietly. Answers false for a file that is refused, and says why in
// problem; a cut file is answered true with problem set.
static bool WalkFrames(const std::string& onDisk, std::string& problem)
{
    FILE* f = std::fopen(onDisk.c_str(), "rb");
    if (!f) return true;   // the decoder opened it: let the decoder judge
    std::vector<unsigned char> data;
    unsigned char block[65536];
    size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) data.insert(data.end(), block, block + n);
    std::fclose(f);
    const size_t size = data.size();
    const unsigned char* p = data.data();
    size_t pos = 0;
    // Tags before the frames; one whose size runs past the end ends the file.
    bool tagCut = false;
    while (pos < size) {
        const size_t tag = Id3v2Size(p + pos, size - pos);
        if (tag == 0) break;
        tagCut = tag > size - pos;
        pos = tagCut ? size : pos + tag;
    }
    if (pos >= size) {
        problem = size == 0 ? "the file is empty"
                  : tagCut  ? "its ID3 tag runs past the end of the file, and no audio frame comes"
                            : "no audio frame after its ID3 tag";
        return false;
    }
    if (size - pos < 4 || FrameLength(p + pos) == 0) {
        problem = "no MPEG audio frame at byte " + std::to_string(pos) + " (it begins " + Beginning(p, size) +
                  ")";
        return false;
    }
    for (size_t frame = 1; pos < size; frame++) {
        if (size - pos < 4) {
            // A cut inside the next header.
            if (p[pos] == 0xFF && (size - pos < 2 || (p[pos + 1] & 0xE0) == 0xE0))
                problem = "cut short: the file ends inside the header of frame " + std::to_string(frame) +
                          " at byte " + std::to_string(pos);
            return true;
        }
        const size_t length = FrameLength(p + pos);
        if (length == 0) return true;
        if (length > size - pos) {
            problem = "cut short: the file ends inside frame " + std::to_string(frame) + " at byte " +
                      std::to_string(pos) + " (" + std::to_string(size - pos) + " of its " +
                      std::to_string(length) + " bytes)";
            return true;
        }
        pos += length;
    }
    return true;
}

// Opens a file and reads up to its first audio frame, which proves it an
// MP3 stream in a format the decoder can convert.
int qxp_Mp3Open(qxp_Mp3* mp3, const char* path)
{
    if (!mp3) return QXP_MP3_NO_DECODER;
    if (mp3->open) {
        mpg123_close(mp3->handle);
        mp3->open = false;
    }
    mp3->position = 0;
    mp3->problem.clear();
    std::string onDisk;
    if (!path || !qxp_ResolvePath(path, onDisk)) return QXP_MP3_NOT_FOUND;
    if (mpg123_open(mp3->handle, onDisk.c_str()) != MPG123_OK) return QXP_MP3_NOT_FOUND;
    long rate = 0;
    int channels = 0, encoding = 0;
    const int got = mpg123_getformat(mp3->handle, &rate, &channels, &encoding);
    if (got != MPG123_OK || rate != QXP_AUDIO_RATE || channels != QXP_AUDIO_CHANNELS ||
        encoding != MPG123_ENC_SIGNED_16) {
        mp3->problem = got != MPG123_OK ? std::string(mpg123_strerror(mp3->handle))
                                        : "the decoder gives " + std::to_string(rate) + " Hz, " +
                                              std::to_string(channels) + " channels, encoding " +
                                              std::to_string(encoding);
        // What the file holds instead, when that can be told.
        std::string held;
        if (!WalkFrames(onDisk, held) && !held.empty()) mp3->problem += "; " + held;
        mpg123_close(mp3->handle);
        return QXP_MP3_BAD_FILE;
    }
    // The decoder finds frames in any bytes it is given (it searches for
    // them); only a stream of frames from the start is an MP3 file.
    if (!WalkFrames(onDisk, mp3->problem)) {
        mpg123_close(mp3->handle);
        return QXP_MP3_BAD_FILE;
    }
    mp3->open = true;
    return QXP_MP3_OK;
}

const char* qxp_Mp3Problem(const qxp_Mp3* mp3)
{
    return mp3 ? mp3->problem.c_str() : "";
}

// Decodes whole frames until the block is full or the stream ends.
size_t qxp_Mp3Read(qxp_Mp3* mp3, int16_t* stereoFrames, size_t maxFrames)
{
    if (!mp3 || !mp3->open || !stereoFrames) return 0;
    unsigned char* out = reinterpret_cast<unsigned char*>(stereoFrames);
    size_t wanted = maxFrames * kFrameBytes;
    size_t got = 0;
    while (got < wanted) {
        size_t done = 0;
        int err = mpg123_read(mp3->handle, out + got, wanted - got, &done);
        got += done;
        // The format was fixed at creation, so a format notice changes
        // nothing; anything but OK (the end, a damaged stream) ends the
        // block, and so does a read that made no progress.
        if (err == MPG123_NEW_FORMAT) continue;
        if (err != MPG123_OK || done == 0) break;
    }
    size_t frames = got / kFrameBytes;
    mp3->position += frames;
    return frames;
}

// Seeks to the first output frame.
bool qxp_Mp3Rewind(qxp_Mp3* mp3)
{
    if (!mp3 || !mp3->open) return false;
    if (mpg123_seek(mp3->handle, 0, SEEK_SET) < 0) return false;
    mp3->position = 0;
    return true;
}

// Frames handed out since the open or the last rewind.
size_t qxp_Mp3Position(const qxp_Mp3* mp3)
{
    return mp3 ? mp3->position : 0;
}
