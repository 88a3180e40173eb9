// The car on a shipped level, driven by the autopilot: its load rides through normal
// driving, and a revive after a fall puts it back on the road in a state it can go on from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "app/application_manager.h"
#include "content/autopilot/autopilot.h"
#include "content/autopilot/driver.h"
#include "content/levels/course_info.h"
#include "content/levels/revive_point.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "engine/vcam/virtual_camera.h"
#include "game/game_manager.h"
#include "game/level/level.h"
#include "game/vehicle/player_controller.h"
#include "tests/content/game_world.h"

namespace Zorvan::Content {
namespace {

using test::GameWorld;
using State = GameManager::GameState;

struct LevelPlay : ::testing::Test {
    GameWorld game;

    GameManager& manager() { return *GameManager::Instance(); }
    PlayerController& car() { return *manager().level()->player(); }

    // Starts the autopilot on the first level and runs until the car is in play.
    void Start(AutopilotOptions options = {}) {
        StartAutopilot(*game.world, std::move(options));
        for (int frame = 0; frame < 120 && manager().gameState() != State::InGame; ++frame) {
            game.Frames(1);
        }
        ASSERT_EQ(manager().gameState(), State::InGame);
    }
    // Runs until the state leaves InGame, for at most `seconds`.
    void PlayUntilTheEnd(float seconds) {
        for (int frame = 0; frame < seconds * 60.f && manager().gameState() == State::InGame; ++frame) {
            game.Frames(1);
        }
    }
    // The load's bodies in the car's own axes.
    std::vector<engine::Vec3> LoadOnCar() {
        std::vector<engine::Vec3> local;
        const engine::Transform& t = car().transform();
        for (const auto& body : car().m_loadRBArray) {
            local.push_back(glm::inverse(t.rotation()) * (body->transform().position() - t.position()));
        }
        return local;
    }
};

TEST_F(LevelPlay, TheLoadRidesOnTheCarAndABlastThrowsItOff) {
    Start();
    const std::vector<engine::Vec3> seats = LoadOnCar();
    ASSERT_EQ(seats.size(), 2u);
    // Ten seconds: the start, the bends, the ramp's jump and its landing.
    for (int second = 0; second < 10 && manager().gameState() == State::InGame; ++second) {
        game.Frames(60);
        const std::vector<engine::Vec3> now = LoadOnCar();
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_LT(glm::length(now[i] - seats[i]), 0.25f)
                << "crate " << i << " after " << second + 1 << " s";
        }
    }
    EXPECT_EQ(manager().gameState(), State::InGame);
    EXPECT_GT(car().currentSpeed(), 10.f) << "it was really driving";
    EXPECT_EQ(car().seatedLoadCount(), 2u);

