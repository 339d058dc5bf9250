// Lumeth.cpp: the sound-effect library's exported class over the slot table.
//
// The output and the loaded sounds are one set per process: every Lumeth
// object works on the same table, and closing through any object closes it
// for all.
#include "Lumeth.h"

#include <cstdio>
#include <set>
#include <string>

// ---------------------------------------------------------------------------
// globals

static CSoundDevice* s_pSoundDevice = NULL;   // the output, between openManager and closeManager
static std::set<std::string> s_reported;      // files whose load failure this open has reported

// ---------------------------------------------------------------------------
// helpers

// Tells the person running the game, once per file until the output is
// closed, why a sound is missing.
static void lumeth_ReportOnce(const SoundSlot_t& slot, const std::string& why)
{
    if (!s_reported.insert(slot.pszPath).second) return;
    fprintf(stderr, "Lumeth: sound slot %u \"%s\": %s\n", static_cast<unsigned>(slot.nSlot), slot.pszPath,
            why.c_str());
}

// The clip of a slot, or NULL for a slot out of range or not loaded.
static CSoundClip* lumeth_Clip(unsigned int slot)
{
    return slot < LUMETH_SLOT_COUNT ? g_SoundTable[slot].pClip : NULL;
}

// ---------------------------------------------------------------------------
// functions

// Unlocked; opens nothing.
Lumeth::Lumeth()
    : m_nLock(0)
{
}

// Unlocked, then opens the output and loads the sounds.
Lumeth::Lumeth(void* hWnd)
    : m_nLock(0)
{
    openManager(hWnd);
}

// Closes the output and frees the sounds.
Lumeth::~Lumeth()
{
    closeManager();
}

// Copies the lock flag.
Lumeth& Lumeth::operator=(const Lumeth& other)
{
    m_nLock = other.m_nLock;
    return *this;
}

// A new device replaces any earlier one, then every named slot loads.
long Lumeth::openManager(void* hWnd)
{
    if (s_pSoundDevice) delete s_pSoundDevice;
    s_pSoundDevice = new CSoundDevice;
    long hr = s_pSoundDevice->Initialize(hWnd);
    openSounds();
    return hr;
}

// Frees the sounds, then the device; the next open reports its failures afresh.
void Lumeth::closeManager()
{
    closeSounds();
    delete s_pSoundDevice;
    s_pSoundDevice = NULL;
    s_reported.clear();
}

// Stores the mute flag.
void Lumeth::lock(int flag)
{
    m_nLock = flag;
}

// Clamps the level first, then sets it on the slot's buffer.
void Lumeth::setVolume(unsigned int slot, long level)
{
    if (level < -10000) level = -10000;
    if (level > 0) level = 0;
    if (CSoundClip* clip = lumeth_Clip(slot)) clip->SetVolume(level);
}

// Stops, rewinds and plays the slot (unless this object is locked).
void Lumeth::playSound(unsigned int slot, int loop)
{
    if (m_nLock) return;
    CSoundClip* clip = lumeth_Clip(slot);
    if (!clip) return;
    clip->Stop();
    clip->Reset();
    clip->Play(0, loop != 0);
}

// 1 while any buffer of the slot plays.
int Lumeth::isPlaySound(unsigned int slot)
{
    CSoundClip* clip = lumeth_Clip(slot);
    return clip && clip->IsSoundPlaying() ? 1 : 0;
}

// Stops the slot, keeping its position.
void Lumeth::stopSound(unsigned int slot)
{
    if (CSoundClip* clip = lumeth_Clip(slot)) clip->Stop();
}

// Stops every loaded slot.
void Lumeth::stopSoundAll()
{
    for (unsigned int i = 0; i < LUMETH_SLOT_COUNT; ++i)
        if (g_SoundTable[i].pClip) g_SoundTable[i].pClip->Stop();
}

// Loads every slot that names a file; a slot that fails stays empty and is
// reported once. A data chunk longer than its file is loaded as far as the
// file goes, and said so.
void Lumeth::openSounds()
{
    for (unsigned int i = 0; i < LUMETH_SLOT_COUNT; ++i) {
        SoundSlot_t& slot = g_SoundTable[i];
        if (!slot.pszPath) continue;
        // A second open loads afresh rather than leaking the first load.
        delete slot.pClip;
        slot.pClip = NULL;
        std::string why;
        slot.pClip = s_pSoundDevice ? s_pSoundDevice->Create(slot.pszPath, why) : NULL;
        if (!slot.pClip) {
            lumeth_ReportOnce(slot, why.empty() ? "not loaded" : why);
        } else if (slot.pClip->m_pWaveFile->IsDataTruncated()) {
            lumeth_ReportOnce(slot, "data chunk declares " +
                                        std::to_string(slot.pClip->m_pWaveFile->m_ck.cksizeDeclared) +
                                        " bytes, the file holds " + std::to_string(slot.pClip->m_dwDSBufferSize) +
                                        "; playing what it holds");
        }
        if (slot.pClip) slot.pClip->SetVolume(0);
    }
}

// Frees every loaded sound.
void Lumeth::closeSounds()
{
    for (unsigned int i = 0; i < LUMETH_SLOT_COUNT; ++i) {
        delete g_SoundTable[i].pClip;
        g_SoundTable[i].pClip = NULL;
    }
}
