// PlatformAudio.h: the audio output and its mixer.
//
// One output device (22050 Hz, 2 channels, signed 16-bit samples) fed by a
// small mixer of our own. The mixer plays two kinds of sources:
//   - sound buffers, each holding one whole sound in the output format, played
//     from a position once or looping, stopped keeping the position, with a
//     volume in hundredths of a decibel (the sound-effect library's buffers);
//   - streams, whose frames a pull function produces on the audio thread
//     while they play (the music library's clips).
// Every source is scaled by the wave line and then by the master line; the
// sum is clipped to 16 bits, never wrapped.
//
// When no device opens (no sound card, no audio driver) a clock-driven
// virtual output takes its place: it plays nothing, but consumes frames at
// 22050 per second of the performance counter (PlatformCounter.h), so the
// playing status and stream ends come at the same times as with a device.
//
// Thread safety: every function may be called from any thread. The pull
// and end callbacks of streams run on the audio thread with the output
// locked (qxp_AudioLock); they must not call the other functions of this
// header except qxp_AudioLock/qxp_AudioUnlock. On the virtual output they
// may also run inside any call of this header, on the calling thread (the
// call first catches the output up to the present), still locked.
#ifndef QX_PLATFORM_AUDIO_H
#define QX_PLATFORM_AUDIO_H

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// output

// The output format: every frame is two int16_t samples, left then right.
enum {
    QXP_AUDIO_RATE = 22050,
    QXP_AUDIO_CHANNELS = 2
};

// Opens the output. Reference-counted: each call must be matched by one
// qxp_AudioClose, and only the first call opens the device. Answers true
// when a real device is playing; false when none could be opened, in which
// case the virtual output runs and every other function still works.
bool qxp_AudioOpen();

// Drops one reference; the last one closes the device (or stops the virtual
// output) and destroys every sound buffer and stream still there. Calls
// without a matching open are ignored.
void qxp_AudioClose();

// Answers true while the output is open on a real device.
bool qxp_AudioHasDevice();

// Answers true while the output is open (on a device or virtual).
bool qxp_AudioIsOpen();

// Locks the mixer: no frame is mixed and no pull or end callback runs until
// the matching qxp_AudioUnlock. Recursive. Lets a stream's owner change the
// state its pull function reads without a lock of its own.
void qxp_AudioLock();

// Releases one qxp_AudioLock.
void qxp_AudioUnlock();

// ---------------------------------------------------------------------------
// sound buffers

// Makes a sound buffer of frameCount stereo frames, stopped at position 0,
// volume 0 (full), holding a copy of stereoFrames (silence when it is NULL).
// Answers its handle (> 0), or 0 when the output is not open or frameCount
// is 0.
int qxp_SoundCreate(const int16_t* stereoFrames, size_t frameCount);

// Overwrites frameCount frames of a buffer from frame on (cut at its end).
// Answers false for an unknown handle or a start past the end.
bool qxp_SoundWrite(int sound, size_t frame, const int16_t* stereoFrames, size_t frameCount);

// Answers true while the buffer exists. A buffer is lost when the output it
// was made on closed (the last qxp_AudioClose destroys every buffer).
bool qxp_SoundExists(int sound);

// Stops and frees a sound buffer. Unknown handles are ignored.
void qxp_SoundDestroy(int sound);

// Plays from the current position, looping at the end when loop is true.
// A one-shot sound stops by itself at its end and its position goes back
// to 0. Playing a sound that plays already only changes its loop flag.
void qxp_SoundPlay(int sound, bool loop);

// Stops a sound; its position is kept, so qxp_SoundPlay continues there.
void qxp_SoundStop(int sound);

// Moves the play position to a frame (0 rewinds); a frame past the end is
// taken as the end. Works while playing.
void qxp_SoundSetPosition(int sound, size_t frame);

// The current play position in frames (0 for an unknown handle).
size_t qxp_SoundGetPosition(int sound);

// Sets the volume in hundredths of a decibel, clamped to -10000..0: the
// gain is 10^(v/2000), and -10000 is silence.
void qxp_SoundSetVolume(int sound, int hundredthsDb);

// The volume last set (after clamping), 0 for an unknown handle.
int qxp_SoundGetVolume(int sound);

// Answers true from qxp_SoundPlay until qxp_SoundStop or, for a one-shot
// sound, until its last frame has been mixed. False for unknown handles.
bool qxp_SoundIsPlaying(int sound);

// ---------------------------------------------------------------------------
// streams

// Produces up to maxFrames stereo frames into stereoFrames and answers how
// many it wrote; 0 means the source has ended. Called on the audio thread
// with the output locked.
typedef size_t (*qxp_StreamPull)(void* user, int16_t* stereoFrames, size_t maxFrames);

// Called on the audio thread, with the output locked, when the pull of a
// playing stream answers 0. The stream has stopped by then.
typedef void (*qxp_StreamEnd)(void* user);

// Makes a stopped stream fed by pull. Answers its handle (> 0), or 0 when
// the output is not open or pull is NULL.
int qxp_StreamCreate(qxp_StreamPull pull, void* user);

// Stops and frees a stream; once it returns, its callbacks are not called
// again. Unknown handles are ignored.
void qxp_StreamDestroy(int stream);

// Starts pulling and mixing the stream.
void qxp_StreamPlay(int stream);

// Stops pulling; the source is left where it is.
void qxp_StreamStop(int stream);

// Answers true from qxp_StreamPlay until qxp_StreamStop or the end of the
// source. False for unknown handles.
bool qxp_StreamIsPlaying(int stream);

// Sets the end notification of a stream (cb NULL removes it).
void qxp_StreamSetEndCallback(int stream, qxp_StreamEnd cb, void* user);

// ---------------------------------------------------------------------------
// line gains

// The mixer lines. Master scales everything and wave scales sound buffers
// and streams; the synthesizer and CD lines are stored only, since nothing
// plays through them.
enum {
    QXP_LINE_MASTER,
    QXP_LINE_WAVE,
    QXP_LINE_SYNTH,
    QXP_LINE_CD,
    QXP_LINE_COUNT
};

// Sets a line's gain, clamped to 0..1. Unknown lines are ignored. The gains
// start at 1 and are kept across close and open.
void qxp_AudioSetLineGain(int line, float gain0to1);

// A line's gain (0 for an unknown line).
float qxp_AudioGetLineGain(int line);

#endif