    car().Blast();
    game.Frames(120);
    EXPECT_EQ(car().seatedLoadCount(), 0u);
    for (const engine::Vec3& at : LoadOnCar()) {
        EXPECT_GT(glm::length(at - seats[0]), 1.f) << "the blast threw the load off";
    }
    // Thrown off the road, a crate may fall to the floor below and tumble before it settles.
    game.Frames(600);
    for (const auto& crate : car().m_loadRBArray) {
        // Frictionless, it would still slide at about the speed the car had.
        EXPECT_LT(glm::length(crate->velocity()), 2.f) << "a thrown crate comes to rest";
    }
}

TEST_F(LevelPlay, ARevivePutsTheCarBackOnTheRoadReadyToDrive) {
    AutopilotOptions options;
    options.makeDriver = [] { return std::make_unique<FixedDriver>(1.f, 1.f); };  // off the road
    Start(options);
    Level& level = *manager().level();
    PlayUntilTheEnd(30.f);
    ASSERT_EQ(manager().gameState(), State::EndGame);
    game.Frames(60);  // the car lies where it fell
    ASSERT_EQ(level.m_levelFailedVirtualCamera->follow(), nullptr);

    manager().Revive();
    const GameSettings& s = ApplicationManager::config().game;
    const CourseInfo& course = *level.object().GetComponent<CourseInfo>();
    const engine::Transform& t = car().transform();
    const PathFrame road = course.line->FrameAt(course.line->ClosestDistance(t.position()));
    EXPECT_LT(glm::length(t.position() - road.position), 1.f) << "on the centreline";
    EXPECT_GT(glm::dot(t.up(), road.up), 0.99f) << "upright";
    EXPECT_GT(glm::dot(t.forward(), road.forward), 0.99f) << "facing along the road";
    EXPECT_FLOAT_EQ(car().currentSpeed(), s.maxSpeed * s.startSpeedRatio);
    EXPECT_FLOAT_EQ(car().gameOverTimer(), s.timeBeforeGameOver);
    EXPECT_TRUE(car().canMove);
    EXPECT_EQ(car().seatedLoadCount(), 2u) << "with its load";
    EXPECT_EQ(manager().currentVirtualCamera(), level.m_levelVirtualCamera.get());
    EXPECT_EQ(level.m_levelFailedVirtualCamera->follow(), &car().object())
        << "the failure shot follows again";

    // Straight on at the start speed: it lands on its wheels and keeps going.
    car().turnRatio = 0.f;
    const float distance = course.line->ClosestDistance(t.position());
    game.Frames(60);
    EXPECT_EQ(manager().gameState(), State::InGame);
    EXPECT_GE(car().frontWheelCount, 1);
    EXPECT_GE(car().backWheelCount, 1);
    EXPECT_GT(course.line->ClosestDistance(t.position()), distance + 5.f);
}

TEST(ReviveDistance, StepsBackOffRampsAndGapsByACarsLength) {
    const auto piece = [](PieceKind kind, float from, float to, bool breakable = false) {
        PieceDesc p;
        p.kind = kind;
        p.from = from;
        p.to = to;
        p.breakable = breakable;
        return p;
    };
    LevelDesc level;
    level.pieces = {
        piece(PieceKind::Road, 0.f, 150.f),      piece(PieceKind::Bridge, 150.f, 162.f, true),
        piece(PieceKind::Road, 162.f, 300.f),    piece(PieceKind::Ramp, 134.f, 146.f),
        piece(PieceKind::Barrier, 162.f, 258.f), piece(PieceKind::Road, 320.f, 400.f),  // a hole at 300-320
        piece(PieceKind::Bridge, 200.f, 210.f),  // a bridge that holds is road
    };
    const std::pair<float, float> cases[] = {
        {50.f, 50.f},   {127.f, 127.f},  // plain road stays
        {141.f, 128.f}, {133.f, 128.f},  // on the ramp or just short of it
        {156.f, 128.f},                  // on the breakable bridge: back past the ramp before it
        {205.f, 205.f}, {310.f, 294.f}, {296.f, 294.f}, {330.f, 330.f}, {-4.f, 0.f},
    };
    for (const auto& [near, expected] : cases) {
        EXPECT_FLOAT_EQ(ReviveDistance(level, near), expected) << near;
    }
    level.pieces = {piece(PieceKind::Ramp, 2.f, 10.f), piece(PieceKind::Road, 0.f, 100.f)};
    EXPECT_FLOAT_EQ(ReviveDistance(level, 5.f), 0.f) << "never before the start";
}

// Level 3 driven slowly: the car falls where the bridge collapses, and a revive puts it
// on the road short of the ramp, on its wheels, instead of inside the ramp.
TEST_F(LevelPlay, ARevivePutsTheCarOnPlainRoadShortOfTheRampAndTheGap) {
    AutopilotOptions options;
    options.firstLevel = 2;
    options.makeDriver = [] {
        auto slow = std::make_unique<PurePursuitDriver>();
        slow->speedRatio = 0.3f;
        return slow;
    };
    Start(options);
    Level& level = *manager().level();
    PlayUntilTheEnd(60.f);
    ASSERT_EQ(manager().gameState(), State::EndGame);
    const CourseInfo& course = *level.object().GetComponent<CourseInfo>();
    const engine::Transform& t = car().transform();
    game.Frames(60);

    manager().Revive();
    const float at = course.line->ClosestDistance(t.position());
    EXPECT_LT(at, 134.f - kReviveClearance + 0.5f) << "short of the ramp";
    game.Frames(30);
    EXPECT_EQ(manager().gameState(), State::InGame);
    EXPECT_GE(car().frontWheelCount, 1) << "on its wheels at " << at << " m";
    EXPECT_GE(car().backWheelCount, 1);
    const PathFrame road = course.line->FrameAt(course.line->ClosestDistance(t.position()));
    EXPECT_LT(std::abs(glm::dot(t.position() - road.position, road.up)), 0.6f) << "on the road's surface";
}

// Drives straight at the start speed, then from `from` metres on holds the wheel at `turn`.
class LateTurnDriver : public Driver {
  public:
    LateTurnDriver(float from, float turn) : from_(from), turn_(turn) {}
    DriveCommand Drive(const DriveInput& in) override {
        return {in.progress >= from_ ? turn_ : 0.f, ApplicationManager::config().game.startSpeedRatio};
    }

