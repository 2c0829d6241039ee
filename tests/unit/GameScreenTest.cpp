#include "GameScreenTest.h"

#include "Game.h"
#include "GameContent.h"
#include "GameOverScreen.h"
#include "allegro.h"

#include <allegro5/allegro_font.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>

namespace
{
const ALLEGRO_COLOR CLEAR_COLOUR = al_map_rgb(10, 20, 30);
// The world speed a run reaches after 2000 ticks and keeps.
const float TOP_SPEED = -12.000229f;
// Every run the tests end is over well within this many ticks.
const int LONGEST_ENDED_RUN = 5000;

// A predecessor whose right end is at x = 1200 asks for a successor.
void makeSuccessorDue(Platform& predecessor)
{
    predecessor.m_position.x = 1200.0f - predecessor.width();
}

class RunScreenTest : public GameScreenTest
{
protected:
    void SetUp() override
    {
        GameScreenTest::SetUp();
        screen->newGame();
    }

    void usePlatforms(std::initializer_list<Platform> stream)
    {
        platforms().assign(stream);
    }

    // One platform high up beyond the right edge: out of the runner's way, wanting no successor
    // and taking no obstacle.
    void useDistantPlatformOnly()
    {
        usePlatforms({TestAllegro::platformAt(1400, 100, 15)});
    }

    // Full-screen memory blits are slow; tests that draw many frames look at other things.
    void useTinyBackground()
    {
        ALLEGRO_BITMAP* tiny = TestAllegro::bitmap(2, 2);
        for (Sprite* layer : {&background().firstLayerL, &background().firstLayerR, &background().secondLayerL,
                              &background().secondLayerR, &background().thirdLayerL, &background().thirdLayerR})
        {
            layer->m_image = tiny;
        }
    }

    static void holdWorldSpeed(float speed)
    {
        Allegro::PLAYER_VELOCITY = speed;
        Allegro::PLAYER_ACCEL = 0;
    }

    // The runner in the running pose at (80, y), not moving in the next update.
    void placeRunner(float y)
    {
        Player& runner = player();
        runner.m_image = GameContent::BMP_GAME_PLAYER_RUN;
        runner.m_state = Player::PLAYER_RUN;
        runner.m_spriteW = TestAllegro::RUN_FRAME_W;
        runner.m_spriteH = TestAllegro::RUN_FRAME_H;
        runner.m_position = Vector(80, y);
        runner.m_velocity = Vector(0, 0);
        runner.m_onGround = true;
    }

    static Obstacle obstacleOfSize(int width, int height, float x, float y)
    {
        Obstacle obstacle;
        obstacle.m_image = TestAllegro::bitmap(width, height);
        obstacle.area = static_cast<float>(width * height);
        obstacle.m_position = Vector(x, y);
        return obstacle;
    }

public:
    void newRun()
    {
        screen->newGame();
    }

    // The runner stands on a long platform at top speed, a large obstacle a few ticks ahead.
    void runIntoLargeObstacle()
    {
        screen->newGame();
        holdWorldSpeed(TOP_SPEED);
        usePlatforms({TestAllegro::platformAt(0, 400, 40)});
        placeRunner(400 - TestAllegro::RUN_FRAME_H + Player::LANDING_SINK);
        obstacles().assign({obstacleOfSize(100, 100, 200, 300)});
        Allegro::PLAYER_SCORE = 1999.2f;
    }

protected:
    static bool runIsOver()
    {
        return Game::GAMESTATE == Game::STATE_OVER;
    }

    static int timesRecorded(int score)
    {
        return static_cast<int>(std::count(std::begin(Highscores::ordenedHighscores),
                                           std::end(Highscores::ordenedHighscores), score));
    }

    static ALLEGRO_BITMAP* drawOnCanvas(GameScreen& run)
    {
        static ALLEGRO_BITMAP* canvas = TestAllegro::bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
        al_set_target_bitmap(canvas);
        al_clear_to_color(CLEAR_COLOUR);
        run.draw();
        return canvas;
    }

    // Pixels that differ between two canvases in the rows from `top` on, from `left` to the right edge.
    static int differingPixels(ALLEGRO_BITMAP* a, ALLEGRO_BITMAP* b, int left, int top, int rows)
    {
        int differing = 0;
        for (int y = top; y < top + rows; ++y)
        {
            for (int x = left; x < SCREEN_WIDTH; ++x)
            {
                unsigned char r1, g1, b1, r2, g2, b2;
                al_unmap_rgb(al_get_pixel(a, x, y), &r1, &g1, &b1);
                al_unmap_rgb(al_get_pixel(b, x, y), &r2, &g2, &b2);
                differing += (r1 != r2 || g1 != g2 || b1 != b2);
            }
        }
        return differing;
    }

    // For each seed from 1 on, a successor joins a platform with its top at `predecessorTop`: it
    // must make the two draws a successor always makes, with the length they give, and lie between
    // `highestTop` and the lowest row, the whole range drawn from. `check` compares it with the
    // platform the same draws make within a jump.
    using SuccessorCheck = std::function<void(const Platform& successor, const Platform& withinJump, unsigned seed)>;
    void appendSuccessorsFor(unsigned seeds, int predecessorTop, int highestTop, const SuccessorCheck& check = nullptr)
    {
        const int lowestTop = SCREEN_HEIGHT - 1 - TestAllegro::TILE_H;
        int highest = lowestTop;
        for (unsigned seed = 1; seed <= seeds; ++seed)
        {
            usePlatforms({TestAllegro::platformAt(0, predecessorTop, 10)});
            makeSuccessorDue(platforms()[0]);
            srand(seed);
            const Platform withinJump(predecessorTop - Player::MAX_JUMP_HEIGHT);
            const int next = rand();
            srand(seed);
            appendSuccessor();
            ASSERT_EQ(platforms().size(), 2u);
            const Platform& successor = platforms()[1];
            ASSERT_GE(successor.m_position.y, highestTop) << "seed " << seed;
            ASSERT_LE(successor.m_position.y, lowestTop) << "seed " << seed;
            EXPECT_EQ(successor.length, withinJump.length) << "seed " << seed;
            EXPECT_EQ(rand(), next) << "seed " << seed << ": two draws, as always";
            if (check)
            {
                check(successor, withinJump, seed);
            }
            highest = std::min(highest, static_cast<int>(successor.m_position.y));
        }
        EXPECT_EQ(highest, highestTop) << "the whole range is drawn from";
    }

