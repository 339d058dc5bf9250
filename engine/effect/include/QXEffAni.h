// QXEffAni.h: a frame-sequence sprite.
//
// Loads a frame-sequence file, makes a texture and a display list of one
// upright quad of every frame, and picks the frame to draw from a running
// time by one of six play modes. The sprite stands in the x-z plane, centred
// on x, its foot on z = 0, one world unit per pixel.
//
// Play modes of DrawProcess (start S, end E, length L = E - S):
//   0 loop forward, 1 loop backward, 2 ping-pong, 3 once forward, 4 once
//   backward, 5 forward then back; above 5 the time itself is the frame.
#ifndef QX_EFF_ANI_H
#define QX_EFF_ANI_H

#include <cstdint>

class CQXAniFrames;

// The frames of a loaded sprite.
struct Eff_AniInfo_t {
    uint16_t reserved;    // 0
    uint16_t frames;      // frame count
    uint16_t current;     // frame Draw() shows
    uint16_t width;       // pixels
    uint16_t height;      // pixels
    uint16_t firstList;   // first of the frames' display lists
    uint16_t* pTexture;   // one texture id per frame; owned
    uint16_t* pList;      // one display list per frame; owned
};

class CQXEffAni {
public:
    // No frames, colour (1, 1, 1, 1), everything else 0.
    CQXEffAni();
    ~CQXEffAni();

    // Loads the file and makes the frames' textures and lists: 1 when the
    // sprite is ready, 0 when the file cannot be loaded (no frames then).
    int Init(char* path);
    // Deletes every frame's texture and list; answers 1.
    int Close();

    // Frames start to end in the given play mode, from the beginning.
    void Set(short start, short end, short value, short mode);
    // Sets the current frame from time t (in frames) by the play mode;
    // answers 1 while the run goes on, 0 at a wrap or at the end.
    int DrawProcess(unsigned long t);
    // Draws the current frame in the colour (nothing when there is none).
    void Draw();
    // Draws the given frame when S <= frame <= E and it exists: 1, else 0.
    int Draw(unsigned short frame);

    void SetColor4f(float r, float g, float b, float a);
    void SetColor4fv(float* rgba);

    uint16_t GetTotFrame() { return m_pInfo ? m_pInfo->frames : 0; }
    uint16_t GetCurFrame() { return m_pInfo ? m_pInfo->current : 0; }
    uint16_t GetWidth() { return m_pInfo ? m_pInfo->width : 0; }
    uint16_t GetHeight() { return m_pInfo ? m_pInfo->height : 0; }
    short GetStartFrame() { return m_sStart; }
    short GetEndFrame() { return m_sEnd; }
    short GetFlagMotion() { return m_sMode; }

    Eff_AniInfo_t* m_pInfo;    // owned; null after Close
    CQXAniFrames* m_pReader;   // only during Init
    short m_sStart;            // S
    short m_sEnd;              // E
    short m_sValue;            // stored by Set, not used
    short m_sMode;             // play mode
    uint32_t m_uiLength;       // L = E - S
    uint32_t m_uiT0;           // saved time
    uint16_t m_usDir;          // direction (modes 0, 2, 5)
    uint16_t m_usRestart;      // 1: the next DrawProcess takes its time as the start
    float* m_pColor;           // r, g, b, a; owned

private:
    // Frees the colour, then Close().
    void AutoDelete();

    CQXEffAni(const CQXEffAni&);
    CQXEffAni& operator=(const CQXEffAni&);
};

#endif
