// Every anomaly can be seen by a player looking round the platform: for each kind, pictures
// from places where a player stands, at eye height, each against the same view of a normal
// station after the same walk; some view must change plainly. Prints the share of the frame
// each view changes, so the figures can be compared after a change of the station's look.
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "screens/Shots.h"

namespace {

using namespace ow::test;

struct Viewpoint {
  const char* where;
  const char* camera;  // x,y,z,yaw,pitch: eye height is y 1.1; yaw 0 looks north (+z), 90 east
};

const Viewpoint kViewpoints[] = {
    {"south end, looking north", "10,1.1,58,0,0"},
    {"by the exit, looking north-east", "11.8,1.1,60.5,20,-8"},
    {"by train 1, looking north", "4,1.1,62,12,4"},
    {"stepping off train 1", "3.8,1.1,79,170,-25"},
    {"by train 2, looking up at a clock", "15.5,1.1,70,120,20"},
    {"in front of the vending machine, looking down", "15.4,1.1,85.2,95,-40"},
    {"at the vending machine, turning round", "16.2,1.1,86.1,-20,0"},
    {"by the hoarding, looking at the posters", "7.2,1.1,86.5,90,0"},
    {"north end, by the staff door", "16.5,1.1,98.2,-48,0"},
    {"north end, looking south", "12.5,1.1,98.5,200,-5"},
};
constexpr int kViews = sizeof(kViewpoints) / sizeof(kViewpoints[0]);

const char* const kWhat[12] = {"the lights go out",      "a heap of cans",  "a dirty train",
                               "an extra object",        "red light",       "horror posters",
                               "an enlarged poor man",   "a zombie",        "a baby",
                               "the door ajar, a ghost", "no queue marker", "the time signs turned"};

// The views of one run, taken side by side (each picture is a run of its own).
std::vector<Picture> views(const std::string& run) {
  std::vector<std::future<Picture>> shots;
  for (const Viewpoint& v : kViewpoints)
    shots.push_back(std::async(std::launch::async, [run, &v] { return shoot(run, v.camera); }));
  std::vector<Picture> out;
  for (auto& s : shots) out.push_back(s.get());
  return out;
}

// A plain change: enough of the frame for a player to notice without hunting for it.
constexpr double kNoticeable = 0.01;

class AnomalyView : public ::testing::TestWithParam<int> {};

TEST_P(AnomalyView, PlainlyChangesTheViewFromSomePlaceOnThePlatform) {
  const int kind = GetParam();
  std::vector<Picture> normal = views(stationOne(-1));
  std::vector<Picture> odd = views(stationOne(kind));
  double best = 0;
  int bestView = 0;
  std::string figures;
  for (int i = 0; i < kViews; ++i) {
    ASSERT_GT(normal[i].w, 0);
    double share = changedShare(normal[i], odd[i]);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%.2f%%", i ? " " : "", 100 * share);
    figures += buf;
    if (share > best) best = share, bestView = i;
  }
  std::printf("kind %d (%s): %.2f%% of the frame changed, seen best %s; each view: %s\n", kind, kWhat[kind],
              100 * best, kViewpoints[bestView].where, figures.c_str());
  EXPECT_GE(best, kNoticeable) << "kind " << kind << " (" << kWhat[kind] << ") hardly shows from any view";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, AnomalyView, ::testing::Range(0, 12),
                         [](const auto& info) { return "kind" + std::to_string(info.param); });

// The measure sees the anomaly, not the run: two normal stations after the same walk look the
// same from every view.
TEST(AnomalyViewMeasure, TwoNormalStationsLookTheSame) {
  std::vector<Picture> a = views(stationOne(-1));
  std::vector<Picture> b = views("--autoplay perfect --rolls 0,77 --seed 9 --seconds 104");
  for (int i = 0; i < kViews; ++i) EXPECT_LT(changedShare(a[i], b[i]), 0.001) << kViewpoints[i].where;
}

}  // namespace
