// Music.cpp: the music table's MP3 clips of the demonstration tree.
//
// The generator walks the music library's own table. Each clip is a short
// loop of its own: a tempo, a key, a mode and a chord progression, played by
// a bass, a chord part, a lead line and drums, so the title, the select
// screen, the intros, the three stage tracks and the ending can be told apart
// by ear. The notes that ring past the loop's end are laid over its start, so
// the loop meets itself as if it had always been playing. The clips are
// encoded with libmp3lame at the sound device's rate with the encoder's tag
// (its delay and padding, no time stamp), so the decoder gives back exactly
// the loop and the same input makes the same bytes.
#include "DemoAssets.h"
#include "Music.h"
#include "SoundsSynth.h"

#include "FileWrite.h"   // qxt_WriteFile
#include "MusicClip.h"   // g_MusicTable

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// ---------------------------------------------------------------------------
// types

namespace {

// How a clip is played.
struct ClipStyle {
    float bpm;           // beats a minute
    int root;            // MIDI note of the key's root
    int mode;            // 0 major, 1 minor, 2 mixolydian, 3 dorian
    int chords[4];       // scale degrees (0 to 6) of the four chords, a bar each
    int bars;            // bars of the loop, a multiple of four
    int drums;           // 0 none, 1 light, 2 rock, 3 march
    qxd_Wave lead;       // the lead's oscillator
    qxd_Wave pad;        // the chords' oscillator
    float leadDensity;   // chance of a note on each eighth
    int leadOctave;      // octaves above the root
};

// The four parts of a clip, each a mono buffer.
struct Parts {
    qxd_Buffer bass, chords, lead, drums;
};

}   // namespace

// ---------------------------------------------------------------------------
// constants

// Semitones of the seven degrees of each mode.
static const int kModes[4][7] = {
    {0, 2, 4, 5, 7, 9, 11},   // major
    {0, 2, 3, 5, 7, 8, 10},   // minor
    {0, 2, 4, 5, 7, 9, 10},   // mixolydian
    {0, 2, 3, 5, 7, 9, 10},   // dorian
};

// One style per clip, in the table's order: the title, the how-to-play, the
// select screen, the stage intros, the mission and continue clips (the game
// plays neither), the results, the three stage tracks and the ending.
static const ClipStyle kStyles[QX_MUSIC_CLIPS] = {
    {132.0f, 50, 0, {0, 4, 5, 3}, 16, 2, QXD_SQUARE, QXD_SAW, 0.6f, 2},         // title: D major, bright
    {112.0f, 55, 0, {0, 3, 4, 0}, 8, 1, QXD_TRIANGLE, QXD_TRIANGLE, 0.5f, 2},   // how-to: G major, light
    {140.0f, 52, 3, {0, 3, 0, 4}, 16, 2, QXD_PULSE, QXD_SQUARE, 0.7f, 2},       // select: E dorian, driving
    {96.0f, 45, 1, {0, 5, 3, 4}, 8, 3, QXD_SAW, QXD_SAW, 0.35f, 1},             // intro: A minor, a march
    {120.0f, 48, 2, {0, 6, 3, 0}, 8, 1, QXD_SQUARE, QXD_TRIANGLE, 0.5f, 2},     // mission: C mixolydian
    {150.0f, 57, 1, {0, 4, 0, 4}, 8, 3, QXD_PULSE, QXD_SQUARE, 0.4f, 1},        // continue: A minor, tense
    {126.0f, 53, 0, {0, 3, 4, 0}, 8, 2, QXD_SQUARE, QXD_SAW, 0.75f, 2},         // results: F major, a fanfare
    {150.0f, 40, 1, {0, 5, 6, 4}, 16, 2, QXD_SAW, QXD_SQUARE, 0.65f, 2},        // stage 1: E minor rock
    {160.0f, 45, 2, {0, 6, 3, 4}, 16, 2, QXD_SQUARE, QXD_SAW, 0.7f, 2},         // stage 2: A mixolydian rock
    {144.0f, 43, 3, {0, 3, 6, 4}, 16, 2, QXD_PULSE, QXD_SAW, 0.6f, 2},          // stage 3: G dorian rock
    {84.0f, 48, 0, {0, 5, 3, 4}, 8, 1, QXD_TRIANGLE, QXD_TRIANGLE, 0.45f, 1},   // ending: C major, warm
};

// Seconds of ringing laid over the loop's start.
static const float kTail = 2.0f;

// ---------------------------------------------------------------------------
// helpers

// Hz of a MIDI note.
static float NoteHz(int note)
{
    return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}

// The MIDI note of a scale degree (any integer) of the style's key.
static int DegreeNote(const ClipStyle& s, int degree)
{
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int d = degree - octave * 7;
    return s.root + 12 * octave + kModes[s.mode][d];
}

// A kick: a sine falling fast.
static void Kick(qxd_Buffer& b, float t)
{
    qxd_Tone k;
    k.f0 = 140.0f;
    k.f1 = 45.0f;
    k.amp = 0.9f;
    k.env.attack = 0.001f;
    k.env.decay = 18.0f;
    k.env.release = 0.03f;
    qxd_AddTone(b, t, 0.22f, k);
}