  private:
    float from_;
    float turn_;
};

// A wheel held a little turned takes level 1's car over the road's edge. While a wheel
// is still on the road the car neither tips over the edge nor is spun round it: it
// leaves the road upright, heading where the wheel turned it, and the attempt is lost.
struct EdgeCase {
    const char* what;
    float turn;  // of full lock
};
void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.what;
}
struct LeavingTheRoad : LevelPlay, ::testing::WithParamInterface<EdgeCase> {};

TEST_P(LeavingTheRoad, OverItsEdgeTheCarIsNeitherRolledNorSpun) {
    const float turn = GetParam().turn;
    AutopilotOptions options;
    options.makeDriver = [turn] { return std::make_unique<LateTurnDriver>(40.f, turn); };
    Start(options);
    Level& level = *manager().level();
    const GameSettings& s = ApplicationManager::config().game;
    const engine::Transform& t = car().transform();
    const auto heading = [&] { return std::atan2(t.forward().x, t.forward().z) * 57.29578f; };

    bool onEdge = false;
    float edgeHeading = 0.f;
    float edgeSeconds = 0.f;
    float maxRoll = 0.f;
    float maxExtraTurn = 0.f;
    for (int frame = 0; frame < 20 * 60 && manager().gameState() == State::InGame; ++frame) {
        game.Frames(1);
        // Both axles still on the road and some wheel over its edge; once an axle is
        // off too the car is falling off, out of the player's hands.
        const int down = car().frontWheelCount + car().backWheelCount;
        if (car().frontWheelCount == 0 || car().backWheelCount == 0 || down == 4) {
            continue;
        }
        if (!onEdge) {
            onEdge = true;
            edgeHeading = heading();
        }
        edgeSeconds += test::kFrame;
        maxRoll = std::max(maxRoll, std::abs(std::asin(std::clamp(t.right().y, -1.f, 1.f))) * 57.29578f);
        const float asked = std::abs(s.maxTurnAngle * turn * car().currentSpeed()) * edgeSeconds;
        const float turned = std::abs(engine::DeltaAngle(edgeHeading, heading()));
        maxExtraTurn = std::max(maxExtraTurn, turned - asked);
    }
    EXPECT_TRUE(onEdge) << "the car went over the edge with a wheel first";
    EXPECT_LT(maxRoll, 20.f) << "degrees of roll with a wheel on the road";
    EXPECT_LT(maxExtraTurn, 3.f) << "degrees turned beyond what the wheel asks";
    EXPECT_EQ(manager().gameState(), State::EndGame);
    EXPECT_EQ(manager().currentVirtualCamera(), level.m_levelFailedVirtualCamera.get())
        << "off the road is lost: the edge is no wall";
}

