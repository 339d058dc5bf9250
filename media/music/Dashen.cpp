// Dashen.cpp: the clip table and the library's object, which opens, plays,
// stops and loops the clips by number.
#include "Dashen.h"

#include "PlatformAudio.h"   // the output the clips play through

// ---------------------------------------------------------------------------
// globals

MusicTable_t g_MusicTable[QX_MUSIC_CLIPS] = {
    {0, "SHOW\\TITLE.MP3", nullptr},
    {1, "SHOW\\HOWTO.MP3", nullptr},
    {2, "SHOW\\SELECT.MP3", nullptr},
    {3, "SHOW\\INTRO.MP3", nullptr},
    {4, "SHOW\\MISSION.MP3", nullptr},
    {5, "SHOW\\CONTINUE.MP3", nullptr},
    {6, "SHOW\\STAGECLEAR.MP3", nullptr},
    {7, "SHOW\\BGMROCKMIX01.MP3", nullptr},
    {8, "SHOW\\BGMROCKMIX02.MP3", nullptr},
    {9, "SHOW\\BGMROCKMIX03.MP3", nullptr},
    {10, "SHOW\\ENDING.MP3", nullptr},
};

// The clips hold one reference to the audio output while they are open.
static bool s_bAudioOpen = false;

// ---------------------------------------------------------------------------
// helpers

// The opened clip of a number, or null (out of range or not there).
static CMusicClip* ClipOf(int clip)
{
    if (clip < 0 || clip >= QX_MUSIC_CLIPS) return nullptr;
    return g_MusicTable[clip].pClip;
}

// ---------------------------------------------------------------------------
// Dashen

// Unlocked; opens nothing.
Dashen::Dashen() : m_nLock(0)
{
}

// Closes the clips (the game never deletes its object).
Dashen::~Dashen()
{
    closeInterfaces();
}

// Only the lock flag is the object's own.
Dashen& Dashen::operator=(const Dashen& other)
{
    m_nLock = other.m_nLock;
    return *this;
}

// Opens every clip in table order. A clip that fails has shown its message
// and stays in the table, incomplete and silent.
int32_t Dashen::openInterfaces(void* hWnd)
{
    // Opening again replaces the clips instead of losing them.
    closeInterfaces();
    qxp_AudioOpen();
    s_bAudioOpen = true;
    int32_t result = QX_MUSIC_OK;
    for (MusicTable_t& entry : g_MusicTable) {
        entry.pClip = new CMusicClip;
        int32_t hr = entry.pClip->Open(entry.pPath, hWnd);
        if (hr != QX_MUSIC_OK && result == QX_MUSIC_OK) result = hr;
    }
    return result;
}

// Closes and frees every clip, then lets the output go.
void Dashen::closeInterfaces()
{
    for (MusicTable_t& entry : g_MusicTable) {
        if (!entry.pClip) continue;
        entry.pClip->Close();
        delete entry.pClip;
        entry.pClip = nullptr;
    }
    if (s_bAudioOpen) {
        qxp_AudioClose();
        s_bAudioOpen = false;
    }
}

// Drains the events of every clip in order.
int32_t Dashen::handleGraphEvent()
{
    for (MusicTable_t& entry : g_MusicTable)
        if (entry.pClip) entry.pClip->DrainEvents();
    return 0;
}

// Stores the lock flag.
void Dashen::lock(int flag)
{
    m_nLock = flag;
}

// Runs a clip unless locked.
void Dashen::play(int clip)
{
    if (m_nLock) return;
    if (CMusicClip* c = ClipOf(clip)) c->Run();
}

// Stops and rewinds a clip; the lock does not apply.
void Dashen::stop(int clip)
{
    if (CMusicClip* c = ClipOf(clip)) c->StopAndRewind();
}

// Stops and rewinds every clip.
void Dashen::stopAll()
{
    for (int clip = 0; clip < QX_MUSIC_CLIPS; ++clip) stop(clip);
}
