// The maps from the Poincaré disk to the Klein disk and the upper half-plane, and back.
#include "view/model_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/model_sketch.h"

namespace horodisk::test {
namespace {

struct MapCase {
    const char* name;
    XY disk;
    XY klein;      // 2z / (1 + |z|^2)
    XY halfPlane;  // i (1 + z) / (1 - z)
};

const MapCase kCases[] = {
    {"Centre", {0, 0}, {0, 0}, {0, 1}},
    {"HalfwayRight", {0.5, 0}, {0.8, 0}, {0, 3}},
    {"HalfwayLeft", {-0.5, 0}, {-0.8, 0}, {0, 1.0 / 3}},
    {"HalfwayUp", {0, 0.5}, {0, 0.8}, {-0.8, 0.6}},
    {"BoundaryDown", {0, -1}, {0, -1}, {1, 0}},
};

class ModelMapTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(ModelMapTest, KnownPointsGoWhereTheFormulasSendThem) {
    const MapCase& c = GetParam();
    const XY k = KleinFromDisk(c.disk), w = HalfPlaneFromDisk(c.disk);
    EXPECT_NEAR(k.x, c.klein.x, 1e-15);
    EXPECT_NEAR(k.y, c.klein.y, 1e-15);
    EXPECT_NEAR(w.x, c.halfPlane.x, 1e-15);
    EXPECT_NEAR(w.y, c.halfPlane.y, 1e-15);
    // And back.
    const XY fromK = DiskFromKlein(c.klein), fromW = DiskFromHalfPlane(c.halfPlane);
    EXPECT_NEAR(fromK.x, c.disk.x, 1e-15);
    EXPECT_NEAR(fromK.y, c.disk.y, 1e-15);
    EXPECT_NEAR(fromW.x, c.disk.x, 1e-15);
    EXPECT_NEAR(fromW.y, c.disk.y, 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Points, ModelMapTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Out to the distance 15 the program allows, each inverse gives the disk point back: to a
// few units of its last digit, and in the Klein disk, which crowds the points near the rim
// into its coordinates' last digits, to far below a pixel; the maps agree with the complex
// formulas.
TEST(ModelMapRoundTrip, EveryUsablePointComesBack) {
    for (double dist : {0.01, 1.0, 3.0, 8.5, 12.0, 15.0}) {
        for (int deg = 0; deg < 360; deg += 15) {
            const XY z = hyp::Polar(dist, deg);
            SCOPED_TRACE(std::to_string(dist) + " at " + std::to_string(deg));
            for (Model m : {Model::Poincare, Model::Klein, Model::HalfPlane}) {
                const XY image = ModelFromDisk(m, z);
                const XY back = DiskFromModel(m, image);
                EXPECT_NEAR(back.x, z.x, m == Model::Klein ? 1e-9 : 2e-15);
                EXPECT_NEAR(back.y, z.y, m == Model::Klein ? 1e-9 : 2e-15);
            }
            const XY w = HalfPlaneFromDisk(z), ref = models::Cayley(z);
            EXPECT_NEAR(w.x, ref.x, 1e-9 * std::fmax(1.0, std::fabs(ref.x)));
            EXPECT_NEAR(w.y, ref.y, 1e-9 * std::fmax(1e-6, ref.y));
            EXPECT_GT(w.y, 0);  // strictly above the boundary line
            const XY k = KleinFromDisk(z), kr = models::Klein(z);
            EXPECT_NEAR(k.x, kr.x, 1e-15);
            EXPECT_NEAR(k.y, kr.y, 1e-15);
        }
    }
}

}  // namespace
}  // namespace horodisk::test