// A snare: noise over a short tone.
static void Snare(qxd_Buffer& b, float t, qxd_Rng& rng)
{
    qxd_Noise n;
    n.amp = 0.5f;
    n.highpassHz = 1200.0f;
    n.env.attack = 0.001f;
    n.env.decay = 22.0f;
    n.env.release = 0.03f;
    qxd_AddNoise(b, t, 0.18f, n, rng);
    qxd_Tone k;
    k.f0 = 220.0f;
    k.f1 = 180.0f;
    k.amp = 0.35f;
    k.env.attack = 0.001f;
    k.env.decay = 30.0f;
    qxd_AddTone(b, t, 0.1f, k);
}

// A hat: a click of high noise.
static void Hat(qxd_Buffer& b, float t, float amp, qxd_Rng& rng)
{
    qxd_Noise n;
    n.amp = amp;
    n.highpassHz = 7000.0f;
    n.env.attack = 0.001f;
    n.env.decay = 60.0f;
    n.env.release = 0.01f;
    qxd_AddNoise(b, t, 0.05f, n, rng);
}

// Plays the loop once into its parts, plus the tail.
static Parts Play(const ClipStyle& s, qxd_Rng& rng)
{
    Parts p;
    const float beat = 60.0f / s.bpm;
    const float bar = beat * 4.0f;
    const float length = bar * s.bars + kTail;
    p.bass = p.chords = p.lead = p.drums = qxd_Silence(length);

    int leadDegree = 0;
    for (int barIndex = 0; barIndex < s.bars; barIndex++) {
        const float t0 = bar * barIndex;
        const int chord = s.chords[barIndex % 4];
        // The last bar of every fourth turns the phrase round to the next.
        const bool turn = barIndex % 8 == 7;

        // The bass: root notes on the eighths (rock) or the beats.
        const int steps = s.drums == 2 ? 8 : 4;
        for (int i = 0; i < steps; i++) {
            const int degree = chord + ((turn && i >= steps - 2) ? (i == steps - 1 ? 4 : 2) : 0);
            qxd_Tone t;
            t.f0 = t.f1 = NoteHz(DegreeNote(s, degree) - 12);
            t.wave = QXD_SAW;
            t.amp = 0.5f;
            t.lowpassHz = 500.0f;
            t.env.attack = 0.004f;
            t.env.decay = 6.0f;
            t.env.sustain = 0.4f;
            t.env.release = 0.03f;
            qxd_AddTone(p.bass, t0 + i * bar / steps, bar / steps * 0.9f, t);
        }

        // The chords: the triad held, or struck twice a bar.
        const int strikes = s.drums == 3 ? 4 : 2;
        for (int k = 0; k < strikes; k++) {
            for (int voice = 0; voice < 3; voice++) {
                qxd_Tone t;
                t.f0 = t.f1 = NoteHz(DegreeNote(s, chord + 2 * voice) + 12);
                t.wave = s.pad;
                t.amp = 0.16f;
                t.lowpassHz = 2500.0f;
                t.env.attack = s.drums == 1 ? 0.06f : 0.01f;
                t.env.decay = 2.0f;
                t.env.sustain = 0.5f;
                t.env.release = 0.1f;
                t.vibratoHz = 5.0f;
                t.vibratoDepth = 0.003f * (voice + 1);
                qxd_AddTone(p.chords, t0 + k * bar / strikes, bar / strikes * 0.95f, t);
            }
        }

        // The lead: a walk over the scale, leaning on the chord's notes.
        for (int i = 0; i < 8; i++) {
            if (rng.Unit() > s.leadDensity && !(i == 0 && barIndex % 2 == 0)) continue;
            const int step = rng.Range(-2, 3);
            leadDegree += step;
            if (i == 0) leadDegree = chord + 2 * rng.Range(0, 3);
            if (leadDegree < -2) leadDegree = -2;
            if (leadDegree > 9) leadDegree = 9;
            const int eighths = (rng.Unit() < 0.3f && i < 7) ? 2 : 1;
            qxd_Tone t;
            t.f0 = t.f1 = NoteHz(DegreeNote(s, leadDegree) + 12 * (s.leadOctave - 1) + 12);
            t.wave = s.lead;
            t.amp = 0.22f;
            t.lowpassHz = 3500.0f;
            t.env.attack = 0.008f;
            t.env.decay = 3.0f;
            t.env.sustain = 0.6f;
            t.env.release = 0.04f;
            t.vibratoHz = 5.5f;
            t.vibratoDepth = 0.004f;
            qxd_AddTone(p.lead, t0 + i * bar / 8, bar / 8 * eighths * 0.9f, t);
            i += eighths - 1;
        }

        // The drums.
        for (int i = 0; i < 8; i++) {
            const float t = t0 + i * beat / 2;
            switch (s.drums) {
            case 1:   // light: kick on one and three, a soft hat
                if (i == 0 || i == 4) Kick(p.drums, t);
                if (i % 2 == 1) Hat(p.drums, t, 0.15f, rng);
                break;
            case 2:   // rock: kick, snare on two and four, eighth hats, a fill at the turn
                if (i == 0 || i == 3 || i == 4) Kick(p.drums, t);
                if (i == 2 || i == 6 || (turn && i == 7)) Snare(p.drums, t, rng);
                Hat(p.drums, t, i % 2 ? 0.12f : 0.2f, rng);
                break;
            case 3:   // march: a kick on every beat, snare rolls at the turn
                if (i % 2 == 0) Kick(p.drums, t);
                if (i % 4 == 2 || (turn && i >= 4)) Snare(p.drums, t, rng);
                break;
            default:
                break;
            }
        }
    }
    return p;
}

