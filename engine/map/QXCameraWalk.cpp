// QXCameraWalk.cpp: reading camera script files and walking their scripts.
//
// The file is read whole through the bounded byte reader and cut into
// tokens in memory, so no count taken from the file can make the reader
// wait for words that are not there or allocate more than the file holds.
#include "QXCameraWalk.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "PlatformMessage.h"   // qxp_MessageBoxAbout
#include "QXByteReader.h"
#include "QXTextTokens.h"
#include "QXGL.h"   // qxu_ERRORMSG

// ---------------------------------------------------------------------------
// Constants and globals
// ---------------------------------------------------------------------------

// Numbers in one key: the key integer, position delta, target delta.
static const int CAM_KEY_TOKENS = 7;
// Weight taken off the walk camera by each step of the blend back.
static const float CAM_BLEND_STEP = 0.1f;

// Set while a blend back runs, cleared by the call that completes it; one
// flag for the process, shared by every walk object.
static int s_iBlendRunning = 0;

// Reads one script from "*SCRIPT_CAMERA" to the two words after its keys.
// The script is filled only when everything up to its last key is there;
// otherwise it stays empty and why says what was missing.
static bool ReadScript(CQXTextTokens& tok, CameraScript_t& script, std::string& why)
{
    if (!tok.SkipTo("*SCRIPT_CAMERA")) {
        why = "no *SCRIPT_CAMERA";
        return false;
    }
    std::string name, flag;
    float pos[3];
    int keyNum = 0;
    bool ok = tok.Skip(2) && tok.Next(name) && tok.Skip(1) && tok.Next(flag) && tok.Skip(1) &&
              tok.NextFloat(pos[0]) && tok.NextFloat(pos[1]) && tok.NextFloat(pos[2]) &&
              tok.Skip(1) && tok.NextInt(keyNum) && tok.Skip(2);
    if (!ok) {
        why = "the file ends in the script's head";
        return false;
    }
    if (keyNum < 0) {
        why = "negative key count";
        return false;
    }
    if (static_cast<uint64_t>(keyNum) * CAM_KEY_TOKENS > tok.Left()) {
        why = "the file ends before the script's " + std::to_string(keyNum) + " keys";
        tok.Skip(tok.Left());
        return false;
    }
    CameraKey_t* keys = new CameraKey_t[keyNum > 0 ? keyNum : 1];
    for (int k = 0; k < keyNum; k++) {
        CameraKey_t& key = keys[k];
        tok.NextInt(key.value);
        for (int c = 0; c < 3; c++)
            tok.NextFloat(key.pos[c]);
        for (int c = 0; c < 3; c++)
            tok.NextFloat(key.target[c]);
    }
    // The two closing words; a file that ends without them has lost
    // nothing of the script, but it was cut: why says so.
    if (!tok.Skip(2))
        why = "the file ends before the two words that close it";

    script.name = name;
    script.flag = (flag == "TRUE") ? 1 : 0;
    for (int c = 0; c < 3; c++)
        script.pos[c] = pos[c];
    delete[] script.keys;
    script.keys = keys;
    script.keyNum = keyNum;
    return true;
}

// ---------------------------------------------------------------------------
// Construction and loading
// ---------------------------------------------------------------------------

// No scripts, key index 1, the four camera vectors at zero.
CQXCameraWalk::CQXCameraWalk()
    : m_iCameraNum(0), m_iCameraIndex(0), m_pScript(nullptr), m_fBlend(0.0f),
      m_pSavePos(new CQXVector), m_pSaveTarget(new CQXVector), m_pWalkPos(new CQXVector),
      m_pWalkTarget(new CQXVector), m_iKeyIndex(1)
{
}

// Frees the scripts and the four vectors.
CQXCameraWalk::~CQXCameraWalk()
{
    FreeScripts();
    delete m_pSavePos;
    delete m_pSaveTarget;
    delete m_pWalkPos;
    delete m_pWalkTarget;
}

// Frees every script with its keys.
void CQXCameraWalk::FreeScripts()
{
    delete[] m_pScript;
    m_pScript = nullptr;
    m_iCameraNum = 0;
}

