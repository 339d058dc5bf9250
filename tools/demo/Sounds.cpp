// Sounds.cpp: the sound table's WAV files of the demonstration tree.
//
// The generator walks the sound library's own table, so every slot that
// names a file gets one. What a slot sounds like follows what the game plays
// it for: the narration is a deeper announcer's voice in longer phrases; the
// four characters and the six passer-by voice sets each speak with a pitch
// and timbre of their own, in short syllables shaped by the line (cheers
// glide up, hit lines are short and fall, calls rise); effects are made by
// kind (chimes, blips, whooshes, skids, thuds, horns, engine hums, crashes,
// water, birds, trains). The slots the game plays looping (engines, the bonus
// count, the fountain, the trains) loop without a click. Every sound is
// seeded by its slot number, so neighbours differ and every run writes the
// same bytes.
#include "DemoAssets.h"
#include "Sounds.h"
#include "SoundsSynth.h"

#include "FileWrite.h"    // qxt_WriteFile
#include "PlaySounds.h"   // the blocks and ranges the play objects play
#include "SoundSlots.h"   // the slots the game names
#include "SoundTable.h"   // g_SoundTable
#include "WavWriter.h"    // qxt_Wav16

#include <cmath>
#include <cstdio>
#include <string>

// ---------------------------------------------------------------------------
// types

namespace {

// Who speaks a voice slot, and which line of its block it is.
struct VoiceSlot {
    qxd_Speaker speaker;
    int line;    // the slot's place in its block (the narration's slot itself)
    int block;   // 0 the narration, 1 to 4 the characters, 5 to 10 the passer-by sets
};

// The first block of the passer-by sets.
const int kFirstPeopleBlock = 1 + (SND_PEOPLE_VOICE_FIRST - SND_RIDER_VOICE_FIRST) / SND_VOICE_BLOCK;

}   // namespace

// ---------------------------------------------------------------------------
// constants

// The speakers: the announcer, the four characters (Obrend, Marisk, Pimla,
// Tovik) and the passer-by sets in the table's order (teenage boy, teenage
// girl, young man, young woman, man, woman).
static const qxd_Speaker kSpeakers[] = {
    {105.0f, 0.95f, 0.04f, 0.010f, QXD_SAW},        // announcer
    {128.0f, 1.00f, 0.05f, 0.012f, QXD_SAW},        // Obrend
    {235.0f, 1.20f, 0.08f, 0.020f, QXD_SAW},        // Marisk
    {96.0f, 0.92f, 0.10f, 0.008f, QXD_TRIANGLE},    // Pimla
    {205.0f, 1.32f, 0.06f, 0.025f, QXD_PULSE},      // Tovik
    {175.0f, 1.22f, 0.06f, 0.015f, QXD_PULSE},      // teenage boy
    {285.0f, 1.34f, 0.10f, 0.030f, QXD_SAW},        // teenage girl
    {118.0f, 1.02f, 0.05f, 0.010f, QXD_PULSE},      // young man
    {215.0f, 1.18f, 0.09f, 0.020f, QXD_TRIANGLE},   // young woman
    {88.0f, 0.90f, 0.12f, 0.006f, QXD_SAW},         // man
    {180.0f, 1.12f, 0.12f, 0.012f, QXD_TRIANGLE},   // woman
};

// ---------------------------------------------------------------------------
// helpers

// A random syllable of a line.
static qxd_Syllable RandomSyllable(qxd_Rng& rng, float length)
{
    qxd_Syllable s;
    s.consonant = static_cast<qxd_Consonant>(rng.Range(0, QXD_CONSONANTS));
    s.vowel = static_cast<qxd_Vowel>(rng.Range(0, QXD_VOWELS));
    s.length = length * (0.75f + 0.5f * rng.Unit());
    return s;
}