// Lays the tail over the start and cuts the buffer to the loop.
static void Wrap(qxd_Buffer& b, size_t loop)
{
    for (size_t i = loop; i < b.size(); i++) b[i - loop] += b[i];
    b.resize(loop);
}

// Encodes interleaved stereo samples at the device's rate into MP3 bytes;
// answers false when the encoder fails.
static bool EncodeMp3(const std::vector<int16_t>& stereo, std::string& mp3)
{
    lame_global_flags* gf = lame_init();
    if (gf == nullptr) return false;
    lame_set_num_channels(gf, 2);
    lame_set_in_samplerate(gf, qxd_kRate);
    lame_set_out_samplerate(gf, qxd_kRate);
    lame_set_brate(gf, 64);
    lame_set_mode(gf, JOINT_STEREO);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);   // the tag with the delay and padding
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }
    const int frames = static_cast<int>(stereo.size() / 2);
    std::vector<unsigned char> out(static_cast<size_t>(1.25 * frames + 7200));
    int n = lame_encode_buffer_interleaved(gf, const_cast<short*>(stereo.data()), frames, out.data(),
                                           static_cast<int>(out.size()));
    bool ok = n >= 0;
    if (ok) mp3.assign(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(n));
    if (ok) {
        n = lame_encode_flush(gf, out.data(), static_cast<int>(out.size()));
        ok = n >= 0;
        if (ok) mp3.append(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(n));
    }
    if (ok) {
        // The tag frame goes over the empty first frame the encoder left for it.
        unsigned char tag[4096];
        const size_t size = lame_get_lametag_frame(gf, tag, sizeof tag);
        if (size > 0 && size <= sizeof tag && size <= mp3.size())
            mp3.replace(0, size, reinterpret_cast<const char*>(tag), size);
    }
    lame_close(gf);
    return ok;
}

// ---------------------------------------------------------------------------
// functions

std::vector<int16_t> qxd_MusicSamples(unsigned clip)
{
    const ClipStyle& s = kStyles[clip % QX_MUSIC_CLIPS];
    qxd_Rng rng(1000 + clip);
    Parts p = Play(s, rng);
    const size_t loop = static_cast<size_t>(60.0f / s.bpm * 4.0f * s.bars * qxd_kRate);
    for (qxd_Buffer* b : {&p.bass, &p.chords, &p.lead, &p.drums}) Wrap(*b, loop);
    qxd_Normalise(p.bass, 0.5f);
    qxd_Normalise(p.chords, 0.35f);
    qxd_Normalise(p.lead, 0.4f);
    qxd_Normalise(p.drums, s.drums ? 0.55f : 0.0f);

    // The mix: the chords to the left, the lead to the right.
    qxd_Buffer left(loop), right(loop);
    for (size_t i = 0; i < loop; i++) {
        const float centre = p.bass[i] + p.drums[i];
        left[i] = centre + p.chords[i] * 0.8f + p.lead[i] * 0.5f;
        right[i] = centre + p.chords[i] * 0.5f + p.lead[i] * 0.8f;
    }
    float most = 0.0f;
    for (size_t i = 0; i < loop; i++) most = std::max(most, std::max(std::fabs(left[i]), std::fabs(right[i])));
    const float k = most > 0.0f ? 0.8f / most : 1.0f;
    std::vector<int16_t> stereo(loop * 2);
    for (size_t i = 0; i < loop; i++) {
        stereo[2 * i] = static_cast<int16_t>(std::lrint(left[i] * k * 32767.0f));
        stereo[2 * i + 1] = static_cast<int16_t>(std::lrint(right[i] * k * 32767.0f));
    }
    return stereo;
}

bool qxd_WriteMusic()
{
    for (const MusicTable_t& entry : g_MusicTable) {
        const std::string path = qxd_TreePath(entry.pPath);
        std::string mp3;
        if (!EncodeMp3(qxd_MusicSamples(entry.nClip), mp3)) {
            std::fprintf(stderr, "make-demo-assets: cannot encode \"%s\"\n", path.c_str());
            return false;
        }
        if (!qxt_WriteFile(path, mp3)) {
            std::fprintf(stderr, "make-demo-assets: cannot write \"%s\"\n", path.c_str());
            return false;
        }
    }
    return true;
}