INSTANTIATE_TEST_SUITE_P(Wheel, LeavingTheRoad,
                         ::testing::Values(EdgeCase{"IntoTheBend30Degrees", 30.f / 180.f},
                                           EdgeCase{"OutOfTheBend10Degrees", -10.f / 180.f}),
                         [](const auto& info) { return std::string(info.param.what); });

// Turns right from 40 m on until the car's centre is `offset` metres right of the
// centreline, then steers back left at full lock: a wheel caught over the edge.
class BackFromTheEdgeDriver : public Driver {
  public:
    explicit BackFromTheEdgeDriver(float offset) : offset_(offset) {}
    DriveCommand Drive(const DriveInput& in) override {
        const PathFrame road = in.line->FrameAt(in.progress);
        const float off = glm::dot(in.position - road.position, road.right);
        back_ = back_ || off >= offset_;
        const float turn = back_ ? (off > 0.f ? -1.f : 0.f) : (in.progress >= 40.f ? 30.f / 180.f : 0.f);
        return {turn, ApplicationManager::config().game.startSpeedRatio};
    }

  private:
    float offset_;
    bool back_ = false;
};

// A wheel over the edge and the wheel turned back in time: the car comes back onto the
// road on its wheels and drives on.
TEST_F(LevelPlay, ACarWithAWheelOverTheEdgeIsSteeredBackOntoTheRoad) {
    AutopilotOptions options;
    options.makeDriver = [] { return std::make_unique<BackFromTheEdgeDriver>(4.6f); };
    Start(options);
    const engine::Transform& t = car().transform();
    bool onEdge = false;
    float maxRoll = 0.f;
    for (int frame = 0; frame < 6 * 60 && manager().gameState() == State::InGame; ++frame) {
        game.Frames(1);
        const int down = car().frontWheelCount + car().backWheelCount;
        if (down > 0 && down < 4) {
            onEdge = true;
            maxRoll = std::max(maxRoll, std::abs(std::asin(std::clamp(t.right().y, -1.f, 1.f))) * 57.29578f);
        }
    }
    EXPECT_TRUE(onEdge);
    EXPECT_LT(maxRoll, 25.f) << "degrees: tipped, not rolled over";
    EXPECT_EQ(manager().gameState(), State::InGame) << "still driving";
    EXPECT_EQ(car().frontWheelCount + car().backWheelCount, 4);
}

// Level 1 driven to the finish: the car stops on the road past the line, where the win
// shot films it through the win panel, and the dashboard is put away.
TEST_F(LevelPlay, AWonCarStopsOnTheRoadInTheWinShot) {
    Start();
    Level& level = *manager().level();
    PlayUntilTheEnd(60.f);
    ASSERT_EQ(manager().gameState(), State::EndGame);
    ASSERT_EQ(manager().currentVirtualCamera(), level.m_levelWonVirtualCamera.get()) << "won";
    game.Frames(240);  // the win panel shows
    const CourseInfo& course = *level.object().GetComponent<CourseInfo>();
    const engine::Vec3 at = car().transform().position();
    const PathFrame road = course.line->FrameAt(course.line->ClosestDistance(at));
    EXPECT_LT(std::abs(glm::dot(at - road.position, road.right)), road.width * 0.5f) << "on the road";
    EXPECT_LT(glm::dot(at - road.position, road.up), 1.5f) << "on it, not below it";
    const engine::Vec3 v = car().m_rb->velocity();
    EXPECT_LT(std::hypot(v.x, v.z), 0.5f) << "stopped";
    const engine::Vec3 seen = engine::CameraComponent::main(*game.world)->WorldToScreenPoint(at);
    const engine::IVec2 screen = game.world->Get<engine::RenderSystem>().screenSize();
    EXPECT_GT(seen.z, 0.f);
    EXPECT_TRUE(seen.x > 0.f && seen.x < screen.x && seen.y > 0.f && seen.y < screen.y)
        << "in the picture at " << seen.x << "," << seen.y;
}

}  // namespace
}  // namespace Zorvan::Content