// Speaks count syllables from start, the pitch moving from pitchFrom to
// pitchTo over the line with a little wander; answers the end.
static float SpeakLine(qxd_Buffer& b, float start, const qxd_Speaker& who, qxd_Rng& rng, int count,
                       float syllable, float pitchFrom, float pitchTo, float amp)
{
    float t = start;
    for (int i = 0; i < count; i++) {
        qxd_Syllable s = RandomSyllable(rng, syllable);
        const float a = count > 1 ? static_cast<float>(i) / (count - 1) : 0.0f;
        const float p = pitchFrom + (pitchTo - pitchFrom) * a;
        const float wander = 1.0f + 0.08f * rng.Signed();
        s.pitchFrom = p * wander;
        s.pitchTo = p * wander * (1.0f + 0.06f * rng.Signed());
        s.amp = amp * (0.8f + 0.2f * rng.Unit());
        t = qxd_AddSyllable(b, t, who, s, rng) + 0.02f + 0.03f * rng.Unit();
    }
    return t;
}

// Who speaks slot, from the block it lies in; false for an effect.
static bool VoiceOf(unsigned slot, VoiceSlot& v)
{
    if (slot >= SND_VOICE_END) return false;
    if (slot < SND_RIDER_VOICE_FIRST) {
        v.block = 0;
        v.line = static_cast<int>(slot);
    } else {
        v.block = 1 + static_cast<int>((slot - SND_RIDER_VOICE_FIRST) / SND_VOICE_BLOCK);
        v.line = static_cast<int>((slot - SND_RIDER_VOICE_FIRST) % SND_VOICE_BLOCK);
    }
    v.speaker = kSpeakers[v.block];
    return true;
}

// A narration line: the announcer in a phrase of its own. The title call,
// the character and skin calls, the hurry-up, the time-over and the
// game-over lines and the wrong-way warnings each get the shape of their use.
static qxd_Buffer Narration(int line, const qxd_Speaker& who, qxd_Rng& rng)
{
    qxd_Buffer b = qxd_Silence(0.05f);
    switch (line) {
    case SND_TITLE_CALL:   // the title call: two long, strong syllables, falling
        SpeakLine(b, 0.05f, who, rng, 2, 0.45f, 1.35f, 0.9f, 0.9f);
        break;
    case SND_SKIN_CALL_FIRST:
    case SND_SKIN_CALL_FIRST + 1:   // a skin's call
        SpeakLine(b, 0.05f, who, rng, 3, 0.18f, 1.1f, 1.3f, 0.8f);
        break;
    case SND_CHARACTER_CALL_FIRST:
    case SND_CHARACTER_CALL_FIRST + 1:
    case SND_CHARACTER_CALL_FIRST + 2:
    case SND_CHARACTER_CALL_FIRST + 3:
    case SND_CHARACTER_CALL_FIRST + 4: {   // a character's call: a name, then a cheer
        const float t = SpeakLine(b, 0.05f, who, rng, 2 + line % 2, 0.2f, 1.2f, 1.0f, 0.85f);
        SpeakLine(b, t + 0.1f, who, rng, 1, 0.5f, 1.0f, 1.5f, 0.9f);
        break;
    }
    case SND_HURRY_UP:   // hurry up: quick and rising
        SpeakLine(b, 0.05f, who, rng, 4, 0.12f, 1.2f, 1.6f, 0.9f);
        break;
    case SND_TIME_OVER:
    case SND_GAME_OVER:   // time over, game over: slow and falling
        SpeakLine(b, 0.05f, who, rng, 3, 0.35f, 1.1f, 0.7f, 0.85f);
        break;
    case SND_WRONG_WAY_FIRST:
    case SND_WRONG_WAY_FIRST + 1:
    case SND_WRONG_WAY_FIRST + 2:   // the wrong way
        SpeakLine(b, 0.05f, who, rng, 3 + line % 2, 0.16f, 1.4f, 1.1f, 0.9f);
        break;
    default:   // a longer announcement of five to nine syllables
        SpeakLine(b, 0.05f, who, rng, 5 + line % 5, 0.14f + 0.01f * (line % 4), 1.15f, 0.9f, 0.8f);
        break;
    }
    return b;
}