    static bool isSnowGrey(ALLEGRO_COLOR colour)
    {
        unsigned char r, g, b;
        al_unmap_rgb(colour, &r, &g, &b);
        return r == g && g == b && r >= 192;
    }
};

TEST_F(RunScreenTest, NewGameStartsAFreshRunAndLeavesTheBackgroundWhereItWas)
{
    for (int i = 0; i < 300; ++i)
    {
        screen->update();
    }
    obstacles().push_back(obstacleOfSize(30, 30, 600, 300));
    platforms().push_back(TestAllegro::platformAt(1280, 400, 6));
    snowballActive() = true;
    icespikeActive() = true;
    snowTimer() = 90;
    snow().particles.resize(7);
    Game::isPlayingMenuBGM = true;
    const float dunesX = background().firstLayerL.m_position.x;
    ASSERT_NE(dunesX, 0.0f);

    screen->newGame();
    ASSERT_EQ(platforms().size(), 1u);
    const Platform& first = platforms()[0];
    EXPECT_EQ(first.m_position.x, 0.0f);
    EXPECT_EQ(first.length, 10);
    EXPECT_GE(first.m_position.y, 360.0f);
    EXPECT_LE(first.m_position.y, 719.0f - TestAllegro::TILE_H);
    EXPECT_TRUE(obstacles().empty());
    EXPECT_EQ(Allegro::PLAYER_SCORE, 0.0f);
    EXPECT_EQ(Allegro::PLAYER_VELOCITY, -2.0f);
    EXPECT_EQ(Allegro::PLAYER_ACCEL, -0.005f);
    EXPECT_FALSE(snowballActive());
    EXPECT_FALSE(icespikeActive());
    EXPECT_EQ(snowTimer(), 0);
    EXPECT_EQ(snow().particles.size(), 300u);
    EXPECT_FALSE(Game::isPlayingMenuBGM);
    EXPECT_EQ(player().m_position.x, 30.0f);
    EXPECT_EQ(player().m_position.y, 0.0f);
    EXPECT_EQ(player().m_state, Player::PLAYER_JUMP);
    EXPECT_TRUE(player().m_alive);
    EXPECT_EQ(background().firstLayerL.m_position.x, dunesX);
}

TEST_F(RunScreenTest, FirstTickSpeedsTheWorldUpBeforeCountingTheDistance)
{
    screen->update();
    EXPECT_EQ(Allegro::PLAYER_VELOCITY, -2.005f);
    EXPECT_FLOAT_EQ(Allegro::PLAYER_SCORE, 0.2005f);
    EXPECT_EQ(player().m_position.x, 80.0f);
}

// The top right corner of a frame must show exactly the text drawn there by hand.
TEST_F(RunScreenTest, DistanceShowsTruncatedMetresInTheTopRightCorner)
{
    struct Case
    {
        float score;
        const char* text;
    };
    const Case cases[] = {{0.2005f, "0m"}, {123.99f, "123m"}, {124.0f, "124m"}, {4567.5f, "4567m"}};
    ALLEGRO_BITMAP* expected = TestAllegro::bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    const int lineHeight = al_get_font_line_height(Allegro::fontGameOver);
    for (const Case& c : cases)
    {
        Allegro::PLAYER_SCORE = c.score;
        ALLEGRO_BITMAP* frame = drawOnCanvas(*screen);
        al_set_target_bitmap(expected);
        al_clear_to_color(al_map_rgb(200, 220, 240));
        al_draw_text(Allegro::fontGameOver, al_map_rgb(255, 255, 255), SCREEN_WIDTH, 0, ALLEGRO_ALIGN_RIGHT, c.text);
        EXPECT_EQ(differingPixels(frame, expected, SCREEN_WIDTH - 200, 0, lineHeight + 2), 0) << c.text;
    }
}

struct EndedRun
{
    const char* name;
    // Sets the run up; the run then goes on, with no key pressed, until it ends.
    void (*setUp)(RunScreenTest& test);
    // A fall ends the run in the runner's update, before the tick's metres; the obstacle hit
    // leaves a fraction of at least a half, which rounding would take up.
    bool endsByFalling;
};

// A run whose runner is left alone falls off the end of the first platforms.
void leftAloneFromSeed9(RunScreenTest& test)
{
    srand(9);
    test.newRun();
}

void intoALargeObstacleAtTopSpeed(RunScreenTest& test)
{
    test.runIntoLargeObstacle();
}

const EndedRun ENDED_RUNS[] = {
    {"a seeded run that falls", leftAloneFromSeed9, true},
    {"a large obstacle at top speed", intoALargeObstacleAtTopSpeed, false},
};

// The counter in the frame after the last tick, the game-over line and the table entry are one
// whole number: the distance recorded at the death, with its fraction cut off.
TEST_F(RunScreenTest, CounterGameOverLineAndTableAgreeOnTheDistanceOfAnEndedRun)
{
    ALLEGRO_BITMAP* expected = TestAllegro::bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    ALLEGRO_BITMAP* gameOver = TestAllegro::bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    const int lineHeight = al_get_font_line_height(Allegro::fontGameOver);
    const ALLEGRO_COLOR white = al_map_rgb(255, 255, 255);
    for (const EndedRun& run : ENDED_RUNS)
    {
        SCOPED_TRACE(run.name);
        Game::GAMESTATE = Game::STATE_GAME;
        std::fill(std::begin(Highscores::ordenedHighscores), std::end(Highscores::ordenedHighscores), 0);
        run.setUp(*this);
        float before = 0;
        for (int tick = 0; tick < LONGEST_ENDED_RUN && !runIsOver(); ++tick)
        {
            before = Allegro::PLAYER_SCORE;
            screen->update();
        }
        ASSERT_TRUE(runIsOver());
        const int recorded = Highscores::ordenedHighscores[0];
        const float distance = Allegro::PLAYER_SCORE;
        ASSERT_EQ(player().m_position.y > SCREEN_HEIGHT, run.endsByFalling);
        if (run.endsByFalling)
        {
            EXPECT_EQ(distance, before) << "the tick the runner fell in runs no metres";
        }
        else
        {
            ASSERT_GE(distance - static_cast<int>(distance), 0.5f) << "the fraction would round up";
        }
        EXPECT_EQ(recorded, static_cast<int>(distance));

        const std::string metres = std::to_string(recorded) + "m";
        al_set_target_bitmap(expected);
        al_clear_to_color(al_map_rgb(200, 220, 240));
        al_draw_text(Allegro::fontGameOver, white, SCREEN_WIDTH, 0, ALLEGRO_ALIGN_RIGHT, metres.c_str());
        EXPECT_EQ(differingPixels(drawOnCanvas(*screen), expected, SCREEN_WIDTH - 200, 0, lineHeight + 2), 0)
            << "the counter does not show " << metres;

        al_set_target_bitmap(gameOver);
        GameOverScreen().draw();
        al_set_target_bitmap(expected);
        al_clear_to_color(al_map_rgb(0, 0, 0));
        const std::string line = "YOU RAN " + metres;
        al_draw_text(Allegro::fontGameOver, white, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2, ALLEGRO_ALIGN_CENTRE,
                     line.c_str());
        EXPECT_EQ(differingPixels(gameOver, expected, 0, SCREEN_HEIGHT / 2, lineHeight), 0)
            << "the game-over screen does not say " << line;
    }
}

TEST_F(RunScreenTest, PlatformLeavesOnTheTickAfterItsRightEndReachesZero)
{
    holdWorldSpeed(-2);
    const Platform farRight = TestAllegro::platformAt(1000, 100, 15);
    usePlatforms({TestAllegro::platformAt(-190, 500, 6), farRight});
    screen->update();
    ASSERT_EQ(platforms().size(), 2u) << "right end exactly 0 after the pass: still listed";
    EXPECT_EQ(platforms()[0].m_position.x + platforms()[0].width(), 0.0f);
    screen->update();
    ASSERT_EQ(platforms().size(), 1u);
    EXPECT_EQ(platforms()[0].length, 15);
}

TEST_F(RunScreenTest, AtMostOnePlatformLeavesPerTick)
{
    holdWorldSpeed(-2);
    usePlatforms({TestAllegro::platformAt(-700, 500, 10), TestAllegro::platformAt(-192, 500, 6), TestAllegro::platformAt(1000, 100, 15)});
    screen->update();
    ASSERT_EQ(platforms().size(), 2u);
    EXPECT_EQ(platforms()[0].m_position.x, -194.0f);
    screen->update();
    EXPECT_EQ(platforms().size(), 1u);
}

// The newest platform moves by 2 in the pass; a successor is due when its right end is then at or left of 1200.
TEST_F(RunScreenTest, SuccessorJoinsAtTheRightEdgeNoHigherThanAJump)
{
    struct Case
    {
        float x;
        bool appended;
    };
    const Case cases[] = {{882, true}, {882.5f, false}, {600, true}};
    for (const Case& c : cases)
    {
        holdWorldSpeed(-2);
        usePlatforms({TestAllegro::platformAt(c.x, 300, 10)});
        screen->update();
        ASSERT_EQ(platforms().size(), c.appended ? 2u : 1u) << "x " << c.x;
        if (c.appended)
        {
            const Platform& successor = platforms()[1];
            EXPECT_EQ(successor.m_position.x, 1280.0f) << "does not move in the tick it joins";
            EXPECT_GE(successor.m_position.y, 300.0f - 144);
            EXPECT_LE(successor.m_position.y, 719.0f - TestAllegro::TILE_H);
        }
    }
}

// Near the top a successor's height is drawn into a narrower range; the draws themselves stay the
// same, so a successor out of the bound's reach is the one it always was.
TEST_F(RunScreenTest, SuccessorNearTheTopStaysLowEnoughForARunnerStandingOnIt)
{
    struct Case
    {
        int predecessorTop;
        int highestTop;
    };
    const int bound = GameScreen::HIGHEST_PLATFORM_TOP;
    const Case cases[] = {{400, 400 - Player::MAX_JUMP_HEIGHT}, {bound + Player::MAX_JUMP_HEIGHT, bound},
                          {bound + Player::MAX_JUMP_HEIGHT - 1, bound}, {150, bound}, {bound, bound}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("predecessor at " + std::to_string(c.predecessorTop));
        const bool beyondReach = c.predecessorTop - Player::MAX_JUMP_HEIGHT >= bound;
        appendSuccessorsFor(2000, c.predecessorTop, c.highestTop,
                            [beyondReach](const Platform& successor, const Platform& withinJump, unsigned seed) {
                                if (beyondReach)
                                {
                                    EXPECT_EQ(successor.m_position.y, withinJump.m_position.y) << "seed " << seed;
                                }
                            });
    }
}

// While the runner dodges a ball or a spike, a successor is drawn from the same numbers into the
// range from its predecessor's height down: no climb joins mid-escape. A spike still only heard
// counts once it comes into the window.
TEST_F(RunScreenTest, SuccessorJoiningWhileAHazardIsInPlayIsNoHigherThanItsPredecessor)
{
    struct Case
    {
        const char* name;
        bool ballInPlay;
        float spikeX;
        int highestTop;
    };
    const int predecessorTop = 400;
    const int noSpike = 0;
    const Case cases[] = {
        {"nothing in play", false, noSpike, predecessorTop - Player::MAX_JUMP_HEIGHT},
        {"a ball in play", true, noSpike, predecessorTop},
        {"a spike in the window", false, 900, predecessorTop},
        {"a spike beyond the right edge", false, 3000, predecessorTop - Player::MAX_JUMP_HEIGHT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeRunner(predecessorTop - TestAllegro::RUN_FRAME_H + Player::LANDING_SINK);
        snowballActive() = c.ballInPlay;
        snowball().init();
        icespikeActive() = c.spikeX != noSpike;
        icespike().init();
        icespike().m_position.x = c.spikeX;
        appendSuccessorsFor(500, predecessorTop, c.highestTop);
    }
}

// A long stream of successors, each the predecessor of the next: many come near the top, and a
// runner standing on any of them is inside the window.
TEST_F(RunScreenTest, LongStreamOfSuccessorsNeverRisesAboveTheBound)
{
    usePlatforms({TestAllegro::platformAt(0, 400, 10)});
    makeSuccessorDue(platforms()[0]);
    srand(3);
    int nearTheTop = 0;
    for (int i = 0; i < 300000; ++i)
    {
        const int predecessorTop = static_cast<int>(platforms().back().m_position.y);
        appendSuccessor();
        ASSERT_GE(platforms().back().m_position.y, GameScreen::HIGHEST_PLATFORM_TOP) << "successor " << i;
        nearTheTop += predecessorTop - Player::MAX_JUMP_HEIGHT < GameScreen::HIGHEST_PLATFORM_TOP;
        platforms().erase(platforms().begin());
        makeSuccessorDue(platforms()[0]);
    }
    EXPECT_GT(nearTheTop, 1000);
}

TEST_F(RunScreenTest, RunnerTouchingNoPlatformLosesItsGround)
{
    struct Case
    {
        float runnerY;
        bool onGround;
    };
    // The platform's top is at 400; the running frame 64 px high stands at 337.
    const Case cases[] = {{337, true}, {200, false}};
    for (const Case& c : cases)
    {
        holdWorldSpeed(-2);
        usePlatforms({TestAllegro::platformAt(0, 400, 15)});
        placeRunner(c.runnerY);
        screen->update();
        EXPECT_EQ(player().m_onGround, c.onGround) << "y " << c.runnerY;
    }
}

// The runner runs into the side of the middle platform: the one before it has already moved at
// the old speed, the pushing one and the one after it stand still.
TEST_F(RunScreenTest, SidePushStopsTheWorldInTheMiddleOfThePass)
{
    usePlatforms({TestAllegro::platformAt(-100, 400, 6), TestAllegro::platformAt(100, 300, 10), TestAllegro::platformAt(600, 300, 10)});
    placeRunner(280);
    screen->update();
    EXPECT_EQ(platforms()[0].m_position.x, -100 - 2.005f);
    EXPECT_EQ(platforms()[1].m_position.x, 100.0f);
    EXPECT_EQ(platforms()[2].m_position.x, 600.0f);
    EXPECT_EQ(Allegro::PLAYER_VELOCITY, 0.0f);
    EXPECT_EQ(Allegro::PLAYER_ACCEL, 0.0f);
    EXPECT_EQ(player().m_position.x, 100.0f - TestAllegro::RUN_FRAME_W);
    const float distance = Allegro::PLAYER_SCORE;
    EXPECT_FLOAT_EQ(distance, 0.2005f);

    screen->update();
    EXPECT_EQ(Allegro::PLAYER_VELOCITY, 0.0f);
    EXPECT_EQ(Allegro::PLAYER_SCORE, distance) << "a stopped world adds no distance";
    EXPECT_EQ(platforms()[0].m_position.x, -100 - 2.005f);
    EXPECT_EQ(player().m_position.x, 100.0f - TestAllegro::RUN_FRAME_W) << "pushed back again";
}

// The ball (32 x 32) keeps its height in its update; the runner's jump frame covers rows 700 to 769.
TEST_F(RunScreenTest, SnowballLeavesPlayBelowTheLastRowAndStillKillsOnThatTick)
{
    struct Case
    {
        float ballY;
        float ballX;
        bool stillInPlay;
        bool kills;
    };
    const Case cases[] = {
        {719, 603, true, false},
        {720, 603, false, false},
        {720, 93, false, true},
        {719, 93, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "ball at " << c.ballX << ", " << c.ballY);
        screen->newGame();
        Game::GAMESTATE = Game::STATE_GAME;
        holdWorldSpeed(-2);
        useDistantPlatformOnly();
        player().m_position = Vector(80, 700);
        player().m_onGround = true;
        snowballActive() = true;
        snowball().m_position = Vector(c.ballX, c.ballY);
        snowball().m_velocity = Vector(0, -0.5f);
        screen->update();
        EXPECT_EQ(snowball().m_position.y, c.ballY);
        EXPECT_EQ(snowballActive(), c.stillInPlay);
        EXPECT_EQ(!player().m_alive, c.kills);
        EXPECT_EQ(runIsOver(), c.kills);
    }
}

// The spike (128 px wide) flies 7 px per tick at a world speed of -2.
TEST_F(RunScreenTest, IceSpikeLeavesPlayOnlyOnceWhollyLeftOfTheWindow)
{
    struct Case
    {
        float x;
        bool stillInPlay;
    };
    const Case cases[] = {{-121, true}, {-121.5f, false}, {-120, true}};
    for (const Case& c : cases)
    {
        holdWorldSpeed(-2);
        icespikeActive() = true;
        icespike().m_position = Vector(c.x, 100);
        screen->update();
        EXPECT_EQ(icespike().m_position.x, c.x - 7) << "x " << c.x;
        EXPECT_EQ(icespikeActive(), c.stillInPlay) << "x " << c.x;
    }
}

// The spike is about to come in at the runner's height: over open floor a jump clears it; under a
// ceiling 20 px above the runner's head nothing does, and the spike is taken out of play as it enters.
TEST_F(RunScreenTest, IceSpikeThatNoPlayEscapesIsTakenOutAsItWouldComeIn)
{
    const float floorY = 600;
    const float runnerY = floorY - TestAllegro::RUN_FRAME_H + 1;
    const Platform lowCeiling = TestAllegro::platformAt(0, runnerY - 20 - TestAllegro::TILE_H, 31);
    const Platform floor = TestAllegro::platformAt(0, floorY, 80);
    struct Case
    {
        const char* name;
        std::vector<Platform> platforms;
        bool comesIn;
    };
    const Case cases[] = {{"open floor", {floor}, true}, {"low ceiling", {lowCeiling, floor}, false}};
    for (const Case& c : cases)
    {
        holdWorldSpeed(-2);
        platforms() = c.platforms;
        placeRunner(runnerY);
        icespikeActive() = true;
        const float spikeY = runnerY + TestAllegro::RUN_FRAME_H / 2 - icespike().m_spriteH / 2;
        icespike().m_position = Vector(SCREEN_WIDTH + 1, spikeY);
        screen->update();
        EXPECT_EQ(icespike().inPlay(), c.comesIn) << c.name;
        EXPECT_TRUE(icespikeActive()) << c.name << ": flies on, so that the next spike starts as before";
        EXPECT_EQ(icespike().m_position.x, SCREEN_WIDTH - 6) << c.name;
        EXPECT_EQ(icespike().m_position.y, spikeY) << c.name;
    }
}

// With d = 2500 / speed truncated, an attempt is due when r is a multiple of |d|; a stopped world
// has no finite d and attempts only on r = 0.
TEST_F(RunScreenTest, ObstacleAttemptChanceFollowsTheWorldSpeed)
{
    struct Case
    {
        float speed;
        int r;
        bool due;
    };
    const Case cases[] = {
        {-2, 0, true},          {-2, 1250, true},       {-2, 2500, true},       {-2, 1249, false},
        {-2.005f, 1246, true},  {-2.005f, 1250, false}, {-8, 312, true},        {-8, 313, false},
        {-12.000229f, 208, true}, {-12.000229f, 209, false}, {0, 0, true},      {0, 1, false},
        {0, 1250, false},       {0, RAND_MAX, false},
    };
    for (const Case& c : cases)
    {
        Allegro::PLAYER_VELOCITY = c.speed;
        EXPECT_EQ(GameScreen::obstacleAttemptDue(c.r), c.due) << "speed " << c.speed << ", r " << c.r;
    }
}

struct SpawnCase
{
    const char* name;
    float newestX;
    bool attemptDue;
    bool successorThisTick;
    bool spawned;
    bool hazardsInPlay;
};

// One 50 x 40 picture for all six obstacles; the newest platform is 15 tiles (480 px) long and
// moves by 2 in the pass before the obstacle is placed against it.
const SpawnCase SPAWN_CASES[] = {
    {"fits", 1002, true, false, true, false},
    {"fits with half a pixel to spare", 852.5f, true, false, true, false},
    {"right end exactly 1280 + picture width", 852, true, false, false, false},
    {"newest has not come in", 1282, true, false, false, false},
    {"attempt not due", 1002, false, false, false, false},
    {"a successor joins on the same tick", 500, true, true, false, false},
    {"snowball and spike already in play", 1002, true, false, true, true},
};

// Finds a seed whose tick starts no snowfall, snowball or spike, then (after the successor's two
// draws, if any) an obstacle number that is or is not a multiple of 1250.
unsigned seedForObstacleDraw(bool successorThisTick, bool attemptDue)
{
    for (unsigned seed = 1;; ++seed)
    {
        srand(seed);
        const bool snowfall = rand() % 1000 == 0;
        const bool snowball = rand() % 400 == 0;
        const bool spike = rand() % 800 == 0;
        if (successorThisTick)
        {
            rand();
            rand();
        }
        const bool due = rand() % 1250 == 0;
        if (!snowfall && !snowball && !spike && due == attemptDue)
        {
            return seed;
        }
    }
}

TEST_F(RunScreenTest, ObstacleStartsOnTheNewestPlatformBeforeItsSuccessorJoins)
{
    ALLEGRO_BITMAP* picture = TestAllegro::bitmap(50, 40);
    for (ALLEGRO_BITMAP** slot : Obstacle::PICTURES)
    {
        *slot = picture;
    }
    for (const SpawnCase& c : SPAWN_CASES)
    {
        SCOPED_TRACE(c.name);
        screen->newGame();
        holdWorldSpeed(-2);
        usePlatforms({TestAllegro::platformAt(c.newestX, 500, 15)});
        if (c.successorThisTick)
        {
            platforms()[0].length = 10;
        }
        snowballActive() = c.hazardsInPlay;
        icespikeActive() = c.hazardsInPlay;
        snowball().m_position = Vector(600, 300);
        icespike().m_position = Vector(6400, 300);
        const unsigned seed = seedForObstacleDraw(c.successorThisTick, c.attemptDue);
        srand(seed);
        const int draws = 3 + (c.successorThisTick ? 2 : 0) + 1 + (c.attemptDue ? 1 : 0);
        for (int i = 0; i < draws; ++i)
        {
            rand();
        }
        const int nextDraw = rand();

        srand(seed);
        screen->update();
        EXPECT_EQ(rand(), nextDraw) << "the tick's draws: one each for snowfall, snowball, spike and "
                                       "obstacle, two for a successor, one for a picture";
        ASSERT_EQ(obstacles().size(), c.spawned ? 1u : 0u);
        EXPECT_EQ(platforms().size(), c.successorThisTick ? 2u : 1u);
        if (c.spawned)
        {
            EXPECT_EQ(obstacles()[0].m_position.x, 1278.0f) << "moved once in the tick it starts";
            EXPECT_EQ(obstacles()[0].m_position.y, 460.0f) << "bottom edge on the platform's top";
        }
    }
}

// Finds a seed whose tick starts no snowfall or spike and whose obstacle number makes an attempt at
// a world speed of 8 (a multiple of 2500 / 8, truncated).
unsigned seedForObstacleAttemptAtSpeedEight()
{
    for (unsigned seed = 1;; ++seed)
    {
        srand(seed);
        const bool snowfall = rand() % 1000 == 0;
        rand();
        const bool spike = rand() % 800 == 0;
        if (!snowfall && !spike && rand() % 312 == 0)
        {
            return seed;
        }
    }
}

// At a world speed of 8 the runner stands on a long floor with a 104 x 104 obstacle at x = 960, and
// a second one would come in at the right edge, 216 px behind it. Either alone is jumped, and so
// are both with nothing else about. A ball that has just started drops in above them: one jump
// over the ball and the first obstacle leaves no room before the second, so that one is left out.
// A ball that started half a second earlier is past before they come.
TEST_F(RunScreenTest, ObstacleThatLeavesNoEscapeFromABallInPlayIsLeftOut)
{
    const struct
    {
        const char* name;
        bool ballInPlay;
        int ballUpdates;
        bool secondComesIn;
    } cases[] = {
        {"a ball that has just started", true, 2, false},
        {"no ball", false, 2, true},
        {"a ball half a second further on", true, 30, true},
    };
    ALLEGRO_BITMAP* picture = TestAllegro::bitmap(104, 104);
    for (ALLEGRO_BITMAP** slot : Obstacle::PICTURES)
    {
        *slot = picture;
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        screen->newGame();
        holdWorldSpeed(-8);
        usePlatforms({TestAllegro::platformAt(0, 600, 60)});
        placeRunner(600 - TestAllegro::RUN_FRAME_H + Player::LANDING_SINK);
        obstacles().assign({obstacleOfSize(104, 104, 960, 600 - 104)});
        snowballActive() = c.ballInPlay;
        snowball().init();
        for (int i = 0; i < c.ballUpdates; ++i)
        {
            snowball().update();
        }
        const unsigned seed = seedForObstacleAttemptAtSpeedEight();
        srand(seed);
        for (int i = 0; i < 5; ++i)
        {
            rand();
        }
        const int nextDraw = rand();

        srand(seed);
        screen->update();
        EXPECT_EQ(rand(), nextDraw) << "the same draws whether the obstacle comes in or not";
        ASSERT_EQ(obstacles().size(), c.secondComesIn ? 2u : 1u);
        EXPECT_TRUE(player().m_alive);
    }
}

TEST_F(RunScreenTest, StoppedWorldStartsNoObstacleOnTheNewestPlatform)
{
    holdWorldSpeed(0);
    usePlatforms({TestAllegro::platformAt(1000, 500, 15)});
    for (int i = 0; i < 5000; ++i)
    {
        screen->update();
    }
    EXPECT_TRUE(obstacles().empty());
    EXPECT_EQ(platforms()[0].m_position.x, 1000.0f);
}

struct HitCase
{
    float speed;
    int width;
    int height;
    float speedAfter;
};

// The obstacle is placed where the world speed brings it onto the runner's box in the pass.
TEST_F(RunScreenTest, SmallObstacleSlowsTheWorldButNeverBelowTwo)
{
    const HitCase cases[] = {
        {-8, 60, 80, -3.2f}, {-3, 50, 50, -2.0f}, {-2, 30, 30, -2.0f}, {-12, 99, 100, -2.1f}, {-11, 30, 30, -10.1f},
    };
    for (const HitCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", " << c.width << " x " << c.height);
        screen->newGame();
        holdWorldSpeed(c.speed);
        useDistantPlatformOnly();
        placeRunner(300);
        obstacles().assign({obstacleOfSize(c.width, c.height, 100 - c.speed, 320)});
        screen->update();
        EXPECT_FLOAT_EQ(Allegro::PLAYER_VELOCITY, c.speedAfter);
        EXPECT_TRUE(obstacles().empty());
        EXPECT_TRUE(player().m_alive);
        EXPECT_EQ(player().m_state, Player::PLAYER_HIT);
        EXPECT_EQ(player().m_image, GameContent::BMP_GAME_PLAYER_HIT);
        EXPECT_EQ(player().m_spriteW, TestAllegro::RUN_FRAME_W);
        EXPECT_EQ(player().m_spriteH, TestAllegro::RUN_FRAME_H);
        EXPECT_EQ(player().m_position.x, 80.0f) << "not pushed back";
    }
}

// The obstacle is built by the game from a picture of the given size, so its area is the game's
// own; one square pixel below the limit it slows the world, at the limit it ends the run.
TEST_F(RunScreenTest, ObstacleSlowsJustBelowTheFatalAreaAndEndsTheRunAtIt)
{
    struct Case
    {
        int width;
        int height;
        bool fatal;
    };
    const Case cases[] = {{99, 101, false}, {101, 99, false}, {100, 100, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        screen->newGame();
        holdWorldSpeed(-8);
        useDistantPlatformOnly();
        placeRunner(300);
        ALLEGRO_BITMAP* picture = TestAllegro::bitmap(c.width, c.height);
        for (ALLEGRO_BITMAP** slot : Obstacle::PICTURES)
        {
            *slot = picture;
        }
        Obstacle obstacle;
        obstacle.m_position = Vector(108, 320);
        obstacles().assign({obstacle});
        screen->update();
        EXPECT_EQ(player().m_alive, !c.fatal);
        EXPECT_EQ(runIsOver(), c.fatal);
        EXPECT_EQ(obstacles().empty(), !c.fatal) << "a small obstacle is taken away when hit";
        EXPECT_FLOAT_EQ(Allegro::PLAYER_VELOCITY, c.fatal ? -8.0f : -2.0f);
    }
}

// The second obstacle follows a removed one and is still handled in the same pass; the third,
// untouched, moves at the speed the hits have left.
TEST_F(RunScreenTest, TwoSmallObstaclesInOnePassEachSlowTheWorld)
{
    holdWorldSpeed(-11);
    useDistantPlatformOnly();
    placeRunner(300);
    obstacles().assign({obstacleOfSize(60, 80, 111, 320), obstacleOfSize(40, 50, 101, 300),
                        obstacleOfSize(30, 30, 900, 300)});
    screen->update();
    EXPECT_FLOAT_EQ(Allegro::PLAYER_VELOCITY, -11 + 4.8f + 2.0f);
    ASSERT_EQ(obstacles().size(), 1u);
    EXPECT_FLOAT_EQ(obstacles()[0].m_position.x, 900 - 4.2f);
    EXPECT_EQ(player().m_state, Player::PLAYER_HIT);
    EXPECT_EQ(player().m_animationFrameCount, 0);
}

TEST_F(RunScreenTest, TwoLargeObstaclesInOnePassRecordTheRunOnce)
{
    holdWorldSpeed(-2);
    useDistantPlatformOnly();
    placeRunner(300);
    Allegro::PLAYER_SCORE = 99.7f;
    obstacles().assign({obstacleOfSize(100, 100, 102, 280), obstacleOfSize(120, 110, 92, 250)});
    screen->update();
    EXPECT_FALSE(player().m_alive);
    EXPECT_TRUE(runIsOver());
    EXPECT_EQ(timesRecorded(99), 1);
    EXPECT_EQ(obstacles().size(), 2u) << "fatal obstacles stay where they are";
    EXPECT_EQ(Allegro::PLAYER_VELOCITY, -2.0f);
}

TEST_F(RunScreenTest, ObstacleWhollyLeftOfTheWindowLeavesTheList)
{
    struct Case
    {
        float x;
        bool kept;
    };
    // 30 px wide, moving by 2.
    const Case cases[] = {{-28, false}, {-27.5f, true}, {-20, true}};
    for (const Case& c : cases)
    {
        holdWorldSpeed(-2);
        useDistantPlatformOnly();
        obstacles().assign({obstacleOfSize(30, 30, c.x, 600)});
        screen->update();
        EXPECT_EQ(obstacles().size(), c.kept ? 1u : 0u) << "x " << c.x;
    }
}

// Finds a seed whose first draw starts a snowfall and whose second makes it 10 seconds long.
unsigned seedForShortestSnowfall()
{
    for (unsigned seed = 1;; ++seed)
    {
        srand(seed);
        const bool starts = rand() % 1000 == 0;
        if (starts && rand() % 50 == 0)
        {
            return seed;
        }
    }
}

// With two ticks per frame, a 600-frame snowfall still shows in exactly 600 frames.
TEST_F(RunScreenTest, SnowfallLastsItsCountOfDrawnFrames)
{
    useTinyBackground();
    srand(seedForShortestSnowfall());
    screen->update();
    ASSERT_EQ(snowTimer(), 600);
    int framesWithSnow = 0;
    for (int frame = 1; frame <= 601; ++frame)
    {
        if (frame > 1)
        {
            screen->update();
            screen->update();
        }
        const auto flake = std::find_if(snow().particles.begin(), snow().particles.end(), [](const Particle& p) {
            return p.position.x >= 0 && p.position.x < SCREEN_WIDTH && p.position.y >= 20 &&
                   p.position.y < SCREEN_HEIGHT;
        });
        ASSERT_NE(flake, snow().particles.end());
        const Vector centre = flake->position;
        ALLEGRO_BITMAP* canvas = drawOnCanvas(*screen);
        const bool snowShown = isSnowGrey(al_get_pixel(canvas, static_cast<int>(centre.x), static_cast<int>(centre.y)));
        if (snowShown)
        {
            ++framesWithSnow;
        }
        EXPECT_EQ(snowShown, frame <= 600) << "frame " << frame;
    }
    EXPECT_EQ(framesWithSnow, 600);
}

TEST_F(RunScreenTest, SnowKeepsThreeHundredFlakesAfterEveryTick)
{
    snowTimer() = 1000000;
    const Vector firstFlake = snow().particles[0].position;
    for (int tick = 0; tick < 2000; ++tick)
    {
        screen->update();
        ASSERT_EQ(snow().particles.size(), 300u) << "tick " << tick;
    }
    EXPECT_NE(snow().particles[0].position.x, firstFlake.x);
}

// The benchmarks and the level checker play copies of a run: a copy's platforms, obstacles and
// runner are its own, so playing it leaves the original where it was.
TEST_F(RunScreenTest, PlayingACopyLeavesTheOriginalAsItWas)
{
    useTinyBackground();
    for (int tick = 0; tick < 300; ++tick)
    {
        screen->update();
    }
    Obstacle standing;
    standing.m_position = Vector(900, 100);
    obstacles().push_back(standing);
    const std::vector<Platform> platformsBefore = platforms();
    const std::vector<Obstacle> obstaclesBefore = obstacles();
    const Vector runnerBefore = player().m_position;
    GameScreen copy = *screen;
    for (int tick = 0; tick < 100; ++tick)
    {
        copy.update();
    }
    ASSERT_EQ(platforms().size(), platformsBefore.size());
    for (size_t i = 0; i < platformsBefore.size(); ++i)
    {
        EXPECT_EQ(platforms()[i].m_position.x, platformsBefore[i].m_position.x) << "platform " << i;
    }
    ASSERT_EQ(obstacles().size(), obstaclesBefore.size());
    for (size_t i = 0; i < obstaclesBefore.size(); ++i)
    {
        EXPECT_EQ(obstacles()[i].m_position.x, obstaclesBefore[i].m_position.x) << "obstacle " << i;
    }
    EXPECT_EQ(player().m_position.y, runnerBefore.y);
    EXPECT_NE(copy.player.m_position.y, runnerBefore.y) << "the copy's runner should have moved";
}

// The stream's rules after every tick of long runs at every speed: never empty, ordered with
// gaps of at least 80 px, no platform more than a jump above the one before it nor above the
// highest top a standing runner fits under. A successor joins at
// x = 1280 once its predecessor's right end is at or left of 1200 after the pass.
TEST_F(RunScreenTest, PlatformStreamKeepsItsShapeOverALongRun)
{
    for (unsigned seed : {5u, 77u, 901u})
    {
        srand(seed);
        screen->newGame();
        // The runner drops out of the world at once, so nothing stops or slows it.
        player().m_position.y = 5000;
        int successors = 0;
        for (int tick = 1; tick <= 12000; ++tick)
        {
            screen->update();
            const std::vector<Platform>& stream = platforms();
            ASSERT_FALSE(stream.empty()) << "seed " << seed << ", tick " << tick;
            ASSERT_LT(stream.size(), 16u) << "seed " << seed << ", tick " << tick;
            for (size_t i = 1; i < stream.size(); ++i)
            {
                const Platform& before = stream[i - 1];
                const Platform& after = stream[i];
                const double gap = static_cast<double>(after.m_position.x) - before.m_position.x - before.width();
                ASSERT_GE(gap, 80.0 - 0.01) << "seed " << seed << ", tick " << tick;
                ASSERT_GE(after.m_position.y, before.m_position.y - Player::MAX_JUMP_HEIGHT);
                ASSERT_GE(after.m_position.y, GameScreen::HIGHEST_PLATFORM_TOP);
                ASSERT_LE(after.m_position.y, 719.0f - TestAllegro::TILE_H);
            }
            const Platform& newest = stream.back();
            if (tick > 1 && newest.m_position.x == SCREEN_WIDTH)
            {
                ++successors;
                const Platform& before = stream[stream.size() - 2];
                const double gap = SCREEN_WIDTH - (static_cast<double>(before.m_position.x) + before.width());
                ASSERT_GE(gap, 80.0) << "seed " << seed << ", tick " << tick;
                ASSERT_LT(gap, 80.0 - Allegro::PLAYER_VELOCITY + 1e-3) << "seed " << seed << ", tick " << tick;
            }
        }
        EXPECT_GT(successors, 100);
        EXPECT_FLOAT_EQ(Allegro::PLAYER_VELOCITY, TOP_SPEED);
    }
}

// Tens of thousands of ticks of random play: jumps pressed and released at random, now and then
// a stopped world, the die key or an obstacle just ahead of the runner, a new run after every
// death, a frame drawn every few ticks.
TEST_F(RunScreenTest, LongRandomPlayStaysWithinBounds)
{
    useTinyBackground();
    std::mt19937 input(2024);
    std::uniform_int_distribution<int> roll(0, 9999);
    srand(99);
    screen->newGame();
    int runs = 1;
    int stoppedTicks = 0;
    int hitTicks = 0;
    for (int tick = 1; tick <= 40000; ++tick)
    {
        const int action = roll(input);
        if (action < 300)
        {
            player().jump();
        }
        else if (action < 500)
        {
            player().cancelJump();
        }
        else if (action == 500)
        {
            holdWorldSpeed(0);
        }
        else if (action == 501)
        {
            player().die();
        }
        else if (action < 520)
        {
            Obstacle ahead;
            ahead.m_position = Vector(140, player().m_position.y);
            obstacles().push_back(ahead);
        }
        screen->update();
        if (tick % 40 == 0)
        {
            drawOnCanvas(*screen);
        }
        ASSERT_FALSE(platforms().empty()) << "tick " << tick;
        ASSERT_LT(platforms().size(), 16u) << "tick " << tick;
        ASSERT_LT(obstacles().size(), 16u) << "tick " << tick;
        if (snowTimer() > 0)
        {
            ASSERT_EQ(snow().particles.size(), 300u) << "tick " << tick;
        }
        stoppedTicks += Allegro::PLAYER_VELOCITY == 0;
        hitTicks += player().m_state == Player::PLAYER_HIT;
        if (runIsOver())
        {
            Game::GAMESTATE = Game::STATE_GAME;
            screen->newGame();
            ++runs;
        }
    }
    EXPECT_GT(runs, 10);
    EXPECT_GT(stoppedTicks, 0);
    EXPECT_GT(hitTicks, 0);
}
}
