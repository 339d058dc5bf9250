// What a player needs to find the way in the demonstration cities, checked on
// the tree the build wrote and played through the play scene: the streets
// ride on a way type the wheel does not shake on; every sender stands at the
// kerb of a street the traffic drives, so a rider who stops on the road
// beside it is handed the parcel; every receiver lies a short ride along the
// streets from its sender and inside the mini-map's window from the pick-up;
// and the direction arrow, seen from the chase camera at 640 x 480 (also
// pulled in right against a wall), leaves the rider and the road ahead clear
// while staying in view, and points up the screen to a receiver ahead, down
// the screen to one behind and to the side one lies on.
#include "GLContext.h"
#include "DemoCityRide.h"

#include "CityLayout.h"
#include "FileWrite.h"
#include "CityPlaces.h"
#include "RoadLayout.h"

#include "DeliveryQueue.h"
#include "GameConfig.h"
#include "People.h"
#include "PlayGlobals.h"
#include "PlayScene.h"
#include "QXGL.h"
#include "QXModel.h"
#include "RoadNetwork.h"
#include "SarrikScript.h"
#include "World.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const float kPi = 3.14159265f;

// Where a point meets the nearest street of a map: the street, its
// direction, the foot on its middle line and the signed distance from that
// line (positive to the right of the direction).
struct StreetFoot {
    int street = -1;
    float dx = 0.0f, dy = 0.0f;
    float fx = 0.0f, fy = 0.0f;
    float across = 0.0f;
    float distance = 1e30f;
};

StreetFoot NearestStreet(int map, float x, float y)
{
    const qxd_City& c = qxd_CityOf(map);
    StreetFoot best;
    for (size_t k = 0; k < c.streets.size(); k++) {
        const qxd_Crossing& a = c.crossings[c.streets[k].a];
        float dx, dy;
        const float len = qxd_StreetLength(c, c.streets[k], &dx, &dy);
        const float t = std::max(0.0f, std::min(len, (x - a.x) * dx + (y - a.y) * dy));
        const float fx = a.x + dx * t, fy = a.y + dy * t;
        const float side = (x - fx) * dy - (y - fy) * dx;   // right of the direction
        const float distance = std::hypot(x - fx, y - fy);
        if (distance < best.distance) {
            best.distance = distance;
            best.street = static_cast<int>(k);
            best.dx = dx;
            best.dy = dy;
            best.fx = fx;
            best.fy = fy;
            best.across = side;
        }
    }
    return best;
}

// True when some road of the map's traffic runs along street k.
bool TrafficDrives(int map, int k)
{
    const qxd_City& c = qxd_CityOf(map);
    const qxd_Crossing &a = c.crossings[c.streets[k].a], &b = c.crossings[c.streets[k].b];
    const int first = map == 1 ? TRAFFIC_STAGE1_FIRST_ROAD : 0;
    const int last = map == 1 ? TRAFFIC_ROAD_COUNT : TRAFFIC_STAGE1_FIRST_ROAD;
    for (int road = first; road < last; road++)
        for (const qxd_RoadPoint& p : qxd_RoadPolyline(road)) {
            const StreetFoot f = NearestStreet(map, static_cast<float>(p.x), static_cast<float>(p.y));
            const float mx = 0.5f * (a.x + b.x), my = 0.5f * (a.y + b.y);
            if (f.street == k && f.distance < QXD_STREET_HALF &&
                std::hypot(f.fx - mx, f.fy - my) < 0.5f * std::hypot(b.x - a.x, b.y - a.y))
                return true;
        }
    return false;
}

// The senders of the map the play scene started, with their receivers.
struct Delivery {
    CQXVector sender, receiver;
    float value;
    float heading;   // the sender's
};

std::vector<Delivery> Deliveries()
{
    std::vector<Delivery> out;
    for (uint32_t r = 0; r < PEOPLE_SENDER_ROWS; r++)
        for (uint32_t i = 0; g_aSenderRows[r].list != nullptr && i < g_aSenderRows[r].list->count; i++) {
            const Pedestrian_t& s = g_aSenderRows[r].list->records[i];
            if (s.linkType < 9001 || s.linkType > 9036) continue;
            const ObjectList_t<Pedestrian_t>* receivers = g_aReceiverRows[s.linkType - 9001].list;
            if (receivers == nullptr || s.linkIndex >= receivers->count) continue;
            out.push_back({s.home, receivers->records[s.linkIndex].home, s.value, s.homeRotation.z});
        }
    return out;
}