// A line of a character or a passer-by, shaped by its place in the block.
static qxd_Buffer VoiceLine(const VoiceSlot& v, qxd_Rng& rng)
{
    qxd_Buffer b = qxd_Silence(0.03f);
    const qxd_Speaker& who = v.speaker;
    const int n = v.line;
    const bool passerBy = v.block >= kFirstPeopleBlock;
    if (!passerBy) {
        if (n < RIDER_LINE_DELIVERY) SpeakLine(b, 0.03f, who, rng, 2, 0.16f, 1.1f, 1.25f, 0.8f);   // short calls
        else if (n < RIDER_LINE_COAST) {                                                           // delivery lines: four kinds, each with its own tune
            const int kind = (n - RIDER_LINE_DELIVERY) / RIDER_LINE_DELIVERY_LINES;
            const float from[] = {1.1f, 1.3f, 1.0f, 0.95f};
            const float to[] = {1.2f, 1.5f, 1.2f, 0.75f};
            SpeakLine(b, 0.03f, who, rng, 3 + n % 3, 0.15f, from[kind], to[kind], 0.8f);
        } else if (n == RIDER_LINE_COAST) SpeakLine(b, 0.03f, who, rng, 1, 0.7f, 1.0f, 1.8f, 0.9f);   // coasting cheer
        else if (n == RIDER_LINE_RIDE) SpeakLine(b, 0.03f, who, rng, 2, 0.3f, 1.3f, 1.6f, 0.9f);      // riding cheer
        else if (n == RIDER_LINE_TRICK) SpeakLine(b, 0.03f, who, rng, 3, 0.14f, 1.5f, 1.9f, 0.9f);    // trick line
        else if (n == RIDER_LINE_JUMP) SpeakLine(b, 0.03f, who, rng, 1, 0.14f, 1.3f, 1.5f, 0.9f);     // jump: "hup"
        else if (n < RIDER_LINE_HIT_FIRST) SpeakLine(b, 0.03f, who, rng, 2, 0.2f, 1.0f, 1.1f, 0.8f);
        else SpeakLine(b, 0.03f, who, rng, 1, 0.16f + 0.02f * (n - RIDER_LINE_HIT_FIRST), 1.5f, 0.9f, 0.95f);   // hit lines
        return b;
    }
    if (n < PEOPLE_LINE_TALK2) SpeakLine(b, 0.03f, who, rng, 3 + n % 3, 0.15f, 1.0f, 1.1f, 0.8f);   // a sender's talk
    else if (n < PEOPLE_LINE_TALK_END) SpeakLine(b, 0.03f, who, rng, 3 + n % 4, 0.15f, 1.05f, 0.95f, 0.8f);
    else if (n < PEOPLE_LINE_CALL_END) SpeakLine(b, 0.03f, who, rng, 2, 0.28f, 1.2f, 1.5f, 0.95f);   // calls: "hey!"
    else SpeakLine(b, 0.03f, who, rng, 1, 0.2f, 1.8f, 1.4f, 0.95f);                                  // startled
    return b;
}

// A tone with the common fields.
static qxd_Tone MakeTone(float f0, float f1, qxd_Wave wave, float amp, float attack, float decay, float release)
{
    qxd_Tone t;
    t.f0 = f0;
    t.f1 = f1;
    t.wave = wave;
    t.amp = amp;
    t.env.attack = attack;
    t.env.decay = decay;
    t.env.release = release;
    return t;
}

// Noise with the common fields.
static qxd_Noise MakeNoise(float amp, float lowpass, float highpass, float attack, float decay, float release)
{
    qxd_Noise n;
    n.amp = amp;
    n.lowpassHz = lowpass;
    n.highpassHz = highpass;
    n.env.attack = attack;
    n.env.decay = decay;
    n.env.release = release;
    return n;
}

// A bell: a struck tone with two inharmonic partials.
static void Bell(qxd_Buffer& b, float start, float hz, float length, float amp)
{
    qxd_AddTone(b, start, length, MakeTone(hz, hz, QXD_SINE, amp, 0.002f, 5.0f, 0.05f));
    qxd_AddTone(b, start, length * 0.7f, MakeTone(hz * 2.76f, hz * 2.76f, QXD_SINE, amp * 0.4f, 0.002f, 9.0f, 0.05f));
    qxd_AddTone(b, start, length * 0.5f, MakeTone(hz * 5.4f, hz * 5.4f, QXD_SINE, amp * 0.2f, 0.001f, 14.0f, 0.03f));
}

// A short blip of a menu.
static void Blip(qxd_Buffer& b, float start, float f0, float f1, float length, qxd_Wave wave)
{
    qxd_AddTone(b, start, length, MakeTone(f0, f1, wave, 0.5f, 0.002f, 8.0f, 0.015f));
}

