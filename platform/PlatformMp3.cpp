// PlatformMp3.cpp: MP3 decoding through libmpg123, fixed to the audio
// output's format so the mixer never converts.
#include "PlatformMp3.h"

#include "PlatformAudio.h"   // QXP_AUDIO_RATE, the format decoded into
#include "PlatformPath.h"    // qxp_ResolvePath for asset paths

#include <mpg123.h>

#include <cstdio>
#include <mutex>
#include <string>

// ---------------------------------------------------------------------------
// types

struct qxp_Mp3 {
    mpg123_handle* handle;   // the decoding library's decoder
    bool open;               // a file is open in it
    size_t position;         // frames handed out since the open or rewind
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
    return new qxp_Mp3{handle, false, 0};
}

// Closes the file and frees the decoder.
void qxp_Mp3Destroy(qxp_Mp3* mp3)
{
    if (!mp3) return;
    if (mp3->open) mpg123_close(mp3->handle);
    mpg123_delete(mp3->handle);
    delete mp3;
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
    std::string onDisk;
    if (!path || !qxp_ResolvePath(path, onDisk)) return QXP_MP3_NOT_FOUND;
    if (mpg123_open(mp3->handle, onDisk.c_str()) != MPG123_OK) return QXP_MP3_NOT_FOUND;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(mp3->handle, &rate, &channels, &encoding) != MPG123_OK ||
        rate != QXP_AUDIO_RATE || channels != QXP_AUDIO_CHANNELS ||
        encoding != MPG123_ENC_SIGNED_16) {
        mpg123_close(mp3->handle);
        return QXP_MP3_BAD_FILE;
    }
    mp3->open = true;
    return QXP_MP3_OK;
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