void StartStage(int stage)
{
    if (stage == 1) g_pPlayScene->StartStage1();
    else g_pPlayScene->StartStage2();
    g_pPlayScene->m_bIntroWalk = 0;
}

// Frames with the pedals and brake at rest and the wheel centred, until
// done() answers true; answers done().
template <class Done>
bool StandStill(uint32_t& now, int frames, Done done)
{
    SarrikInput_t still;
    still.handle = static_cast<int16_t>(g_pConfig->GetCalibration()->steerCentre);
    for (int f = 0; f < frames && !done(); f++) {
        qxp_SarrikRunScript({still});
        g_pIO->update();
        g_pPlayScene->UpdatePlay(now);
        now += 16;
    }
    return done();
}

}   // namespace

// ---- the wheel on the streets ----------------------------------------------------------

// The way types of a visibility file as the map loads them.
static std::vector<int32_t> WayTypes(const std::string& path)
{
    std::string bytes;
    std::vector<int32_t> out;
    if (!qxt_ReadFile(path, bytes) || bytes.size() < 4) return out;
    int32_t n = 0;
    std::memcpy(&n, bytes.data(), 4);
    for (int32_t k = 0; k < n && 4 + 4 * static_cast<size_t>(k) + 4 <= bytes.size(); k++) {
        int32_t v = 0;
        std::memcpy(&v, bytes.data() + 4 + 4 * k, 4);
        out.push_back(v);
    }
    return out;
}

// The wheel shakes on way types 0, 1 (grass) and 3; the streets are none of
// them, on every map, and a rider on a street of either stage finds the
// smooth way type under it.
TEST_F(CityRide, TheStreetsRideOnAWayTypeTheWheelDoesNotShakeOn)
{
    for (const char* bin : {"gl/map/map00.bin", "gl/map/map10.bin", "gl/map/map20.bin"}) {
        const std::vector<int32_t> types = WayTypes(bin);
        EXPECT_GT(types.size(), 50u) << bin;
        for (size_t k = 0; k < types.size(); k++)
            ASSERT_TRUE(types[k] != 0 && types[k] != 1 && types[k] != 3) << bin << ": record " << k << " has way type "
                                                                         << types[k];
    }
    uint32_t now = 100000;
    for (int stage : {1, 2}) {
        StartStage(stage);
        const int centre = g_pConfig->GetCalibration()->steerCentre;
        for (int f = 0; f < 120; f++) {
            qxp_SarrikRunScript({Ride(f, centre)});
            g_pIO->update();
            g_pPlayScene->UpdatePlay(now);
            now += 16;
            const int way = g_pWorld->GetWayType();
            ASSERT_TRUE(way != 0 && way != 1 && way != 3)
                << "stage " << stage << " frame " << f << ": way type " << way;
        }
        EXPECT_GT(g_pPlayScene->m_fLastDistance, 0.0f) << "the rider did not move";
    }
}

// ---- the start points ------------------------------------------------------------------

