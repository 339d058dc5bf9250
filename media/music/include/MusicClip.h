// MusicClip.h: one music clip and the table of the game's clips.
//
// A clip is one MP3 file decoded as it plays into its own stream of the
// audio output. It is stopped at position 0 after opening, runs from where
// it is, stops with a rewind, and at its end queues a "complete" event and
// posts the window message WM_GRAPHNOTIFY; the main thread then drains the
// events (Dashen::handleGraphEvent) and a running clip starts over.
#ifndef QX_MUSIC_CLIP_H
#define QX_MUSIC_CLIP_H

#include <cstddef>
#include <cstdint>
#include <deque>

struct qxp_Mp3;

// ---------------------------------------------------------------------------
// result codes (COM-style: negative is a failure)

constexpr int32_t QX_MUSIC_OK = 0;
// The clip's file does not exist.
constexpr int32_t QX_MUSIC_E_NOTFOUND = static_cast<int32_t>(0x80070002u);
// The file is not an MP3 stream the decoder can play.
constexpr int32_t QX_MUSIC_E_UNSUPPORTED = static_cast<int32_t>(0x80040265u);
// Anything else that failed (no decoder, no stream, no seeking).
constexpr int32_t QX_MUSIC_E_FAIL = static_cast<int32_t>(0x80004005u);

// The one event a clip hands out: it has played to its end.
constexpr int32_t QX_MUSIC_EC_COMPLETE = 1;

// The number of clips in g_MusicTable.
constexpr int QX_MUSIC_CLIPS = 11;

// ---------------------------------------------------------------------------
// types

class CMusicClip {
public:
    // The parts of a clip, set by Open in this order, each absent (null, 0,
    // false) until its step succeeded; a clip whose open stopped early keeps
    // the parts it got.
    qxp_Mp3* m_pDecoder;   // the file rendered into a decoder
    int m_nStream;         // the output stream that runs and stops it
    bool m_bEvents;        // its end reaches the event queue below
    bool m_bSeeking;       // the decoder can go back to the start

    bool m_bRunning;                // run since the last stop (loops at each end)
    std::deque<int32_t> m_events;   // events not yet handed out
    void* m_hNotifyWnd;             // window told of new events (null: none)
    uint32_t m_nNotifyMsg;          // the message it is told with
    intptr_t m_nNotifyParam;        // the message's lParam

    CMusicClip();
    ~CMusicClip();
    CMusicClip(const CMusicClip&) = delete;
    CMusicClip& operator=(const CMusicClip&) = delete;

    // Opens the clip on an MP3 path with the window to notify; at the first
    // failing step shows its message and answers the failure code.
    int32_t Open(const char* path, void* hWnd);
    // Releases every part in the reverse order of use.
    void Close();

    // Runs from the current position.
    void Run();
    // Stops and goes back to position 0.
    void StopAndRewind();
    // Hands out every queued event, restarting the clip at each "complete".
    void DrainEvents();
    // Frames played since the open or the last rewind.
    size_t GetPosition() const;

    // Takes the oldest queued event; false when there is none.
    bool GetEvent(int32_t& code);
    // The stream's pull and end callbacks (audio thread, output locked).
    static size_t Pull(void* user, int16_t* stereoFrames, size_t maxFrames);
    static void OnEnd(void* user);
};

// One record of the clip table.
struct MusicTable_t {
    uint32_t nClip;      // the clip number, equal to its position
    const char* pPath;   // the MP3 file
    CMusicClip* pClip;   // the opened clip, or null
};

// ---------------------------------------------------------------------------
// globals

// The game's clips, in clip order; opened by Dashen::openInterfaces.
extern MusicTable_t g_MusicTable[QX_MUSIC_CLIPS];

#endif
