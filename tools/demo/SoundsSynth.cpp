// SoundsSynth.cpp: oscillators, noise, formant syllables and envelopes.
#include "SoundsSynth.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// types

namespace {

// A band pass of constant peak gain (the usual two-pole resonator).
struct BandPass {
    // The coefficients are already divided by a0, and the one for the previous input is zero for
    // this filter, so there is no b1.
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    BandPass(double hz, double q)
    {
        // The centre is held to 0.45 of the rate, 9922.5 Hz. Past half the rate the sine turns
        // negative, a2 rises above 1 and the output would grow without end.
        const double w = 2.0 * M_PI * std::min(hz, qxd_kRate * 0.45) / qxd_kRate;
        // A larger q gives a smaller alpha and a narrower band: q 8 at 730 Hz passes a band about
        // 91 Hz wide.
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2.0 * std::cos(w) / a0;
        a2 = (1.0 - alpha) / a0;
    }

    double Step(double x)
    {
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        // The older values move first; the other order would put the new sample in both places.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// A one-pole low pass.
struct LowPass {
    // With a at 1 the output equals the input, so an unset filter passes sound through.
    double a = 1.0, y = 0.0;
    // Changes the coefficient and keeps y, so qxd_AddNoise can retune a running filter without a
    // jump in its output.
    void Set(double hz) { a = hz <= 0.0 ? 1.0 : 1.0 - std::exp(-2.0 * M_PI * hz / qxd_kRate); }
    double Step(double x) { return y += a * (x - y); }
};

// Formants (Hz) of each vowel of an adult man, and their strengths.
struct VowelFormants {
    float f[3];
    float gain[3];
};
// Indexed directly by qxd_Vowel, so the rows must keep the order of that enum.
const VowelFormants kVowels[QXD_VOWELS] = {
    {{730, 1090, 2440}, {1.0f, 0.5f, 0.25f}},   // a
    {{530, 1840, 2480}, {1.0f, 0.45f, 0.3f}},   // e
    {{300, 2250, 3000}, {1.0f, 0.35f, 0.3f}},   // i
    {{570, 840, 2410}, {1.0f, 0.6f, 0.2f}},     // o
    {{320, 870, 2240}, {1.0f, 0.4f, 0.15f}},    // u
};

}   // namespace

// ---------------------------------------------------------------------------
// helpers

// The sample index of a time, never negative.
static size_t SampleAt(float seconds)
{
    // Rounds to the nearest sample: 0.035 s is 771.75, so 772. The test comes first because a
    // negative float has no defined conversion to size_t.
    return seconds <= 0.0f ? 0 : static_cast<size_t>(seconds * qxd_kRate + 0.5f);
}

// Grows the buffer to hold end samples.
static void Reserve(qxd_Buffer& b, size_t end)
{
    // The buffer is never cut here, so a sound can be mixed into the middle of a longer one.
    if (b.size() < end) b.resize(end, 0.0f);
}

// ---------------------------------------------------------------------------
// functions

qxd_Buffer qxd_Silence(float seconds)
{
    return qxd_Buffer(SampleAt(seconds), 0.0f);
}

float qxd_Seconds(const qxd_Buffer& b)
{
    return static_cast<float>(b.size()) / qxd_kRate;
}

float qxd_EnvAt(const qxd_Env& env, float t, float length)
{
    if (t < 0.0f || t > length) return 0.0f;
    float level = 1.0f;
    if (env.attack > 0.0f && t < env.attack) level = t / env.attack;
    if (env.decay > 0.0f) {
        // The decay counts from the end of the attack, so its factor stays 1 during the rise. With
        // decay 60 and sustain 0, the level 0.02 s after the attack is exp(-1.2), about 0.30.
        const float after = std::max(0.0f, t - env.attack);
        level *= env.sustain + (1.0f - env.sustain) * std::exp(-env.decay * after);
    }
    const float left = length - t;
    // Multiplied in, not assigned, so a sound shorter than attack plus release still starts and
    // ends quietly.
    if (env.release > 0.0f && left < env.release) level *= left / env.release;
    return level;
}

float qxd_WaveAt(qxd_Wave wave, double phase)
{
    // Wraps any phase into 0 to 1, negative ones too: -0.25 becomes 0.75. Callers may let their
    // phase run on.
    phase -= std::floor(phase);
    switch (wave) {
    case QXD_SINE: return static_cast<float>(std::sin(2.0 * M_PI * phase));
    case QXD_TRIANGLE: return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case QXD_SAW: return static_cast<float>(2.0 * phase - 1.0);
    case QXD_SQUARE: return phase < 0.5 ? 0.7f : -0.7f;
    case QXD_PULSE: return phase < 0.2 ? 0.7f : -0.3f;
    }
    return 0.0f;
}

void qxd_AddTone(qxd_Buffer& b, float start, float length, const qxd_Tone& tone)
{
    const size_t first = SampleAt(start);
    const size_t count = SampleAt(length);
    Reserve(b, first + count);
    // Two poles of low pass: the oscillator's upper harmonics fall away fast.
    LowPass lp, lp2;
    lp.Set(tone.lowpassHz);
    lp2.Set(tone.lowpassHz);
    double phase = 0.0;
    // The glide and the decay as steps per sample, so no power is taken per sample.
    double hz = tone.f0;
    // The count - 1 steps between samples carry f0 to f1 exactly at the last one: 220 to 440 Hz
    // over 1001 samples multiplies by 2^(1/1000) each time. The floor of 1 Hz keeps a zero f0 from
    // dividing.
    const double glide = count > 1 ? std::pow(tone.f1 / std::max(1.0f, tone.f0), 1.0 / (count - 1)) : 1.0;
    const double fall = std::exp(-tone.env.decay / qxd_kRate);
    double decayed = 1.0;
    const size_t attack = SampleAt(tone.env.attack);
    const size_t release = SampleAt(tone.env.release);
    const double vibStep = 2.0 * M_PI * tone.vibratoHz / qxd_kRate;
    for (size_t i = 0; i < count; i++) {
        double f = hz;
        // The vibrato bends f, a copy, so it leaves the glide held in hz undisturbed.
        if (tone.vibratoHz > 0.0f) f *= 1.0 + tone.vibratoDepth * std::sin(vibStep * i);
        // Summing the phase keeps the wave continuous while the pitch moves; frequency times time
        // would jump.
        phase += f / qxd_kRate;
        if (phase >= 1.0) phase -= std::floor(phase);
        double v = qxd_WaveAt(tone.wave, phase);
        if (tone.lowpassHz > 0.0f) v = lp2.Step(lp.Step(v));
        double level = tone.env.decay > 0.0f ? tone.env.sustain + (1.0 - tone.env.sustain) * decayed : 1.0;
        // While the attack lasts, decayed stays at 1, which matches the timing in qxd_EnvAt.
        if (i < attack) level *= static_cast<double>(i) / attack;
        else if (tone.env.decay > 0.0f) decayed *= fall;
        // The last sample has count - i of 1 and gets 1/release. A zero release never enters, as
        // count - i is at least 1.
        if (count - i <= release) level *= static_cast<double>(count - i) / release;
        b[first + i] += static_cast<float>(v * tone.amp * level);
        hz *= glide;
    }
}

void qxd_AddNoise(qxd_Buffer& b, float start, float length, const qxd_Noise& noise, qxd_Rng& rng)
{
    const size_t first = SampleAt(start);
    const size_t count = SampleAt(length);
    Reserve(b, first + count);
    LowPass lp, hp;
    lp.Set(noise.lowpassHz);
    hp.Set(noise.highpassHz);
    for (size_t i = 0; i < count; i++) {
        const float t = static_cast<float>(i) / qxd_kRate;
        // The gliding cutoff is recomputed every 32 samples, about 1.5 ms, to spare a power per
        // sample. It moves by equal ratios: 8000 to 500 Hz passes 2000 halfway.
        if (noise.lowpassEndHz > 0.0f && noise.lowpassHz > 0.0f && (i & 31) == 0) {
            const double along = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
            lp.Set(noise.lowpassHz * std::pow(noise.lowpassEndHz / noise.lowpassHz, along));
        }
        double v = rng.Signed();
        // Makes up for the loudness the low pass removes: a gain of 7 at 500 Hz, about 2.1 at
        // 5000. It follows the starting cutoff, so a glide does not change it.
        if (noise.lowpassHz > 0.0f) v = lp.Step(v) * (1.0 + 6000.0 / (noise.lowpassHz + 500.0));
        // hp is a low pass too; taking its output away leaves the highs.
        if (noise.highpassHz > 0.0f) v -= hp.Step(v);
        b[first + i] += static_cast<float>(v * noise.amp * qxd_EnvAt(noise.env, t, length));
    }
}

float qxd_AddSyllable(qxd_Buffer& b, float start, const qxd_Speaker& speaker, const qxd_Syllable& s,
                      qxd_Rng& rng)
{
    // t becomes the vowel's start. Each consonant advances it by 5 to 10 ms less than its own
    // length, so the two overlap and no gap is heard.
    float t = start;
    // The consonant before the vowel.
    qxd_Noise n;
    n.env.attack = 0.004f;
    n.env.release = 0.015f;
    switch (s.consonant) {
    case QXD_PLOSIVE:
        n.amp = s.amp * 0.5f;
        n.highpassHz = 600.0f;
        n.lowpassHz = 5000.0f;
        n.env.decay = 60.0f;
        qxd_AddNoise(b, t, 0.035f, n, rng);
        t += 0.03f;
        break;
    case QXD_HISS:
        n.amp = s.amp * 0.2f;
        n.highpassHz = 4500.0f;
        qxd_AddNoise(b, t, 0.09f, n, rng);
        t += 0.08f;
        break;
    case QXD_HUSH:
        n.amp = s.amp * 0.25f;
        n.highpassHz = 1800.0f;
        n.lowpassHz = 5000.0f;
        qxd_AddNoise(b, t, 0.09f, n, rng);
        t += 0.08f;
        break;
    case QXD_NASAL: {
        qxd_Tone m;
        // The hum holds the pitch at which the vowel will begin.
        m.f0 = m.f1 = speaker.pitch * s.pitchFrom;
        m.wave = QXD_TRIANGLE;
        m.amp = s.amp * 0.35f;
        m.lowpassHz = 400.0f;
        m.env.attack = 0.01f;
        m.env.release = 0.02f;
        qxd_AddTone(b, t, 0.07f, m);
        t += 0.06f;
        break;
    }
    default:
        break;
    }

    // The vowel: a pulse source through the vowel's three formants.
    const VowelFormants& v = kVowels[s.vowel];
    // New filters for each syllable, so no ringing carries over from the one before. A scale of
    // 1.2 moves 730 Hz to 876.
    BandPass f1(v.f[0] * speaker.formantScale, 8.0), f2(v.f[1] * speaker.formantScale, 10.0),
        f3(v.f[2] * speaker.formantScale, 12.0);
    const size_t first = SampleAt(t);
    const size_t count = SampleAt(s.length);
    Reserve(b, first + count);
    qxd_Env env;
    env.attack = 0.02f;
    // A short vowel fades over at most 40% of its length: 0.1 s gets 0.04 s.
    env.release = std::min(0.06f, s.length * 0.4f);
    const double ratio = s.pitchTo / std::max(0.01f, s.pitchFrom);
    double phase = 0.0;
    for (size_t i = 0; i < count; i++) {
        const float tt = static_cast<float>(i) / qxd_kRate;
        const double along = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        // An even glide in ratio: pitch 120 with factors 1 to 0.8 starts at 120 Hz, passes about
        // 107 and ends at 96.
        double hz = speaker.pitch * s.pitchFrom * std::pow(ratio, along);
        hz *= 1.0 + speaker.vibrato * std::sin(2.0 * M_PI * 5.5 * tt);
        phase += hz / qxd_kRate;
        // The breath is mixed in before the formants, so it takes on the vowel's colour as well.
        const double src = qxd_WaveAt(speaker.source, phase) + speaker.breath * rng.Signed();
        const double out = f1.Step(src) * v.gain[0] + f2.Step(src) * v.gain[1] + f3.Step(src) * v.gain[2];
        b[first + i] += static_cast<float>(out * 2.2 * s.amp * qxd_EnvAt(env, tt, s.length));
    }
    // The end includes the consonant's time, so a caller can start the next syllable there.
    return t + s.length;
}

void qxd_FoldLoop(qxd_Buffer& b, float fade)
{
    size_t n = SampleAt(fade);
    // A fade of half the buffer or more is ignored; below that, head and tail cannot overlap and
    // keep stays above n.
    if (n == 0 || n * 2 >= b.size()) return;
    const size_t keep = b.size() - n;
    // The tail runs on into the head: at the loop point the head's first
    // sample follows the kept part's last one as the tail did.
    for (size_t i = 0; i < n; i++) {
        // At i = 0 the weight is 0, so the first sample is wholly b[keep], the one that used to
        // follow b[keep - 1].
        const float w = static_cast<float>(i) / n;
        b[i] = b[i] * w + b[keep + i] * (1.0f - w);
    }
    b.resize(keep);
}

void qxd_Normalise(qxd_Buffer& b, float peak)
{
    float most = 0.0f;
    for (float v : b) most = std::max(most, std::fabs(v));
    // A silent buffer stays as it is, which avoids dividing by zero.
    if (most <= 0.0f) return;
    const float k = peak / most;
    for (float& v : b) v *= k;
}

std::vector<int16_t> qxd_Pcm16(const qxd_Buffer& b)
{
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); i++) {
        const float v = std::max(-1.0f, std::min(1.0f, b[i]));
        // Full scale maps to 32767 and -32767, so -32768 does not occur.
        out[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
    }
    return out;
}
