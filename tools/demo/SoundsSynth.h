// SoundsSynth.h: the small synthesiser the demonstration sounds and music
// are made with.
//
// Everything is rendered into mono float buffers at the sound device's rate
// (22050 Hz), samples in -1..1: tones with a gliding pitch, filtered noise,
// spoken syllables from a pulse source through vowel formants, and an
// envelope over each. The generator's seeded qxd_Rng stands in for every
// random choice, so a sound comes out the same on every run.
#ifndef QX_DEMO_SOUNDSSYNTH_H
#define QX_DEMO_SOUNDSSYNTH_H

#include "DemoKit.h"   // qxd_Rng

#include <cstdint>
#include <vector>

// Frames per second of every buffer.
const int qxd_kRate = 22050;

// A mono buffer of float samples at qxd_kRate.
typedef std::vector<float> qxd_Buffer;

// Oscillator shapes.
enum qxd_Wave { QXD_SINE,
                QXD_TRIANGLE,
                QXD_SAW,
                QXD_SQUARE,
                QXD_PULSE };

// An amplitude envelope: a linear rise over attack seconds, an exponential
// fall at decay per second (0 none) towards sustain, and a linear fade to
// silence over the last release seconds.
struct qxd_Env {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 0.0f;
    float release = 0.02f;
};

// A tone: pitch from f0 to f1 (exponential glide) with an optional vibrato.
struct qxd_Tone {
    float f0 = 440.0f;
    float f1 = 440.0f;
    qxd_Wave wave = QXD_SINE;
    float amp = 0.5f;
    qxd_Env env;
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;   // fraction of the pitch
    float lowpassHz = 0.0f;      // a one-pole low pass after the oscillator; 0 none
};

// Filtered noise: white noise through a one-pole low pass and high pass.
struct qxd_Noise {
    float amp = 0.5f;
    qxd_Env env;
    float lowpassHz = 0.0f;      // 0 none
    float highpassHz = 0.0f;     // 0 none
    float lowpassEndHz = 0.0f;   // when set, the low pass glides to this
};

// A speaker's voice: its pitch and the scale of its formants.
struct qxd_Speaker {
    float pitch;          // base pitch in Hz
    float formantScale;   // 1 an adult man, about 1.2 a woman, 1.35 a child
    float breath;         // noise mixed into the source, 0 to 1
    float vibrato;        // vibrato depth, fraction of the pitch
    qxd_Wave source;      // QXD_SAW bright, QXD_TRIANGLE soft
};

// The vowels and consonants of a syllable.
enum qxd_Vowel { QXD_A,
                 QXD_E,
                 QXD_I,
                 QXD_O,
                 QXD_U,
                 QXD_VOWELS };
enum qxd_Consonant { QXD_NONE,
                     QXD_PLOSIVE,
                     QXD_HISS,
                     QXD_HUSH,
                     QXD_NASAL,
                     QXD_CONSONANTS };

// One spoken syllable.
struct qxd_Syllable {
    qxd_Consonant consonant = QXD_NONE;
    qxd_Vowel vowel = QXD_A;
    float length = 0.2f;      // the vowel's seconds; the consonant comes before it
    float pitchFrom = 1.0f;   // pitch contour, as factors of the speaker's pitch
    float pitchTo = 1.0f;
    float amp = 0.6f;
};

// A buffer of seconds of silence.
qxd_Buffer qxd_Silence(float seconds);

// Seconds of a buffer.
float qxd_Seconds(const qxd_Buffer& b);

// Envelope level at t of a sound lasting length seconds.
float qxd_EnvAt(const qxd_Env& env, float t, float length);

// Oscillator value at phase (0 to 1).
float qxd_WaveAt(qxd_Wave wave, double phase);

// Adds a tone of length seconds at start seconds (the buffer grows to hold it).
void qxd_AddTone(qxd_Buffer& b, float start, float length, const qxd_Tone& tone);

// Adds filtered noise of length seconds at start seconds.
void qxd_AddNoise(qxd_Buffer& b, float start, float length, const qxd_Noise& noise, qxd_Rng& rng);

// Adds a syllable at start seconds; answers its end in seconds.
float qxd_AddSyllable(qxd_Buffer& b, float start, const qxd_Speaker& speaker, const qxd_Syllable& s,
                      qxd_Rng& rng);

// Makes the buffer loop without a click: its last fade seconds are faded
// into its first, and the buffer is cut by that much.
void qxd_FoldLoop(qxd_Buffer& b, float fade);

// Scales the buffer so its loudest sample is peak.
void qxd_Normalise(qxd_Buffer& b, float peak);

// 16-bit samples of a buffer (clipped).
std::vector<int16_t> qxd_Pcm16(const qxd_Buffer& b);

#endif