// A rider set down at any start point of either stage faces along its
// street, and pedalling on with the wheel left alone keeps to the roadway
// until the first obstacle: a player who has not touched the wheel yet is
// not taken onto the sidewalk.
TEST_F(CityRide, EveryStartFacesAlongItsStreetAndRidesStraightDownIt)
{
    uint32_t now = 100000;
    for (int stage : {1, 2}) {
        StartStage(stage);
        const int map = stage;
        const std::vector<qxd_StartPoint> starts = qxd_CityStarts(map, 8);
        ASSERT_EQ(starts.size(), 8u);
        const int centre = g_pConfig->GetCalibration()->steerCentre;
        for (int n = 0; n < 8; n++) {
            g_pWorld->SetupStartAt(n);
            g_pPlayScene->m_bIntroWalk = 0;
            // The eye offset points back from the rider.
            const float ahead = std::atan2(-g_vPlayerDir.y, -g_vPlayerDir.x);
            const float street = std::atan2(starts[n].dy, starts[n].dx);
            float off = (ahead - street) * 180.0f / kPi;
            while (off > 180.0f) off -= 360.0f;
            while (off < -180.0f) off += 360.0f;
            EXPECT_LT(std::fabs(off), 0.5f) << "stage " << stage << " start " << n << " faces " << off
                                            << " degrees off its street";
            const CQXVector from = g_vPlayerPos;
            float widest = 0.0f, along = 0.0f;
            for (int f = 0; f < 150; f++) {
                qxp_SarrikRunScript({Ride(f, centre)});
                g_pIO->update();
                g_pPlayScene->UpdatePlay(now);
                now += 16;
                const float dx = g_vPlayerPos.x - from.x, dy = g_vPlayerPos.y - from.y;
                along = dx * starts[n].dx + dy * starts[n].dy;
                widest = std::max(widest, std::fabs(dy * starts[n].dx - dx * starts[n].dy));
            }
            // Some starts lie a car's length behind a junction, where a car
            // waiting at the signal stops the rider.
            EXPECT_GT(along, 40.0f) << "stage " << stage << " start " << n << ": the rider did not ride on (at "
                                    << g_vPlayerPos.x << ", " << g_vPlayerPos.y << " speed " << g_fSpeed << ", "
                                    << widest << " off the line)";
            // The start stands in the right-hand lane, half a roadway from the kerb.
            EXPECT_LT(widest, 0.5f * QXD_STREET_HALF)
                << "stage " << stage << " start " << n << ": " << widest << " off the start's line after " << along;
        }
    }
}

// ---- senders at the kerb -----------------------------------------------------------------

// Every sender of both stages stands on the sidewalk of a street the traffic
// drives, a start's street or a step from the receiver before it in its
// chain, facing the street, within reach of the kerb: a rider stopped on the
// road at the kerb beside it is handed the parcel.
TEST_F(CityRide, EverySenderHandsOverToARiderStoppedAtTheKerbBesideIt)
{
    uint32_t now = 100000;
    for (int stage : {1, 2}) {
        StartStage(stage);
        const std::vector<Delivery> deliveries = Deliveries();
        ASSERT_GE(deliveries.size(), 8u) << "stage " << stage;
        float farthest = 0.0f;
        for (size_t n = 0; n < deliveries.size(); n++) {
            const CQXVector home = deliveries[n].sender;
            const StreetFoot f = NearestStreet(stage, home.x, home.y);
            const float kerb = f.distance - QXD_STREET_HALF;
            farthest = std::fmax(farthest, kerb);
            EXPECT_GE(kerb, 0.0f) << "stage " << stage << " sender " << n << " stands in the road";
            EXPECT_LE(kerb, 6.0f) << "stage " << stage << " sender " << n << " stands " << kerb << " off the kerb";
            // Facing the street: its heading h looks along (sin h, -cos h).
            const float h = deliveries[n].heading * kPi / 180.0f;
            const float to = std::hypot(f.fx - home.x, f.fy - home.y);
            EXPECT_GT((std::sin(h) * (f.fx - home.x) - std::cos(h) * (f.fy - home.y)) / to, 0.95f)
                << "stage " << stage << " sender " << n << " turns its back to the street";
            bool start = false;   // the street a run starts on
            for (const qxd_StartPoint& st : qxd_CityStarts(stage, 8))
                start = start || NearestStreet(stage, st.x, st.y).street == f.street;
            bool beside = false;   // a step from a receiver, where a delivery leaves the rider
            for (const Delivery& d : deliveries)
                beside = beside || std::hypot(d.receiver.x - home.x, d.receiver.y - home.y) < 40.0f;
            EXPECT_TRUE(start || beside || TrafficDrives(stage, f.street))
                << "stage " << stage << " sender " << n << " on a quiet street";

            // On the road, just inside the kerb, level with it.
            StartStage(stage);
            const float side = f.across > 0 ? 1.0f : -1.0f;
            const float in = QXD_STREET_HALF - 2.0f;
            PutRiderInCity(CQXVector(f.fx + side * f.dy * in, f.fy - side * f.dx * in, QXD_GROUND_Z));
            ASSERT_TRUE(qxd_OnRoadway(stage, g_vPlayerPos.x, g_vPlayerPos.y));
            EXPECT_TRUE(StandStill(now, 30, [] { return g_pDeliveryQueue->GetCurrentOrder() != nullptr; }))
                << "stage " << stage << " sender " << n << " at " << home.x << ", " << home.y
                << " gave no parcel to a rider at the kerb " << CPlayScene::DistanceToPlayer(home) << " away at "
                << g_vPlayerPos.x << ", " << g_vPlayerPos.y << ", " << g_vPlayerPos.z;
        }
        std::printf("stage %d: %zu senders, the farthest %.1f off the kerb\n", stage, deliveries.size(), farthest);
    }
}