// A whoosh: noise whose low pass sweeps.
static void Whoosh(qxd_Buffer& b, float start, float length, float fromHz, float toHz, qxd_Rng& rng, float amp)
{
    qxd_Noise n = MakeNoise(amp, fromHz, 150.0f, length * 0.4f, 0.0f, length * 0.5f);
    n.lowpassEndHz = toHz;
    qxd_AddNoise(b, start, length, n, rng);
}

// A thud: a falling low sine under a short dull noise.
static void Thud(qxd_Buffer& b, float start, float hz, float length, float amp, qxd_Rng& rng)
{
    qxd_AddTone(b, start, length, MakeTone(hz, hz * 0.5f, QXD_SINE, amp, 0.002f, 10.0f, 0.03f));
    qxd_AddNoise(b, start, length * 0.6f, MakeNoise(amp * 0.6f, 900.0f, 60.0f, 0.001f, 25.0f, 0.02f), rng);
}

// A struck object: metal rings, wood knocks, glass tinkles, plastic clacks.
static void Strike(qxd_Buffer& b, int material, float hz, qxd_Rng& rng)
{
    switch (material % 4) {
    case 0:   // metal
        qxd_AddNoise(b, 0.0f, 0.05f, MakeNoise(0.6f, 6000.0f, 800.0f, 0.001f, 40.0f, 0.02f), rng);
        Bell(b, 0.0f, hz, 0.7f, 0.5f);
        qxd_AddTone(b, 0.0f, 0.6f, MakeTone(hz * 1.49f, hz * 1.47f, QXD_SINE, 0.25f, 0.001f, 7.0f, 0.05f));
        break;
    case 1:   // wood
        qxd_AddTone(b, 0.0f, 0.18f, MakeTone(hz * 0.5f, hz * 0.45f, QXD_TRIANGLE, 0.6f, 0.001f, 30.0f, 0.02f));
        qxd_AddNoise(b, 0.0f, 0.08f, MakeNoise(0.5f, 2500.0f, 300.0f, 0.001f, 45.0f, 0.02f), rng);
        break;
    case 2:   // glass
        for (int i = 0; i < 5; i++)
            Bell(b, 0.03f * i + 0.02f * rng.Unit(), hz * 3.0f * (1.0f + 0.3f * rng.Unit()), 0.35f, 0.25f);
        qxd_AddNoise(b, 0.0f, 0.25f, MakeNoise(0.3f, 0.0f, 3500.0f, 0.001f, 12.0f, 0.05f), rng);
        break;
    default:   // plastic
        qxd_AddTone(b, 0.0f, 0.12f, MakeTone(hz, hz * 0.8f, QXD_SQUARE, 0.4f, 0.001f, 35.0f, 0.02f));
        qxd_AddNoise(b, 0.0f, 0.1f, MakeNoise(0.5f, 4000.0f, 500.0f, 0.001f, 35.0f, 0.02f), rng);
        break;
    }
}

// A horn: two detuned square tones through a low pass, honked count times.
static void Horn(qxd_Buffer& b, float hz, float honk, int count, float gap)
{
    for (int i = 0; i < count; i++) {
        const float t = i * (honk + gap);
        qxd_Tone a = MakeTone(hz, hz, QXD_SQUARE, 0.35f, 0.01f, 0.0f, 0.03f);
        a.lowpassHz = hz * 4.0f;
        qxd_AddTone(b, t, honk, a);
        a.f0 = a.f1 = hz * 1.26f;   // a major third above
        qxd_AddTone(b, t, honk, a);
    }
}

// An engine: a buzzing tone with its firing rhythm, one second long, made
// of whole cycles of everything in it so the loop meets itself.
static void Engine(qxd_Buffer& b, float hz, float rumble, qxd_Rng& rng)
{
    const float length = 1.1f;   // one second, and the tenth folded over its start
    const float f = std::round(hz);
    qxd_Tone t = MakeTone(f, f, QXD_SAW, 0.45f, 0.0f, 0.0f, 0.0f);
    t.lowpassHz = f * 5.0f;
    qxd_AddTone(b, 0.0f, length, t);
    qxd_AddTone(b, 0.0f, length, MakeTone(f * 0.5f, f * 0.5f, QXD_SINE, 0.4f, 0.0f, 0.0f, 0.0f));
    qxd_Noise n = MakeNoise(rumble, 300.0f, 40.0f, 0.0f, 0.0f, 0.0f);
    qxd_AddNoise(b, 0.0f, length, n, rng);
    // The firing rhythm: the level pulses a whole number of times a second.
    const float pulses = std::round(f / 4.0f);
    for (size_t i = 0; i < b.size(); i++) {
        const float s = static_cast<float>(i) / qxd_kRate;
        b[i] *= 0.75f + 0.25f * std::sin(2.0f * static_cast<float>(M_PI) * pulses * s);
    }
    qxd_FoldLoop(b, 0.1f);
}

