// DemoKit.h: what every family of the demonstration tree's generator shares.
//
// The game names its assets as the cabinet's tree spells them (backslashes,
// mixed letter case: "GL\TITLE\LOGO.QX3", "sound\player\MARISK\01.wav");
// the generator takes those names from the game's own tables and writes
// each file at qxd_TreePath of it. Anything random in the tree comes from a
// qxd_Rng with a fixed seed, so two runs write the same bytes.
#ifndef QX_DEMO_DEMOKIT_H
#define QX_DEMO_DEMOKIT_H

#include <cstdint>
#include <string>

// A game path (directory and file, as the game's tables give them) as the
// tree holds it: lower case, '/' separated ("GL\TITLE\SUB\" and
// "sub_obrend.QX3" give "gl/title/sub/sub_obrend.qx3"). The game looks its
// paths up without regard to letter case, so one spelling serves all.
std::string qxd_TreePath(const char* directory, const char* file = nullptr);

// The generator's one random source: a linear congruential generator
// (multiplier 1103515245, increment 12345) whose answers are bits 8 to 31
// of its state, the low bits being the weak ones of such a generator. The
// seed is the first state as it is, so a seed names its stream.
struct qxd_Rng {
    uint32_t state;
    explicit qxd_Rng(uint32_t seed) : state(seed) {}
    uint32_t Next();                        // 24 random bits, 0 to 0xFFFFFF
    int Below(int n);                       // 0 to n - 1; 0 when n is 0 or less
    int Range(int low, int high);           // low to high - 1; low when high <= low
    float Unit();                           // 0 to 1 (1 excluded)
    float Signed();                         // -1 to 1
    float Between(float low, float high);   // low to high (high excluded)
};

#endif
