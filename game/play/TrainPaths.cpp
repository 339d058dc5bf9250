// TrainPaths.cpp: the built-in paths of the two trains of map 2.
//
// Each path is a straight line of points 2.0 units apart at the height of
// the elevated track, as x, y, z floats, ended by a point whose x is
// exactly 0.0. Train 1 runs from the north-east end of the track to the
// south-west end, train 2 the other way. The points are computed when the
// program is compiled, so the tables are constant data before any code runs.
#include "World.h"

// ---- types ---------------------------------------------------------------

namespace {

// N evenly spaced points from one end of the track to the other, then the end mark.
template <int N>
struct TrainPath_t {
    float p[N * 3 + 3];

    constexpr TrainPath_t(float x0, float y0, float x1, float y1, float z) : p()
    {
        for (int i = 0; i < N; i++) {
            float f = static_cast<float>(i) / static_cast<float>(N - 1);
            p[i * 3 + 0] = x0 + (x1 - x0) * f;
            p[i * 3 + 1] = y0 + (y1 - y0) * f;
            p[i * 3 + 2] = z;
        }
        p[N * 3 + 0] = 0.0f;
        p[N * 3 + 1] = 0.0f;
        p[N * 3 + 2] = 0.0f;
    }
};

constexpr float kTrackHeight = 393.622f;   // height of the elevated track

constexpr TrainPath_t<WORLD_TRAIN1_POINTS> kTrain1(4296.28f, 1545.75f, 3729.10f, 738.45f, kTrackHeight);
constexpr TrainPath_t<WORLD_TRAIN2_POINTS> kTrain2(3751.90f, 726.90f, 4317.68f, 1532.75f, kTrackHeight);

}   // namespace

// ---- globals -------------------------------------------------------------

const float* const g_aTrain1Path = kTrain1.p;
const float* const g_aTrain2Path = kTrain2.p;