// A skid: bright noise over a squeal (a road) or dull rustling (grass).
static void Skid(qxd_Buffer& b, bool grass, float length, float squeal, qxd_Rng& rng)
{
    if (grass) {
        qxd_AddNoise(b, 0.0f, length, MakeNoise(0.6f, 2200.0f, 400.0f, 0.02f, 2.0f, 0.1f), rng);
        for (int i = 0; i < 6; i++)
            qxd_AddNoise(b, length * i / 6.0f, 0.05f, MakeNoise(0.4f, 3000.0f, 800.0f, 0.005f, 30.0f, 0.02f), rng);
        return;
    }
    qxd_AddNoise(b, 0.0f, length, MakeNoise(0.5f, 7000.0f, 1500.0f, 0.01f, 1.5f, 0.1f), rng);
    qxd_Tone t = MakeTone(squeal, squeal * 0.9f, QXD_TRIANGLE, 0.3f, 0.02f, 1.5f, 0.1f);
    t.vibratoHz = 13.0f;
    t.vibratoDepth = 0.02f;
    qxd_AddTone(b, 0.0f, length, t);
}

// True when slot lies in [first, end).
static bool In(unsigned slot, unsigned first, unsigned end)
{
    return slot >= first && slot < end;
}

// A slot of one of the play objects' ranges, by what the game plays it for;
// false for a slot outside them.
static bool RangeEffect(unsigned slot, qxd_Rng& rng, qxd_Buffer& b, bool& loop)
{
    if (In(slot, SND_STROKE_FIRST, SND_STROKE_END)) {   // pedal strokes: other ground, then grass
        const bool grass = (slot - SND_STROKE_FIRST) % 2 == 1;
        const float pitch = 1.0f + 0.15f * ((slot - SND_STROKE_FIRST) / 2);
        Whoosh(b, 0.0f, 0.18f, grass ? 800.0f * pitch : 2500.0f * pitch, grass ? 300.0f : 900.0f, rng, 0.5f);
        qxd_AddTone(b, 0.0f, 0.08f, MakeTone(160.0f * pitch, 90.0f, QXD_SINE, 0.4f, 0.002f, 30.0f, 0.02f));
    } else if (In(slot, SND_BRAKE_FIRST, SND_BRAKE_END)) {   // brakes: slow, then moving
        const bool grass = In(slot, SND_BRAKE_GRASS, SND_BRAKE_PIMLA);
        const bool fast = (slot - SND_BRAKE_FIRST) % 2 == 1;
        Skid(b, grass, fast ? 0.9f : 0.45f, 1800.0f + 150.0f * (slot - SND_BRAKE_FIRST), rng);
    } else if (In(slot, SND_LAND_FIRST, SND_LAND_END)) {   // landings; a trick's with a ding
        const bool grass = slot >= SND_LAND_GRASS_FIRST;
        Thud(b, 0.0f, grass ? 70.0f : 110.0f, 0.3f, 0.8f, rng);
        if (slot == SND_LAND_TRICK || slot == SND_LAND_TRICK_GRASS) Bell(b, 0.05f, 1568.0f, 0.4f, 0.3f);
        if (grass) qxd_AddNoise(b, 0.0f, 0.25f, MakeNoise(0.3f, 1500.0f, 300.0f, 0.005f, 12.0f, 0.05f), rng);
    } else if (In(slot, SND_BLOCKED_LORRY, SND_BLOCKED_CAR)) {   // a blocked lorry honks on
        Horn(b, 98.0f + 8.0f * (slot - SND_BLOCKED_LORRY), 0.35f, 2, 0.12f);
    } else if (In(slot, SND_BLOCKED_CAR, SND_BLOCKED_SCOOTER)) {   // a blocked car honks on
        Horn(b, 220.0f + 25.0f * (slot - SND_BLOCKED_CAR), 0.18f, 3, 0.08f);
    } else if (In(slot, SND_BLOCKED_SCOOTER, SND_BLOCKED_END)) {   // a blocked scooter beeps on
        Horn(b, 440.0f + 60.0f * (slot - SND_BLOCKED_SCOOTER), 0.1f, 4, 0.06f);
    } else if (In(slot, SND_ENGINE_LORRY, SND_ENGINE_CAR)) {   // lorry engines
        Engine(b, 42.0f + 5.0f * (slot - SND_ENGINE_LORRY), 0.35f, rng);
        loop = true;
    } else if (In(slot, SND_ENGINE_CAR, SND_ENGINE_SCOOTER)) {   // car engines
        Engine(b, 72.0f + 7.0f * (slot - SND_ENGINE_CAR), 0.2f, rng);
        loop = true;
    } else if (In(slot, SND_ENGINE_SCOOTER, SND_ENGINE_END)) {   // scooter engines
        Engine(b, 128.0f + 12.0f * (slot - SND_ENGINE_SCOOTER), 0.1f, rng);
        loop = true;
    } else if (In(slot, SND_STRIKE_FIRST, SND_STRIKE_END)) {   // props struck: materials in turn, each its own pitch
        Strike(b, static_cast<int>(slot - SND_STRIKE_FIRST), 400.0f + 37.0f * (slot - SND_STRIKE_FIRST), rng);
    } else if (In(slot, SND_HORN_CAR, SND_HORN_LORRY)) {   // a car's horn, longer the faster the rider
        Horn(b, 233.0f, 0.15f + 0.15f * (slot - SND_HORN_CAR), 1 + (slot == SND_HORN_CAR + 2), 0.08f);
    } else if (In(slot, SND_HORN_LORRY, SND_HORN_SCOOTER)) {   // a lorry's horn
        Horn(b, 110.0f, 0.25f + 0.2f * (slot - SND_HORN_LORRY), 1, 0.1f);
    } else if (In(slot, SND_HORN_SCOOTER, SND_HORN_END)) {   // a scooter's horn
        Horn(b, 523.0f, 0.08f + 0.04f * (slot - SND_HORN_SCOOTER), 2 + static_cast<int>(slot - SND_HORN_SCOOTER), 0.05f);
    } else if (In(slot, SND_ITEM_FIRST, SND_ITEM_END)) {   // items picked up: sparkles of their own
        const float base[] = {1318.5f, 880.0f, 660.0f};
        for (int i = 0; i < 5; i++) Bell(b, 0.06f * i, base[slot - SND_ITEM_FIRST] * std::pow(2.0f, i * 5 / 12.0f), 0.3f, 0.3f);
    } else {
        return false;
    }
    return true;
}

