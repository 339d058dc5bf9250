// PlatformMp3.h: the MP3 decoder of the music library.
//
// Decodes an MP3 file into the audio output's format (22050 Hz, 2 channels,
// signed 16-bit; other rates and mono files are converted) a block at a
// time, so a clip streams from its file while it plays. Files that carry an
// encoder's delay and padding record decode to exactly the length that was
// encoded.
//
// Thread safety: a decoder is used by one thread at a time; its owner
// serialises the audio thread's reads with its own rewinds.
#ifndef QX_PLATFORM_MP3_H
#define QX_PLATFORM_MP3_H

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// types

// One decoder (opaque); a file is opened into it.
struct qxp_Mp3;

// Answers of qxp_Mp3Open.
enum {
    QXP_MP3_OK = 0,
    QXP_MP3_NOT_FOUND,   // the file does not exist
    QXP_MP3_BAD_FILE,    // the file is not an MP3 stream the decoder can play
    QXP_MP3_NO_DECODER   // no decoder given
};

// ---------------------------------------------------------------------------
// functions

// Makes a decoder with no file. Answers NULL when the decoding library
// cannot make one.
qxp_Mp3* qxp_Mp3Create();

// Closes the decoder's file and frees it. NULL is ignored.
void qxp_Mp3Destroy(qxp_Mp3* mp3);

// Opens an asset path (resolved through PlatformPath.h) for decoding from
// its start; a file opened before is closed first. Answers QXP_MP3_OK or
// the reason it failed (the decoder then has no file).
int qxp_Mp3Open(qxp_Mp3* mp3, const char* path);

// Why the last qxp_Mp3Open failed (the decoder's own reason, or what the
// file holds instead of MP3 frames), or for a file that opened, what is
// wrong with it all the same ("cut short: ..." when it ends inside a
// frame; it plays up to there). Empty when there is nothing to say.
const char* qxp_Mp3Problem(const qxp_Mp3* mp3);

// Decodes up to maxFrames stereo frames into stereoFrames; answers how many
// it wrote. Fewer than asked means the file has ended (or is damaged from
// there on); 0 without a file.
size_t qxp_Mp3Read(qxp_Mp3* mp3, int16_t* stereoFrames, size_t maxFrames);

// Goes back to the first frame. Answers false without a file or when the
// file cannot be seeked.
bool qxp_Mp3Rewind(qxp_Mp3* mp3);

// The number of frames handed out since the open or the last rewind.
size_t qxp_Mp3Position(const qxp_Mp3* mp3);

#endif