// Reads the scripts of a camera script file.
int CQXCameraWalk::Load(const char* path)
{
    FreeScripts();
    const std::string file(path ? path : "");
    CQXByteReader r;
    if (path == nullptr || !r.Open(path)) {
        qxp_MessageBoxAbout((file + " : Can't open File").c_str(), "Error", file.c_str());
        return 0;
    }
    CQXTextTokens tok(r);
    std::string head;
    if (!tok.Next(head) || head != "*SCRIPT_CAMERA_NUM") {
        qxu_ERRORMSG((file + " : not a camera script (no *SCRIPT_CAMERA_NUM)").c_str());
        return 0;
    }
    int num = 0;
    if (!tok.NextInt(num) || num < 0) {
        qxu_ERRORMSG((file + " : Damaged File!!! (bad script count)").c_str());
        return 0;
    }
    // Every script needs its keyword in the file. A count above the number
    // of words announces more scripts than the file can hold: the scripts
    // it has keywords for are read, and only they are counted, so nothing
    // is allocated for the count and the stage intro keeps its scripts.
    if (static_cast<size_t>(num) > tok.Count()) {
        const int held = static_cast<int>(tok.CountLeft("*SCRIPT_CAMERA"));
        qxu_ERRORMSG((file + " : Damaged File!!! (" + std::to_string(num) + " scripts announced, " +
                      std::to_string(held) + " in the file)")
                         .c_str());
        num = held;
    }

    m_pScript = new CameraScript_t[num > 0 ? num : 1];
    m_iCameraNum = num;
    bool whole = true;
    for (int i = 0; i < num && whole; i++) {
        std::string why;
        whole = ReadScript(tok, m_pScript[i], why);
        // A script whose closing words are cut off is kept, and the file
        // has ended with it.
        if (!why.empty()) {
            qxu_ERRORMSG((file + " : Damaged File!!! (script " + std::to_string(i) + " of " +
                          std::to_string(num) + ": " + why + ")")
                             .c_str());
            whole = false;
        }
    }
    // The script count gives the file's end: words after the last script
    // belong to no script.
    uint32_t end = 0;
    if (whole && tok.NextOffset(end))
        qxu_ERRORMSG((file + " : Damaged File!!! (" + r.DescribeExtra(end, "its " + std::to_string(num) + " scripts take") + "; not read)").c_str());
    return 1;
}

// ---------------------------------------------------------------------------
// Walking
// ---------------------------------------------------------------------------

// Chooses the current script; an index outside the scripts chooses 0.
void CQXCameraWalk::SetCameraIndex(int i)
{
    m_iCameraIndex = (i >= 0 && i < m_iCameraNum) ? i : 0;
}

// Key index 1 and no blend pending.
void CQXCameraWalk::ClearSetting()
{
    m_iKeyIndex = 1;
    m_fBlend = 0.0f;
}

// The current script, or none when the file held no script.
CameraScript_t* CQXCameraWalk::CurrentScript()
{
    if (m_iCameraIndex < 0 || m_iCameraIndex >= m_iCameraNum)
        return nullptr;
    return &m_pScript[m_iCameraIndex];
}

// Saves the camera and shows key 0. A script without keys leaves the camera
// where it is.
int CQXCameraWalk::RenderBegin(CQXVector* position, CQXVector* target)
{
    *m_pSavePos = *position;
    *m_pSaveTarget = *target;
    CameraScript_t* s = CurrentScript();
    if (s != nullptr && s->keyNum > 0) {
        *m_pWalkPos = s->keys[0].pos;
        *m_pWalkTarget = s->keys[0].target;
    } else {
        *m_pWalkPos = *position;
        *m_pWalkTarget = *target;
    }
    *position = *m_pWalkPos;
    *target = *m_pWalkTarget;
    m_iKeyIndex = 1;
    m_fBlend = 0.0f;
    return 1;
}

// Adds the next key's deltas to the walk camera and shows it; the step that
// adds the last key ends the walk without showing it (key 1 is never
// applied). A script of fewer than three keys ends at its first step.
int CQXCameraWalk::RenderProcess(CQXVector* position, CQXVector* target)
{
    CameraScript_t* s = CurrentScript();
    const int keyNum = (s != nullptr) ? s->keyNum : 0;
    m_iKeyIndex++;
    if (m_iKeyIndex < keyNum) {
        const CameraKey_t& key = s->keys[m_iKeyIndex];
        *m_pWalkPos += CQXVector(key.pos[0], key.pos[1], key.pos[2]);
        *m_pWalkTarget += CQXVector(key.target[0], key.target[1], key.target[2]);
        if (m_iKeyIndex + 1 < keyNum) {
            *position = *m_pWalkPos;
            *target = *m_pWalkTarget;
            return 0;
        }
    }
    m_iKeyIndex = 1;
    // The walk goes on from key 2 during the blend back; when a short script
    // ends again before the blend is done, the blend keeps its course instead
    // of starting over (it would never finish).
    if (!(m_fBlend > 0.0f) && s_iBlendRunning == 0)
        m_fBlend = 1.0f;
    return 1;
}

// Moves the camera a tenth of the way from the walk camera back to the
// saved one per call; the call after the last step puts the saved camera
// back and answers 1.
int CQXCameraWalk::RenderEnd(CQXVector* position, CQXVector* target)
{
    if (m_fBlend > 0.0f) {
        s_iBlendRunning = 1;
        m_fBlend -= CAM_BLEND_STEP;
        position->GetLerp(*m_pWalkPos, *m_pSavePos, 1.0f - m_fBlend);
        target->GetLerp(*m_pWalkTarget, *m_pSaveTarget, 1.0f - m_fBlend);
        return 0;
    }
    if (s_iBlendRunning == 1) {
        s_iBlendRunning = 0;
        *position = *m_pSavePos;
        *target = *m_pSaveTarget;
        return 1;
    }
    return 0;
}

// Number of scripts.
int CQXCameraWalk::GetCameraLength()
{
    return m_iCameraNum;
}