// An effect slot, by what the game plays it for; the slots the game never
// plays get a chirp or a burst of their own.
static qxd_Buffer Effect(unsigned slot, qxd_Rng& rng, bool& loop)
{
    qxd_Buffer b;
    loop = false;
    if (RangeEffect(slot, rng, b, loop)) return b;
    switch (slot) {
    case SND_COIN:   // the coin chime
        Bell(b, 0.0f, 1976.0f, 0.5f, 0.5f);
        Bell(b, 0.09f, 2637.0f, 0.6f, 0.5f);
        break;
    case SND_DELIVERED:   // a delivery done: a rising arpeggio
        for (int i = 0; i < 4; i++) {
            const float hz = 523.25f * std::pow(2.0f, (i == 3 ? 12 : i * 4 - (i == 2)) / 12.0f);
            qxd_AddTone(b, 0.1f * i, 0.5f, MakeTone(hz, hz, QXD_SQUARE, 0.3f, 0.005f, 4.0f, 0.05f));
        }
        break;
    case SND_SELECT_MOVE:   // the selection moves
        Blip(b, 0.0f, 900.0f, 1200.0f, 0.07f, QXD_SQUARE);
        break;
    case SND_CONFIRM:   // a choice confirmed, a continue paid
        Blip(b, 0.0f, 660.0f, 660.0f, 0.08f, QXD_SQUARE);
        Blip(b, 0.08f, 990.0f, 990.0f, 0.18f, QXD_SQUARE);
        break;
    case SND_CONTINUE_TICK:   // one second off the continue countdown
        qxd_AddTone(b, 0.0f, 0.05f, MakeTone(1500.0f, 1400.0f, QXD_SINE, 0.6f, 0.001f, 40.0f, 0.01f));
        qxd_AddNoise(b, 0.0f, 0.02f, MakeNoise(0.3f, 0.0f, 3000.0f, 0.001f, 80.0f, 0.005f), rng);
        break;
    case SND_RANK_LETTER:   // a letter of the name changes
        Blip(b, 0.0f, 1320.0f, 1100.0f, 0.06f, QXD_TRIANGLE);
        break;
    case SND_RANK_CONFIRM:   // a letter confirmed: a chord
        for (float hz : {784.0f, 988.0f, 1175.0f}) Bell(b, 0.0f, hz, 0.45f, 0.3f);
        break;
    case SND_LOGO:   // the logo: a sweep into a shimmering chord
        Whoosh(b, 0.0f, 0.9f, 200.0f, 6000.0f, rng, 0.4f);
        for (float hz : {220.0f, 277.2f, 329.6f, 440.0f}) {
            qxd_Tone t = MakeTone(hz, hz, QXD_TRIANGLE, 0.2f, 0.3f, 0.8f, 0.4f);
            t.vibratoHz = 6.0f;
            t.vibratoDepth = 0.006f;
            qxd_AddTone(b, 0.6f, 1.6f, t);
        }
        break;
    case SND_INTRO_CUE1:
    case SND_INTRO_CUE2:
    case SND_INTRO_CUE3:
    case SND_INTRO_CUE4: {   // the stage intros' cues: swooshes with a stab
        const float up = slot % 2 ? 1.0f : -1.0f;
        Whoosh(b, 0.0f, 0.5f, up > 0 ? 300.0f : 5000.0f, up > 0 ? 5000.0f : 300.0f, rng, 0.5f);
        const float hz = 196.0f * std::pow(2.0f, (slot - SND_INTRO_CUE1) * 3 / 12.0f);
        qxd_AddTone(b, 0.45f, 0.5f, MakeTone(hz, hz, QXD_SAW, 0.3f, 0.005f, 5.0f, 0.05f));
        qxd_AddTone(b, 0.45f, 0.5f, MakeTone(hz * 1.5f, hz * 1.5f, QXD_SAW, 0.2f, 0.005f, 5.0f, 0.05f));
        break;
    }
    case SND_RESULT_MARKER:   // a result marker: a stamp
        Thud(b, 0.0f, 180.0f, 0.15f, 0.6f, rng);
        Blip(b, 0.0f, 2000.0f, 1800.0f, 0.04f, QXD_SQUARE);
        break;
    case SND_CRASH:   // a crash: a big burst, a clang and rattling bits
        qxd_AddNoise(b, 0.0f, 0.9f, MakeNoise(0.9f, 5000.0f, 80.0f, 0.001f, 5.0f, 0.1f), rng);
        Thud(b, 0.0f, 90.0f, 0.4f, 0.9f, rng);
        Bell(b, 0.02f, 523.0f, 0.8f, 0.3f);
        for (int i = 0; i < 6; i++) Strike(b, 0, 900.0f + 300.0f * rng.Unit(), rng);
        break;
    case SND_GLANCE:   // a glancing hit: a scrape
        Skid(b, false, 0.35f, 2600.0f, rng);
        break;
    case SND_BUMP:   // a bump
        Thud(b, 0.0f, 140.0f, 0.25f, 0.8f, rng);
        break;
    case SND_TREE_BRUSH:   // a tree brushed: leaves
        qxd_AddNoise(b, 0.0f, 0.5f, MakeNoise(0.5f, 4000.0f, 1200.0f, 0.03f, 4.0f, 0.1f), rng);
        break;
    case SND_TREE_HIT:   // a tree hit: a knock and falling leaves
        Strike(b, 1, 300.0f, rng);
        qxd_AddNoise(b, 0.05f, 0.7f, MakeNoise(0.4f, 4000.0f, 1200.0f, 0.05f, 3.0f, 0.15f), rng);
        break;
    case SND_BONUS_COUNT: {   // the bonus counting in: a looping run of ticks
        const float notes[] = {1046.5f, 1318.5f, 1568.0f, 1318.5f};
        b = qxd_Silence(0.4f);
        for (int i = 0; i < 8; i++)
            qxd_AddTone(b, 0.05f * i, 0.045f, MakeTone(notes[i % 4], notes[i % 4], QXD_SQUARE, 0.35f, 0.002f, 30.0f, 0.01f));
        b.resize(static_cast<size_t>(0.4f * qxd_kRate));
        loop = true;
        break;
    }
    case SND_FOUNTAIN: {   // the fountain: looping water
        qxd_Noise n = MakeNoise(0.5f, 2500.0f, 300.0f, 0.0f, 0.0f, 0.0f);
        qxd_AddNoise(b, 0.0f, 2.2f, n, rng);
        for (int i = 0; i < 40; i++) {
            const float hz = 500.0f + 900.0f * rng.Unit();
            qxd_AddTone(b, 2.0f * rng.Unit(), 0.06f, MakeTone(hz, hz * 1.6f, QXD_SINE, 0.2f, 0.005f, 30.0f, 0.01f));
        }
        qxd_FoldLoop(b, 0.2f);
        loop = true;
        break;
    }
    case SND_BIRD:   // the bird: three chirps
        for (int i = 0; i < 3; i++)
            qxd_AddTone(b, 0.12f * i, 0.08f, MakeTone(3200.0f, 4800.0f - 300.0f * i, QXD_SINE, 0.5f, 0.005f, 10.0f, 0.02f));
        break;
    case SND_TRAINS: {   // the trains: a looping rumble with the clack of the rails
        b = qxd_Silence(2.1f);
        qxd_AddTone(b, 0.0f, 2.1f, MakeTone(55.0f, 55.0f, QXD_SAW, 0.3f, 0.0f, 0.0f, 0.0f));
        qxd_AddNoise(b, 0.0f, 2.1f, MakeNoise(0.4f, 400.0f, 40.0f, 0.0f, 0.0f, 0.0f), rng);
        for (float t : {0.1f, 0.35f, 1.1f, 1.35f}) {
            Thud(b, t, 120.0f, 0.12f, 0.6f, rng);
            qxd_AddNoise(b, t, 0.04f, MakeNoise(0.5f, 6000.0f, 1500.0f, 0.001f, 60.0f, 0.01f), rng);
        }
        qxd_FoldLoop(b, 0.1f);
        loop = true;
        break;
    }
    default: {   // slots the game does not play: a chirp or a burst
        const float hz = 300.0f + 40.0f * (slot % 29);
        if (slot % 2) qxd_AddTone(b, 0.0f, 0.25f, MakeTone(hz, hz * 2.0f, QXD_TRIANGLE, 0.5f, 0.005f, 6.0f, 0.03f));
        else qxd_AddNoise(b, 0.0f, 0.3f, MakeNoise(0.5f, hz * 4.0f, hz / 2.0f, 0.005f, 8.0f, 0.03f), rng);
        break;
    }
    }
    return b;
}

// ---------------------------------------------------------------------------
// functions

// The samples of one slot, at the device's rate, mono.
std::vector<int16_t> qxd_SoundSamples(unsigned slot)
{
    qxd_Rng rng(slot + 1);
    qxd_Buffer b;
    bool loop = false;
    VoiceSlot v;
    if (VoiceOf(slot, v)) b = v.block == 0 ? Narration(v.line, v.speaker, rng) : VoiceLine(v, rng);
    else b = Effect(slot, rng, loop);
    if (!loop) b.resize(b.size() + qxd_kRate / 50, 0.0f);   // a little silence after a one-shot
    qxd_Normalise(b, loop ? 0.5f : 0.7f);
    return qxd_Pcm16(b);
}

bool qxd_WriteSounds()
{
    for (const SoundSlot_t& slot : g_SoundTable) {
        if (slot.pszPath == nullptr) continue;
        const std::string path = qxd_TreePath(slot.pszPath);
        if (!qxt_WriteFile(path, qxt_Wav16(qxd_SoundSamples(slot.nSlot), 1, qxd_kRate))) {
            std::fprintf(stderr, "make-demo-assets: cannot write \"%s\"\n", path.c_str());
            return false;
        }
    }
    return true;
}
