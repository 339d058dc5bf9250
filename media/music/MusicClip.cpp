// MusicClip.cpp: opening a clip step by step, running, stopping and
// rewinding it, and its end events.
//
// The audio thread pulls decoded frames with the output locked; everything
// here that touches the decoder or the event queue on the main thread takes
// the same lock (qxp_AudioLock), so the two never meet half-way.
#include "MusicClip.h"

#include "PlatformAudio.h"          // streams and the output lock
#include "PlatformMessage.h"        // qxp_MessageBox
#include "PlatformMessageQueue.h"   // WM_GRAPHNOTIFY, qxp_PostMessage
#include "PlatformMp3.h"            // the decoder

#include <cstdarg>
#include <cstdio>
#include <string>

// ---------------------------------------------------------------------------
// helpers

// Shows a failure the way every failure of the library is shown: text of at
// most 512 characters, caption "X".
static void ShowFailure(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    qxp_MessageBox(text, "X");
}

// The same for a failure with the clip's file: the text is the same, and
// the stderr line names the file and why it cannot be read.
static void ShowFileFailure(const char* path, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    qxp_MessageBoxAbout(text, "X", path);
}

// Holds the audio output's lock for a scope.
struct AudioLockGuard {
    AudioLockGuard() { qxp_AudioLock(); }
    ~AudioLockGuard() { qxp_AudioUnlock(); }
};

// ---------------------------------------------------------------------------
// CMusicClip

// Every part absent.
CMusicClip::CMusicClip()
    : m_pDecoder(nullptr), m_nStream(0), m_bEvents(false), m_bSeeking(false),
      m_bRunning(false), m_hNotifyWnd(nullptr), m_nNotifyMsg(0), m_nNotifyParam(0)
{
}

// Releases what is still held.
CMusicClip::~CMusicClip()
{
    Close();
}

// The open steps; each ends the open at its failure after its message.
int32_t CMusicClip::Open(const char* path, void* hWnd)
{
    // The decoder the file is rendered into.
    m_pDecoder = qxp_Mp3Create();
    if (!m_pDecoder) {
        ShowFailure("FAILED(hr=0x%x) in CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, "
                    "IID_IGraphBuilder, (void **)&pGB)\n",
                    static_cast<unsigned>(QX_MUSIC_E_FAIL));
        return QX_MUSIC_E_FAIL;
    }

    // Render the file: open it in the decoder and give it an output stream.
    int32_t hr = QX_MUSIC_OK;
    switch (qxp_Mp3Open(m_pDecoder, path)) {
    case QXP_MP3_OK: break;
    case QXP_MP3_NOT_FOUND: hr = QX_MUSIC_E_NOTFOUND; break;
    case QXP_MP3_BAD_FILE: hr = QX_MUSIC_E_UNSUPPORTED; break;
    default: hr = QX_MUSIC_E_FAIL; break;
    }
    if (hr == QX_MUSIC_OK) {
        m_nStream = qxp_StreamCreate(&CMusicClip::Pull, this);
        if (m_nStream == 0) hr = QX_MUSIC_E_FAIL;
    }
    if (hr != QX_MUSIC_OK) {
        // The decoder's reason for a file it cannot play; the file's own
        // problem (missing, unreadable) for one it could not open.
        const std::string why = qxp_Mp3Problem(m_pDecoder);
        if (hr == QX_MUSIC_E_UNSUPPORTED && !why.empty()) {
            char text[512];
            std::snprintf(text, sizeof text, "FAILED(hr=0x%x) in pGB->RenderFile(wFile, NULL)\n",
                          static_cast<unsigned>(hr));
            qxp_MessageBoxDetail(text, "X", (std::string(path) + ": " + why).c_str());
        } else {
            ShowFileFailure(path, "FAILED(hr=0x%x) in pGB->RenderFile(wFile, NULL)\n", static_cast<unsigned>(hr));
        }
        return hr;
    }
    // A file that plays but was cut: it plays up to the cut, and says so.
    if (*qxp_Mp3Problem(m_pDecoder) != '\0')
        std::fprintf(stderr, "%s : %s; it plays up to there\n", path, qxp_Mp3Problem(m_pDecoder));

    // The stream's end becomes an event of the clip.
    qxp_StreamSetEndCallback(m_nStream, &CMusicClip::OnEnd, this);
    m_bEvents = true;

    // Seeking: the decoder must be able to go back to the start.
    {
        AudioLockGuard guard;
        m_bSeeking = qxp_Mp3Rewind(m_pDecoder);
    }
    if (!m_bSeeking) {
        ShowFailure("FAILED(hr=0x%x) in pGB->QueryInterface(IID_IMediaSeeking, (void **)&pMS)\n",
                    static_cast<unsigned>(QX_MUSIC_E_FAIL));
        return QX_MUSIC_E_FAIL;
    }

    // Events are posted to the window as WM_GRAPHNOTIFY with parameter 0.
    {
        AudioLockGuard guard;
        m_hNotifyWnd = hWnd;
        m_nNotifyMsg = WM_GRAPHNOTIFY;
        m_nNotifyParam = 0;
    }
    return QX_MUSIC_OK;
}

