// QXCameraWalk.h: scripted camera walks (".cam" camera script files).
//
// A camera script file holds named scripts, each a list of keys that move
// the camera position and target. CQXCameraWalk reads such a file, walks
// the chosen script one key per frame and then blends the camera back to
// where it stood before the walk. The play scene plays one as the intro of
// each stage.
//
// File layout (text, tokens separated by blanks; labels and skipped tokens
// may be any words, only their number matters):
//
//     *SCRIPT_CAMERA_NUM <N>
//     *SCRIPT_CAMERA <t> <t> <name> <t> <flag: TRUE or other>
//         <label> <x> <y> <z> <label> <K> <t> <t>
//         K keys of 7 numbers: <int> <dx> <dy> <dz> <dtx> <dty> <dtz>
//         <t> <t>
//     ... N scripts in all
//
// Key 0 holds the absolute camera position and target at the start of the
// walk; every later key holds deltas.
#ifndef QX_CAMERA_WALK_H
#define QX_CAMERA_WALK_H

#include <string>

#include "QXVector.h"

// One key of a script.
struct CameraKey_t {
    int value;         // stored, read by no operation
    float pos[3];      // position delta (key 0: absolute position)
    float target[3];   // target delta (key 0: absolute target)
};

// One script of a camera script file.
struct CameraScript_t {
    std::string name;    // the script's name
    int flag;            // 1 when its flag token was "TRUE", else 0 (stored only)
    float pos[3];        // the script position (stored only)
    int keyNum;          // number of keys
    CameraKey_t* keys;   // keyNum keys, owned

    CameraScript_t() : flag(0), keyNum(0), keys(nullptr) { pos[0] = pos[1] = pos[2] = 0.0f; }
    ~CameraScript_t() { delete[] keys; }

private:
    CameraScript_t(const CameraScript_t&);   // owns its keys: never copied
    CameraScript_t& operator=(const CameraScript_t&);
};

class CQXCameraWalk {
public:
    // No scripts; key index 1; the four camera vectors at zero.
    CQXCameraWalk();
    // Frees the scripts with their keys and the four vectors.
    ~CQXCameraWalk();

    // Reads a camera script file (any scripts held before are dropped).
    // 0 when it cannot be opened, does not start with "*SCRIPT_CAMERA_NUM"
    // or announces an impossible number of scripts (no scripts kept);
    // otherwise 1, also for a file that ends early: the scripts read whole
    // stay, the others are empty (no name, no keys). Words after the last
    // script the count announces are reported with where they start, and
    // not read.
    int Load(const char* path);
    // Chooses the script to walk; an index outside the scripts chooses 0.
    void SetCameraIndex(int i);
    // Key index back to 1, no blend pending.
    void ClearSetting();
    // Saves the camera and shows key 0 of the current script. Always 1.
    int RenderBegin(CQXVector* position, CQXVector* target);
    // One walk step: 0 while the walk goes on, 1 at its end.
    int RenderProcess(CQXVector* position, CQXVector* target);
    // One step of the blend back to the saved camera; 1 once it is done.
    int RenderEnd(CQXVector* position, CQXVector* target);
    // Number of scripts.
    int GetCameraLength();

    int m_iCameraNum;            // number of scripts
    int m_iCameraIndex;          // the current script
    CameraScript_t* m_pScript;   // m_iCameraNum scripts, owned
    float m_fBlend;              // weight of the walk camera in the blend back
    CQXVector* m_pSavePos;       // the camera at RenderBegin, owned
    CQXVector* m_pSaveTarget;
    CQXVector* m_pWalkPos;   // the camera moved by the keys, owned
    CQXVector* m_pWalkTarget;
    int m_iKeyIndex;   // the key applied last

private:
    // Frees the scripts; no scripts afterwards.
    void FreeScripts();
    // The current script, or none when there is no script.
    CameraScript_t* CurrentScript();

    CQXCameraWalk(const CQXCameraWalk&);   // owns its scripts: never copied
    CQXCameraWalk& operator=(const CQXCameraWalk&);
};

#endif