// ---- receivers a short ride away ----------------------------------------------------

// Every receiver lies a short ride along the streets from its sender, well
// inside the mini-map's window seen from the pick-up (120 x 200 pixels of 13
// units around the rider), so the star shows from the start; the way along
// the streets is little longer than the arrow's straight line and takes a
// keyboard rider well under half of the parcel's clock.
TEST_F(CityRide, EveryReceiverIsAShortRideAwayAndOnTheMiniMapFromThePickUp)
{
    for (int stage : {1, 2}) {
        StartStage(stage);
        const int32_t base = std::max(0, g_pPlayScene->m_nDeliveryTimeBase - 10);
        const std::vector<Delivery> deliveries = Deliveries();
        ASSERT_GE(deliveries.size(), 8u);
        float longest = 0.0f, straightest = 0.0f;
        std::vector<float> ways;
        for (size_t n = 0; n < deliveries.size(); n++) {
            const Delivery& d = deliveries[n];
            const float dx = d.receiver.x - d.sender.x, dy = d.receiver.y - d.sender.y;
            const float straight = std::hypot(dx, dy);
            const float way = qxd_StreetDistance(stage, d.sender.x, d.sender.y, d.receiver.x, d.receiver.y);
            longest = std::fmax(longest, way);
            ways.push_back(way);
            straightest = std::fmax(straightest, straight);
            EXPECT_LT(std::fabs(dx), 60.0f * 13.0f - 150.0f) << "stage " << stage << " receiver " << n;
            EXPECT_LT(std::fabs(dy), 100.0f * 13.0f - 150.0f) << "stage " << stage << " receiver " << n;
            EXPECT_LT(way, 1300.0f) << "stage " << stage << " receiver " << n;
            EXPECT_LT(way, 1.5f * straight + 100.0f) << "stage " << stage << " receiver " << n;
            EXPECT_LT(way / QXD_KEYBOARD_SPEED, 0.5f * (d.value / 100.0f + base)) << "stage " << stage << " receiver "
                                                                                  << n;
        }
        std::sort(ways.begin(), ways.end());
        std::printf("stage %d: receivers at most %.0f along the streets (half of them within %.0f), %.0f straight\n",
                    stage, longest, ways[ways.size() / 2], straightest);
    }
}

// ---- the arrow from the chase camera --------------------------------------------------

