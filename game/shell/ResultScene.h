// ResultScene.h: the two result screens after a cleared stage.
//
// CResultScene shows, after each cleared stage, first the stage's map with a
// marker at every receiver the player delivered to, one after another, and
// then the stage's time, distance, deliveries and score counting up with a
// rank letter and the product of deliveries and distance.
#ifndef RESULT_SCENE_H
#define RESULT_SCENE_H

#include <cstdint>

class CQXModel;

// ---- types ---------------------------------------------------------------

// Where a receiver's marker stands on the first screen's map.
struct ResultMarker_t {
    float x;           // screen pixels from the left
    float y;           // screen pixels from the bottom
    uint32_t number;   // 1..35, the marker's own number (not read)
};

// Phases of the screens.
enum ResultPhase_e {
    RESULT_PICTURE = 0,   // the picture plays in
    RESULT_COUNT = 1,     // markers appear / numbers count up
    RESULT_HOLD = 2,      // the finished screen holds
    RESULT_FADE = 3       // fading to black
};

// Receivers with a marker row (receiver numbers 0..34), and the receivers
// the first screen lists (the delivery queue's capacity).
enum { RESULT_MARKERS = 35,
       RESULT_DELIVERED_MAX = 34 };

// ---- the screens -----------------------------------------------------------

class CResultScene {
public:
    // Clears the picture pointers, then Load.
    CResultScene();
    // Deletes the three pictures.
    ~CResultScene();

    // The first-result, marker and second-result pictures; both result
    // pictures take their textures from their skins.
    void Load();

    // The first screen from its start, when the stage is cleared: the
    // receivers of the run's delivered orders listed from the delivery
    // queue, and the stage's time taken from the frame clock.
    void ResetResult1();
    // The second screen from its start: the stage's time (as taken when it
    // was cleared) split with its rank letter; distance, deliveries, score
    // and product taken from the play scene.
    void ResetResult2();
    // Both resets; the music not started.
    void Reset();

    // Starts the result music once.
    void StartMusic();
    // Stops the result music when it was started.
    void StopMusic();

    // One frame of the first screen; 1 when it has faded out.
    int UpdateResult1(uint32_t now);
    // One frame of the second screen; 1 when it has faded out.
    int UpdateResult2(uint32_t now);
    // One count-up step of a value into its shown value: 1 when nothing
    // was left to count, else 0.
    int CountUp(uint32_t& value, uint32_t& shown);
    // The numbers of the second screen.
    void DrawResult2Numbers();

    CQXModel* m_pResult1;                          // the stage's map (skin = stage index)
    CQXModel* m_pMarker;                           // a receiver's marker
    uint32_t m_nResult1Phase;                      // ResultPhase_e
    uint32_t m_nDelivered[RESULT_DELIVERED_MAX];   // receivers delivered to, oldest order first
    uint32_t m_nDeliveredCount;                    // entries of m_nDelivered
    uint32_t m_nShownCount;                        // markers drawn so far
    uint32_t m_nHoldSeconds;                       // seconds the finished first screen has held
    CQXModel* m_pResult2;                          // the counts picture (skin = character x 2 + skin)
    uint32_t m_nResult2Phase;                      // ResultPhase_e
    uint32_t m_nMinutes;                           // stage time: minutes,
    uint32_t m_nSeconds;                           // seconds
    uint32_t m_nSixtieths;                         // and sixtieths of a second
    uint32_t m_nDistance;                          // distance value still to count
    uint32_t m_nDistanceShown;
    uint32_t m_nDeliveries;   // deliveries still to count
    uint32_t m_nDeliveriesShown;
    uint32_t m_nScore;   // score still to count
    uint32_t m_nScoreShown;
    uint32_t m_nRank;      // rank letter 'A'..'D'
    uint32_t m_nProduct;   // deliveries x distance value still to count
    uint32_t m_nProductShown;
    uint32_t m_bMusic;       // 1 while the result music was started
    uint32_t m_nStageTime;   // ms from the stage's start to its clear

private:
    CResultScene(const CResultScene&);
    CResultScene& operator=(const CResultScene&);

    // The second screen's picture end frame for the stage; 1 when reached.
    int StepResult2Picture();
};

// ---- globals -------------------------------------------------------------

// Marker positions, one row per receiver number 0..34.
extern const ResultMarker_t g_ResultMarkers[RESULT_MARKERS];

#endif