// Events, seeking, the stream, then the decoder.
void CMusicClip::Close()
{
    if (m_bEvents) {
        qxp_StreamSetEndCallback(m_nStream, nullptr, nullptr);
        m_bEvents = false;
    }
    m_bSeeking = false;
    if (m_nStream) {
        // Once destroyed, the stream no longer calls back into this clip.
        qxp_StreamDestroy(m_nStream);
        m_nStream = 0;
    }
    m_bRunning = false;
    if (m_pDecoder) {
        qxp_Mp3Destroy(m_pDecoder);
        m_pDecoder = nullptr;
    }
    AudioLockGuard guard;
    m_events.clear();
    m_hNotifyWnd = nullptr;
}

// Runs the stream; a clip already running goes on as it is.
void CMusicClip::Run()
{
    if (!m_nStream) return;
    m_bRunning = true;
    qxp_StreamPlay(m_nStream);
}

// Stops the stream and rewinds the decoder before the audio thread can pull
// again.
void CMusicClip::StopAndRewind()
{
    if (!m_nStream || !m_bSeeking) return;
    AudioLockGuard guard;
    qxp_StreamStop(m_nStream);
    m_bRunning = false;
    qxp_Mp3Rewind(m_pDecoder);
}

// Hands out the queued events. At "complete" the clip goes back to 0, and a
// running clip (whose stream stopped at the end) plays on from there; when
// the rewind fails the clip is stopped and run again instead.
void CMusicClip::DrainEvents()
{
    if (!m_bEvents) return;
    int32_t code = 0;
    while (GetEvent(code)) {
        if (code != QX_MUSIC_EC_COMPLETE) continue;
        bool rewound;
        {
            AudioLockGuard guard;
            rewound = qxp_Mp3Rewind(m_pDecoder);
        }
        if (rewound) {
            if (m_bRunning) qxp_StreamPlay(m_nStream);
        } else if (m_bRunning) {
            qxp_StreamStop(m_nStream);
            qxp_StreamPlay(m_nStream);
        }
    }
}

// Frames played since the open or the last rewind.
size_t CMusicClip::GetPosition() const
{
    AudioLockGuard guard;
    return qxp_Mp3Position(m_pDecoder);
}

// Takes the oldest event off the clip's queue.
bool CMusicClip::GetEvent(int32_t& code)
{
    AudioLockGuard guard;
    if (m_events.empty()) return false;
    code = m_events.front();
    m_events.pop_front();
    return true;
}

// Decodes the next frames of the clip.
size_t CMusicClip::Pull(void* user, int16_t* stereoFrames, size_t maxFrames)
{
    CMusicClip* clip = static_cast<CMusicClip*>(user);
    return qxp_Mp3Read(clip->m_pDecoder, stereoFrames, maxFrames);
}

// The clip has played to its end: queue "complete" and tell the window.
void CMusicClip::OnEnd(void* user)
{
    CMusicClip* clip = static_cast<CMusicClip*>(user);
    clip->m_events.push_back(QX_MUSIC_EC_COMPLETE);
    if (clip->m_hNotifyWnd)
        qxp_PostMessage(clip->m_nNotifyMsg, 0, clip->m_nNotifyParam);
}