namespace {

struct ScreenPoint {
    float x, y;
    bool front;
};

// A world point on the 640 x 480 screen of the current matrices.
ScreenPoint Project(float x, float y, float z)
{
    GLdouble mv[16], pr[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    double e[4], c[4];
    const double v[4] = {x, y, z, 1.0};
    for (int r = 0; r < 4; r++) e[r] = mv[r] * v[0] + mv[4 + r] * v[1] + mv[8 + r] * v[2] + mv[12 + r] * v[3];
    for (int r = 0; r < 4; r++) c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
    if (c[3] <= 0.0) return {0.0f, 0.0f, false};
    return {static_cast<float>((c[0] / c[3] + 1.0) * 320.0), static_cast<float>((c[1] / c[3] + 1.0) * 240.0), true};
}

bool InPolygon(const std::vector<qxt_FeedbackVertex>& p, float x, float y)
{
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    return in;
}

float Area(const std::vector<qxt_FeedbackVertex>& p)
{
    float a = 0.0f;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += (p[j].x - p[i].x) * (p[j].y + p[i].y);
    return std::fabs(a) * 0.5f;
}

// The arrow model as the display loads it.
void LoadArrow(CQXModel& arrow)
{
    arrow.LoadFile((char*)"gl\\etc\\arrow\\arrow_ani.qx3");
    arrow.InitTexInclude(0);
    arrow.SetIsMtlAttr(1);
    arrow.Init();
}

// The matrices of the chase camera of the default settings with the rider
// at the origin heading 0 (riding towards -y), the arm behind it, pulled in
// by the fraction pull of the arm as a wall pulls it (the eye moves to the
// rider, the target ahead).
void SetChaseCamera(float pull)
{
    const CameraSetup_t& cam = g_DefaultCameraSetup;
    const float arm = static_cast<float>(cam.targetLength);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    qxu_Perspective(cam.fov, 1.3334, 1.0, 2000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float ox = 0.0f, oy = arm;   // the eye offset
    const float tz = static_cast<float>(cam.targetHeight);
    qxu_LookAt(ox - pull * ox, oy - pull * oy, tz + cam.eyeHeight, -pull * ox, -pull * oy, tz, 0, 0, 1);
}

// The inverse of a 4 x 4 column-major matrix (Gauss-Jordan with pivoting);
// false when it is singular.
bool Invert(const double m[16], double out[16])
{
    double a[4][8];
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) {
            a[r][c] = m[c * 4 + r];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    for (int c = 0; c < 4; c++) {
        int best = c;
        for (int r = c + 1; r < 4; r++)
            if (std::fabs(a[r][c]) > std::fabs(a[best][c])) best = r;
        if (std::fabs(a[best][c]) < 1e-12) return false;
        for (int k = 0; k < 8; k++) std::swap(a[c][k], a[best][k]);
        const double d = a[c][c];
        for (int k = 0; k < 8; k++) a[c][k] /= d;
        for (int r = 0; r < 4; r++) {
            if (r == c) continue;
            const double f = a[r][c];
            for (int k = 0; k < 8; k++) a[r][k] -= f * a[c][k];
        }
    }
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) out[c * 4 + r] = a[r][c + 4];
    return true;
}

// The faces GL draws of the arrow lifted over the rider and turned about z,
// in one animation frame, caught in feedback; the modelview it was drawn
// with is left in mv when given. ok says whether the catch was whole.
std::vector<qxt_FeedbackItem> ArrowFeedback(CQXModel& arrow, float lift, float turn, uint32_t frame, bool* ok,
                                            GLdouble* mv = nullptr)
{
    glPushMatrix();
    glTranslatef(0, 0, lift);
    glRotatef(turn, 0, 0, 1);
    if (mv != nullptr) glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    arrow.m_uiCurFrame = frame;
    arrow.SetTexture(0);
    qxt_BeginFeedback(1 << 20);
    arrow.Draw();
    std::vector<qxt_FeedbackItem> items = qxt_EndFeedback(ok);
    glPopMatrix();
    return items;
}

// Where the arrow that GL drew (its faces turned away from the eye left
// out) has its tip and its tail on the 640 x 480 screen: the drawn points
// farthest forward and farthest back along the arrow's own +y.
struct DrawnArrow {
    bool drawn = false;
    float tipX = 0.0f, tipY = 0.0f, tailX = 0.0f, tailY = 0.0f;
    float area = 0.0f;   // square pixels of the faces drawn (an upper bound where they overlap)
};

DrawnArrow DrawArrowAt(CQXModel& arrow, float lift, float turn, uint32_t frame)
{
    DrawnArrow out;
    GLdouble mv[16], pr[16], clip[16], back[16];
    bool ok = false;
    const std::vector<qxt_FeedbackItem> items = ArrowFeedback(arrow, lift, turn, frame, &ok, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) {
            clip[c * 4 + r] = 0.0;
            for (int k = 0; k < 4; k++) clip[c * 4 + r] += pr[k * 4 + r] * mv[c * 4 + k];
        }
    if (!ok || !Invert(clip, back)) return out;
    float most = -1e30f, least = 1e30f;
    for (const qxt_FeedbackItem& it : items) {
        if ((GLint)it.token != GL_POLYGON_TOKEN) continue;
        if (it.vertices.size() >= 3) out.area += Area(it.vertices);
        for (const qxt_FeedbackVertex& v : it.vertices) {
            const double n[4] = {v.x / 320.0 - 1.0, v.y / 240.0 - 1.0, 2.0 * v.z - 1.0, 1.0};
            double o[4];
            for (int r = 0; r < 4; r++) o[r] = back[r] * n[0] + back[4 + r] * n[1] + back[8 + r] * n[2] + back[12 + r];
            const float along = static_cast<float>(o[1] / o[3]);
            if (along > most) {
                most = along;
                out.tipX = v.x;
                out.tipY = v.y;
            }
            if (along < least) {
                least = along;
                out.tailX = v.x;
                out.tailY = v.y;
            }
            out.drawn = true;
        }
    }
    return out;
}

}   // namespace

// The arrow as the display draws it (lifted over the rider, turned to the
// destination) from the chase camera of the default settings, at rest and
// pulled in by a wall (the eye moves to the rider, the target ahead), for
// every heading: no part of it covers the rider or the roadway ahead of the
// rider; at rest it is in view at every heading, big enough to read.
TEST_F(CityRide, TheArrowLeavesTheRiderAndTheRoadAheadClearFromTheChaseCamera)
{
    CQXModel arrow;
    LoadArrow(arrow);
    ASSERT_GE(arrow.GetLength(), 21);

    const float lift = 9.3f;   // the display's lift over the rider
    glViewport(0, 0, 640, 480);
    // The rider at the origin heading 0 (riding towards -y), the arm behind it.
    std::vector<float> pointsRider, pointsRoad;
    for (float x = -1.2f; x <= 1.21f; x += 0.6f)
        for (float y = -2.0f; y <= 2.01f; y += 1.0f)
            for (float z = 0.0f; z <= 4.61f; z += 0.46f) pointsRider.insert(pointsRider.end(), {x, y, z});
    for (float d = 6.0f; d <= 200.0f; d *= 1.08f)
        for (float a = -QXD_STREET_HALF * 0.5f; a <= QXD_STREET_HALF * 0.5f + 0.01f; a += 2.0f)
            pointsRoad.insert(pointsRoad.end(), {a, -d, 0.0f});
    for (float pull : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        float widest = 0.0f, bottom = 1e9f, top = -1e9f;
        int mostRider = 0, mostRoad = 0;
        for (int h = 0; h < 360; h += 15) {
            SetChaseCamera(pull);
            std::vector<ScreenPoint> rider, road;
            for (size_t k = 0; k < pointsRider.size(); k += 3)
                rider.push_back(Project(pointsRider[k], pointsRider[k + 1], pointsRider[k + 2]));
            for (size_t k = 0; k < pointsRoad.size(); k += 3)
                road.push_back(Project(pointsRoad[k], pointsRoad[k + 1], pointsRoad[k + 2]));
            for (uint32_t frame : {0u, 10u, 21u}) {
                bool ok = false;
                const std::vector<qxt_FeedbackItem> items =
                    ArrowFeedback(arrow, lift, static_cast<float>(h), frame, &ok);
                ASSERT_TRUE(ok);
                float area = 0.0f;
                int coverRider = 0, coverRoad = 0;
                for (const qxt_FeedbackItem& it : items) {
                    if ((GLint)it.token != GL_POLYGON_TOKEN || it.vertices.size() < 3) continue;
                    area += Area(it.vertices);
                    for (const qxt_FeedbackVertex& v : it.vertices) {
                        bottom = std::fmin(bottom, v.y);
                        top = std::fmax(top, v.y);
                    }
                    for (const ScreenPoint& p : rider) coverRider += p.front && InPolygon(it.vertices, p.x, p.y);
                    for (const ScreenPoint& p : road) coverRoad += p.front && InPolygon(it.vertices, p.x, p.y);
                }
                widest = std::fmax(widest, area);
                mostRider = std::max(mostRider, coverRider);
                mostRoad = std::max(mostRoad, coverRoad);
                EXPECT_EQ(coverRider, 0) << "pull " << pull << ", heading " << h << ", frame " << frame;
                EXPECT_EQ(coverRoad, 0) << "pull " << pull << ", heading " << h << ", frame " << frame;
                if (pull == 0.0f) {
                    EXPECT_GT(area, 600.0f) << "heading " << h << ", frame " << frame << ": hardly in view";
                }
            }
        }
        // Faces of a solid overlap, so this is an upper bound of the footprint.
        std::printf("pull %.2f: the arrow's faces cover at most %.1f%% of the screen, from y %.0f to %.0f; "
                    "points of the rider covered %d of %zu, of the road ahead %d of %zu\n",
                    pull, 100.0f * widest / (640.0f * 480.0f), bottom, top, mostRider, pointsRider.size() / 3,
                    mostRoad, pointsRoad.size() / 3);
    }
}

// Which way a player reads the arrow: its tip up the screen from its tail
// (away, ahead), down the screen (towards the viewer, behind), and to the
// left or right of its tail. The display turns the model's +y by the
// destination heading h to (-sin h, cos h); the rider at heading 0 rides
// along -y, so a destination at rel degrees to the rider's left of straight
// ahead turns the model by 180 + rel.
TEST_F(CityRide, TheArrowReadsAheadBehindLeftAndRightFromTheChaseCamera)
{
    CQXModel arrow;
    LoadArrow(arrow);
    ASSERT_GE(arrow.GetLength(), 21);
    const float lift = 9.3f;    // the display's lift over the rider
    const float least = 3.0f;   // pixels: a slant a player can make out
    const float readable = 3000.0f;   // square pixels: an arrow's shape, not a line
    glViewport(0, 0, 640, 480);
    enum Way { AHEAD = 1,
               BEHIND = 2,
               LEFT = 4,
               RIGHT = 8 };
    struct Case {
        float rel;
        int ways;
    };
    const Case cases[] = {
        {0.0f, AHEAD},
        {30.0f, AHEAD | LEFT},
        {-30.0f, AHEAD | RIGHT},
        {60.0f, AHEAD | LEFT},
        {-60.0f, AHEAD | RIGHT},
        {90.0f, LEFT},
        {-90.0f, RIGHT},
        {105.0f, LEFT},
        {-105.0f, RIGHT},
        {120.0f, BEHIND | LEFT},
        {-120.0f, BEHIND | RIGHT},
        {135.0f, BEHIND | LEFT},
        {-135.0f, BEHIND | RIGHT},
        {150.0f, BEHIND | LEFT},
        {-150.0f, BEHIND | RIGHT},
        {180.0f, BEHIND},
    };
    for (float pull : {0.0f, 0.5f, 1.0f}) {
        float slant = 1e9f;
        int shown = 0;
        for (const Case& c : cases)
            for (uint32_t frame : {0u, 10u}) {
                SetChaseCamera(pull);
                const DrawnArrow a = DrawArrowAt(arrow, lift, 180.0f + c.rel, frame);
                // At rest the arrow is in view at every heading; pulled in,
                // it may leave the view (not drawn, or cut down by the
                // screen's edge to a sliver along it), but what is in view
                // reads right.
                auto border = [](float x, float y) { return x < 0.5f || x > 639.5f || y < 0.5f || y > 479.5f; };
                const bool sliver = border(a.tipX, a.tipY) && border(a.tailX, a.tailY);
                if (pull == 0.0f) {
                    EXPECT_TRUE(a.drawn && !sliver) << "heading " << c.rel << ", frame " << frame;
                    // Seen edge on, a flat arrow is a sliver whose barbs
                    // read as a tail: from every side it shows a face.
                    EXPECT_GT(a.area, readable) << "heading " << c.rel << ", frame " << frame << ": a sliver";
                }
                if (!a.drawn || sliver) continue;
                shown++;
                const float up = a.tipY - a.tailY, right = a.tipX - a.tailX;
                const std::string at = "pull " + std::to_string(pull) + ", heading " + std::to_string(c.rel) +
                                       ", frame " + std::to_string(frame) + ": tip " + std::to_string(a.tipX) +
                                       ", " + std::to_string(a.tipY) + ", tail " + std::to_string(a.tailX) + ", " +
                                       std::to_string(a.tailY);
                if (c.ways & AHEAD) {
                    EXPECT_GT(up, least) << at;
                    slant = std::fmin(slant, up);
                }
                if (c.ways & BEHIND) {
                    EXPECT_LT(up, -least) << at;
                    slant = std::fmin(slant, -up);
                }
                if (c.ways & LEFT) {
                    EXPECT_LT(right, -least) << at;
                    slant = std::fmin(slant, -right);
                }
                if (c.ways & RIGHT) {
                    EXPECT_GT(right, least) << at;
                    slant = std::fmin(slant, right);
                }
            }
        std::printf("pull %.2f: the arrow drawn at %d of %zu headings and frames, its least slant %.1f pixels\n",
                    pull, shown, 2 * (sizeof cases / sizeof cases[0]), shown > 0 ? slant : 0.0f);
    }
}

// The game turns the arrow as the test above does: with a parcel on board
// and the receiver at rel degrees to the rider's left of straight ahead, the
// display's turn is the rider's heading plus 180 + rel. (With QXD_CITY_SHOTS
// naming a directory, the frames are saved there to be looked at.)
TEST_F(CityRide, TheGameTurnsTheArrowByTheReceiversSideOfTheRider)
{
    uint32_t now = 100000;
    StartStage(1);
    const std::vector<Delivery> deliveries = Deliveries();
    ASSERT_FALSE(deliveries.empty());
    const CQXVector home = deliveries[0].sender;
    const StreetFoot f = NearestStreet(1, home.x, home.y);
    const float side = f.across > 0 ? 1.0f : -1.0f, in = QXD_STREET_HALF - 2.0f;
    PutRiderInCity(CQXVector(f.fx + side * f.dy * in, f.fy - side * f.dx * in, QXD_GROUND_Z));
    ASSERT_TRUE(StandStill(now, 30, [] { return g_pDeliveryQueue->GetCurrentOrder() != nullptr; }));
    // The sender walks off and the delivery starts.
    ASSERT_TRUE(StandStill(now, 600, [] { return g_pPlayScene->m_bDeliveryCountdown != 0; }));
    // In the lane, facing along the street, the camera's arm over the
    // roadway behind.
    const float lane = 0.5f * QXD_STREET_HALF;
    PutRiderInCity(CQXVector(f.fx + side * f.dy * lane, f.fy - side * f.dx * lane, QXD_GROUND_Z));
    g_fHeading = std::atan2(f.dx, -f.dy) * 180.0f / kPi;
    StandStill(now, 60, [] { return false; });
    const char* shots = std::getenv("QXD_CITY_SHOTS");
    const struct {
        float rel;
        const char* name;
    } cases[] = {{0.0f, "ahead"}, {40.0f, "ahead-left"}, {90.0f, "left"}, {-90.0f, "right"}, {150.0f, "behind-left"}, {180.0f, "behind"}};
    for (const auto& c : cases) {
        const float h = (g_fHeading + c.rel) * kPi / 180.0f;
        DeliveryOrder_t* order = g_pDeliveryQueue->GetCurrentOrder();
        ASSERT_NE(order, nullptr);
        order->destination =
            CQXVector(g_vPlayerPos.x + 700.0f * std::sin(h), g_vPlayerPos.y - 700.0f * std::cos(h), g_vPlayerPos.z);
        StandStill(now, 20, [] { return false; });
        float turn = GetDestinationHeading() - g_fHeading - 180.0f - c.rel;
        while (turn > 180.0f) turn -= 360.0f;
        while (turn < -180.0f) turn += 360.0f;
        EXPECT_LT(std::fabs(turn), 1.0f) << c.name << ": the display turns the arrow " << turn << " degrees off";
        if (shots != nullptr) {
            qxu_LoopStart();
            g_pPlayScene->UpdatePlay(now);
            now += 16;
            SaveFrame(std::string(shots) + "/arrow-" + c.name + ".tga");
            qxu_LoopEnd(m_dc);
        }
    }
}
