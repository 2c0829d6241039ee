/*
 * Drives the runner through starting, jumping, landing, running into things, being hit, dying and
 * drawing. The tests write the player's fields to set up a situation, call methods such as update,
 * collide, jump or takeHit, and read the fields back. Several effects land in globals instead: the
 * world speed in Allegro, Game::GAMESTATE and the table in Highscores. update moves the runner,
 * collide settles its contact with a platform, and draw, not update, advances the frame count that
 * paces the animation.
 */
#include "Game.h"
#include "GameContent.h"
#include "Obstacle.h"
#include "Platform.h"
#include "Player.h"
#include "TestAllegro.h"
#include "allegro.h"

#include <allegro5/allegro_primitives.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
using TestAllegro::JUMP_FRAME_H;
using TestAllegro::JUMP_FRAME_W;
using TestAllegro::RUN_FRAME_H;
using TestAllegro::RUN_FRAME_W;

class PlayerTest : public ::testing::Test
{
protected:
    // Constructed before SetUp makes the player and destroyed after TearDown deletes it, so the
    // player's whole life falls inside it.
    TestAllegro::TestRun run{3};
    Player* player = nullptr;

    void SetUp() override
    {
        player = new Player();
    }

    void TearDown() override
    {
        delete player;
    }

    // Puts the runner where a landing from the running sheet leaves it: frame bottom 1 px inside.
    void standOn(const Platform& platform)
    {
        player->m_image = GameContent::BMP_GAME_PLAYER_RUN;
        player->m_state = Player::PLAYER_RUN;
        player->m_spriteW = RUN_FRAME_W;
        player->m_spriteH = RUN_FRAME_H;
        // On a top of 400 this gives y = 337 and a bottom at 401. The pixel of overlap is what
        // collide needs to find the platform again; edges that merely abut are no contact.
        player->m_position = Vector(80, platform.m_position.y - RUN_FRAME_H + 1);
        player->m_velocity = Vector(0, 0);
        player->m_onGround = true;
    }

    // The runner's share of one tick of the run screen: its update, the contact with the one
    // platform and the ground test.
    void tick(const Platform& platform)
    {
        // The update comes first, so contact is judged at the new position. collide sets
        // m_onGround on a landing; a side contact returns false just as no contact does, and
        // clears it here.
        player->update();
        if (!player->collide(platform))
        {
            player->m_onGround = false;
        }
    }

    static bool runIsOver()
    {
        return Game::GAMESTATE == Game::STATE_OVER;
    }

    static int timesRecorded(int score)
    {
        return static_cast<int>(std::count(std::begin(Highscores::ordenedHighscores),
                                           std::end(Highscores::ordenedHighscores), score));
    }
};

TEST_F(PlayerTest, StartsARunFallingInTheJumpPoseAtTheTopLeft)
{
    player->m_alive = false;
    player->m_onGround = true;
    player->m_jumping = true;
    player->m_gameFrameCount = 17;
    player->m_sPosition = Vector(96, 0);
    player->init();
    EXPECT_TRUE(player->m_alive);
    EXPECT_FALSE(player->m_onGround);
    EXPECT_FALSE(player->m_jumping);
    EXPECT_EQ(player->m_image, GameContent::BMP_GAME_PLAYER_JUMP);
    EXPECT_EQ(player->m_state, Player::PLAYER_JUMP);
    EXPECT_EQ(player->m_spriteW, JUMP_FRAME_W);
    EXPECT_EQ(player->m_spriteH, JUMP_FRAME_H);
    EXPECT_EQ(player->m_gameFrameCount, 0);
    EXPECT_EQ(player->m_animationFrameCount, 0);
    EXPECT_EQ(player->m_position.x, 30.0f);
    EXPECT_EQ(player->m_position.y, 0.0f);
    EXPECT_EQ(player->m_sPosition.x, 0.0f);
    player->update();
    EXPECT_EQ(player->m_position.x, 80.0f);
    EXPECT_EQ(player->m_velocity.y, 0.5f);
}

// Rises 9.5 px per update from the second update under power, loses the power at 152 px on the
// 17th, then coasts 9, 8.5 ... 0.5 px up to 237.5 px above the lifted start on the 35th.
TEST_F(PlayerTest, HeldJumpRisesUnderPowerThenCoastsToItsPeak)
{
    standOn(TestAllegro::platformAt(0, 400, 10));
    player->jump();
    // From 337 the lift is 70 - 64 + 1 = 7 px. It puts the taller jump frame's bottom at 400, just
    // abutting the platform, so that the runner starts the jump clear of it.
    ASSERT_EQ(player->m_position.y, 330.0f) << "lifted by jump height - run height + 1";
    EXPECT_EQ(player->m_jumpY0, 330);
    EXPECT_EQ(player->m_state, Player::PLAYER_JUMP);
    EXPECT_EQ(player->m_spriteH, JUMP_FRAME_H);
    EXPECT_FALSE(player->m_onGround);

    std::vector<float> rise;
    std::vector<bool> powered;
    for (int update = 1; update <= 40; ++update)
    {
        player->update();
        ASSERT_EQ(player->m_position.x, 80.0f);
        rise.push_back(330.0f - player->m_position.y);
        powered.push_back(player->m_jumping);
    }
    EXPECT_EQ(rise[0], 0.0f) << "the first update does not move yet";
    for (int update = 2; update <= 17; ++update)
    {
        EXPECT_EQ(rise[update - 1], 9.5f * (update - 1)) << "update " << update;
    }
    EXPECT_TRUE(powered[15]) << "still powered after update 16, at 142.5 px";
    EXPECT_FALSE(powered[16]) << "power ends on update 17, at 152 px";
    EXPECT_EQ(rise[16], 152.0f);
    EXPECT_LT(rise[33], 237.5f);
    // Coasting adds 9 + 8.5 + ... + 0.5 = 85.5 px in 18 updates, so the peak is 152 + 85.5 = 237.5
    // px on update 17 + 18 = 35.
    EXPECT_EQ(rise[34], 237.5f) << "peak on update 35";
    EXPECT_EQ(*std::max_element(rise.begin(), rise.end()), 237.5f);
    EXPECT_LT(rise[39], 237.5f) << "falling again";
}

TEST_F(PlayerTest, TapJumpSinksBackAndLandsInTheThirdTick)
{
    const Platform platform = TestAllegro::platformAt(0, 400, 10);
    standOn(platform);
    player->jump();
    player->cancelJump();
    for (int t = 1; t <= 2; ++t)
    {
        tick(platform);
        EXPECT_FALSE(player->m_onGround) << "tick " << t;
        EXPECT_EQ(player->m_state, Player::PLAYER_JUMP) << "tick " << t;
        EXPECT_LE(player->m_position.y, 330.5f) << "no rise, tick " << t;
        EXPECT_GE(player->m_position.y, 330.0f) << "no rise, tick " << t;
    }
    tick(platform);
    EXPECT_TRUE(player->m_onGround);
    EXPECT_EQ(player->m_state, Player::PLAYER_RUN);
    EXPECT_EQ(player->m_image, GameContent::BMP_GAME_PLAYER_RUN);
    // 337 again: sinking 7 px with the 70 px frame ends where standOn puts the 64 px frame with 1
    // px.
    EXPECT_EQ(player->m_position.y, 400.0f - JUMP_FRAME_H + 7);
}

TEST_F(PlayerTest, JumpIsIgnoredInTheAir)
{
    // m_onGround is still false, as a fresh player has it, which is what makes jump do nothing;
    // position and speed must both survive the call.
    player->m_position = Vector(80, 200);
    player->m_velocity = Vector(0, 3);
    player->jump();
    EXPECT_FALSE(player->m_jumping);
    EXPECT_EQ(player->m_position.y, 200.0f);
    EXPECT_EQ(player->m_velocity.y, 3.0f);
}

struct LandingCase
{
    const char* name;
    void (*prepare)(Player&);
    // The values used, 333 with the 70 px frame and 339 with the 64 px one, both put the frame's
    // bottom at 403, 3 px inside the platform.
    float yBefore;
    float yAfter;
    int counterAfter;
    float framePositionAfter;
};

// init already leaves the runner in the jump state, so nothing is left to prepare.
void fromJump(Player&)
{
}

// A counter of 5 and frame 4 are values a reset would change, so a landing that restarts the
// animation is noticed. Position, speed and m_spriteW stay as they are.
void walkedOffAnEdge(Player& player)
{
    player.m_image = GameContent::BMP_GAME_PLAYER_RUN;
    player.m_state = Player::PLAYER_RUN;
    player.m_spriteH = RUN_FRAME_H;
    player.m_animationFrameCount = 5;
    player.m_sPosition.x = 4 * RUN_FRAME_W;
}

void hitWhileRunning(Player& player)
{
    walkedOffAnEdge(player);
    player.takeHit();
}

// The hit keeps the 70 px jump frame but ends the jump state, so the landing sinks 1 px, not 7:
// 400 - 70 + 1 = 331.
void hitWhileJumping(Player& player)
{
    player.takeHit();
}

// Platform top at 400. A landing sinks the frame 7 px in from the jump state, 1 px otherwise,
// measured with the frame height shown at that moment.
const LandingCase LANDING_CASES[] = {
    {"from the jump state", fromJump, 333, 400 - 70 + 7, 0, 0},
    {"running off an edge keeps its step", walkedOffAnEdge, 339, 400 - 64 + 1, 5, 4 * 48},
    {"hit while running", hitWhileRunning, 339, 400 - 64 + 1, 0, 0},
    {"hit while jumping", hitWhileJumping, 333, 400 - 70 + 1, 0, 0},
};

TEST_F(PlayerTest, LandingPutsTheRunnerOnThePlatformWithTheRunningSheet)
{
    for (const LandingCase& c : LANDING_CASES)
    {
        player->init();
        c.prepare(*player);
        player->m_position = Vector(80, c.yBefore);
        player->m_velocity = Vector(0, 4);
        player->m_jumping = true;
        EXPECT_TRUE(player->collide(TestAllegro::platformAt(0, 400, 10))) << c.name;
        EXPECT_EQ(player->m_position.y, c.yAfter) << c.name;
        EXPECT_EQ(player->m_position.x, 80.0f) << c.name;
        EXPECT_TRUE(player->m_onGround) << c.name;
        EXPECT_FALSE(player->m_jumping) << c.name;
        EXPECT_EQ(player->m_velocity.x, 0.0f) << c.name;
        EXPECT_EQ(player->m_velocity.y, 0.0f) << c.name;
        EXPECT_EQ(player->m_state, Player::PLAYER_RUN) << c.name;
        EXPECT_EQ(player->m_image, GameContent::BMP_GAME_PLAYER_RUN) << c.name;
        EXPECT_EQ(player->m_spriteW, RUN_FRAME_W) << c.name;
        EXPECT_EQ(player->m_spriteH, RUN_FRAME_H) << c.name;
        EXPECT_EQ(player->m_animationFrameCount, c.counterAfter) << c.name;
        EXPECT_EQ(player->m_sPosition.x, c.framePositionAfter) << c.name;
    }
}

TEST_F(PlayerTest, StandingRunnerTouchesItsPlatformOnEveryPassWithoutChange)
{
    const Platform platform = TestAllegro::platformAt(0, 400, 10);
    walkedOffAnEdge(*player);
    player->m_position = Vector(80, 380);
    player->m_velocity = Vector(0, 2);
    ASSERT_TRUE(player->collide(platform));
    ASSERT_EQ(player->m_position.y, 337.0f) << "frame bottom at 401";
    // Later passes find the 1 px overlap, report contact and leave the runner in the same place;
    // the counter staying at 5 shows that repeated contact does not restart the running animation.
    for (int pass = 0; pass < 3; ++pass)
    {
        EXPECT_TRUE(player->collide(platform));
        EXPECT_EQ(player->m_position.y, 337.0f);
        EXPECT_TRUE(player->m_onGround);
        EXPECT_EQ(player->m_animationFrameCount, 5);
    }
}

TEST_F(PlayerTest, RisingIntoAPlatformStopsUnderItsUnderside)
{
    // The runner's top starts 2 px inside the platform, whose underside is at 200 + 32 = 232.
    // Contact is reported as true although the runner does not end on the ground, and the jump's
    // power is cut so that it cannot push up again.
    player->m_position = Vector(80, 230);
    player->m_velocity = Vector(0, -5);
    player->m_jumping = true;
    EXPECT_TRUE(player->collide(TestAllegro::platformAt(0, 200, 10)));
    EXPECT_EQ(player->m_position.y, 232.0f) << "top at the underside of the 32 px tile";
    EXPECT_EQ(player->m_velocity.y, 0.0f);
    EXPECT_FALSE(player->m_jumping);
    EXPECT_FALSE(player->m_onGround);
    EXPECT_EQ(player->m_state, Player::PLAYER_JUMP);
}

TEST_F(PlayerTest, NoOverlapChangesNothing)
{
    player->m_position = Vector(80, 400 - JUMP_FRAME_H);
    player->m_velocity = Vector(0, 4);
    EXPECT_FALSE(player->collide(TestAllegro::platformAt(0, 400, 10))) << "frame bottom only abuts the top edge";
    EXPECT_EQ(player->m_position.y, 330.0f);
    EXPECT_EQ(player->m_velocity.y, 4.0f);
    EXPECT_FALSE(player->m_onGround);
}

// Platform from x = 100 at y = 300; the runner's right edge reaches 28 px past its left edge.
// Reaching at least as far below its top edge is a side contact.
TEST_F(PlayerTest, RunningIntoASideStopsTheWorld)
{
    struct Case
    {
        float y;
        bool side;
    };
    // The bottom is at y + 64: 263 reaches 27 px below the top edge and lands, 264 reaches 28,
    // equal to the sideways reach of 80 + 48 - 100, and already counts as a side.
    const Case cases[] = {{263, false}, {264, true}, {265, true}, {330, true}};
    for (const Case& c : cases)
    {
        Allegro::PLAYER_VELOCITY = -5;
        Allegro::PLAYER_ACCEL = -0.005f;
        walkedOffAnEdge(*player);
        player->m_position = Vector(80, c.y);
        player->m_velocity = Vector(0, 3);
        const bool contact = player->collide(TestAllegro::platformAt(100, 300, 10));
        // A side contact is reported as false, so a caller's ground test does not take the runner
        // for standing.
        EXPECT_EQ(contact, !c.side) << "y " << c.y;
        if (c.side)
        {
            // Pushed back to 52, where its right edge meets the platform's left one; height and
            // fall speed stay, so the runner can go on falling beside the platform.
            EXPECT_EQ(player->m_position.x, 100.0f - RUN_FRAME_W) << "y " << c.y;
            EXPECT_EQ(player->m_position.y, c.y);
            EXPECT_EQ(player->m_velocity.y, 3.0f);
            EXPECT_EQ(Allegro::PLAYER_VELOCITY, 0.0f);
            EXPECT_EQ(Allegro::PLAYER_ACCEL, 0.0f);
        }
        else
        {
            EXPECT_EQ(Allegro::PLAYER_VELOCITY, -5.0f) << "a landing leaves the world alone";
        }
    }
    // The last case was a side contact. With the acceleration at zero too, updates cannot build
    // the speed up again, while x returns from 52 to 80.
    for (int i = 0; i < 100; ++i)
    {
        player->update();
    }
    EXPECT_EQ(Allegro::PLAYER_VELOCITY, 0.0f) << "the world stays stopped";
    EXPECT_EQ(player->m_position.x, 80.0f);
}

TEST_F(PlayerTest, WorldSpeedsUpToItsTopAndStaysThere)
{
    player->m_position = Vector(80, 300);
    player->m_onGround = true;
    for (int i = 0; i < 1999; ++i)
    {
        player->update();
    }
    EXPECT_GT(Allegro::PLAYER_VELOCITY, -12.0f);
    player->update();
    // The limit is a threshold, not a clamp: the speed reached by the update that passes -12 is
    // kept as it is, and later updates add nothing.
    EXPECT_FLOAT_EQ(Allegro::PLAYER_VELOCITY, -12.000229f);
    const float top = Allegro::PLAYER_VELOCITY;
    for (int i = 0; i < 1000; ++i)
    {
        player->update();
    }
    EXPECT_EQ(Allegro::PLAYER_VELOCITY, top);
}

TEST_F(PlayerTest, FallEndsTheRunOnlyOnceTheTopIsBelowTheWindow)
{
    struct Case
    {
        float y;
        bool dies;
    };
    const Case cases[] = {{719, false}, {720, false}, {720.5f, true}, {900, true}};
    for (const Case& c : cases)
    {
        // Both are put back because a death leaves the runner dead and the run over for the next
        // case.
        player->init();
        Game::GAMESTATE = Game::STATE_GAME;
        player->m_position.y = c.y;
        player->update();
        EXPECT_EQ(!player->m_alive, c.dies) << "y " << c.y;
        EXPECT_EQ(runIsOver(), c.dies) << "y " << c.y;
    }
}

TEST_F(PlayerTest, DyingTwiceRecordsTheTruncatedDistanceOnce)
{
    Allegro::PLAYER_SCORE = 99.7f;
    player->die();
    EXPECT_FALSE(player->m_alive);
    EXPECT_TRUE(runIsOver());
    EXPECT_EQ(Highscores::ordenedHighscores[0], 99);
    std::ifstream written("highscores.txt");
    int best = 0;
    written >> best;
    EXPECT_EQ(best, 99) << "the table is written as soon as the run ends";
    // State and score are set so that a second recording would show, as an entry of 150 or an
    // ended run; m_alive stays false.
    Game::GAMESTATE = Game::STATE_GAME;
    Allegro::PLAYER_SCORE = 150;
    player->die();
    EXPECT_EQ(timesRecorded(99), 1);
    EXPECT_EQ(timesRecorded(150), 0);
    EXPECT_FALSE(runIsOver()) << "a second death changes nothing";
}

TEST_F(PlayerTest, ADeathWhoseScoreCannotBeWrittenSaysSoAndTheRunStillEnds)
{
    // A directory under the file's name makes opening it for writing fail without depending on
    // file permissions.
    std::filesystem::create_directory("highscores.txt");
    Allegro::PLAYER_SCORE = 42.0f;
    ::testing::internal::CaptureStderr();
    player->die();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "icerunner: could not save high scores to highscores.txt: Is a directory\n");
    EXPECT_TRUE(runIsOver());
    EXPECT_EQ(Highscores::ordenedHighscores[0], 42) << "the score is kept for the next write";
}

// The hit picture shows through the hit tick and ten more updates; the eleventh brings back the
// running sheet with its counter at 1, so the next running step shows frame 1.
TEST_F(PlayerTest, HitStateLastsTenUpdatesWithThePreviousFrameSize)
{
    struct Case
    {
        const char* name;
        void (*prepare)(Player&);
        int hitFrameH;
    };
    const Case cases[] = {{"standing", walkedOffAnEdge, RUN_FRAME_H}, {"in the jump pose", fromJump, JUMP_FRAME_H}};
    for (const Case& c : cases)
    {
        player->init();
        c.prepare(*player);
        player->m_position = Vector(80, 300);
        player->m_onGround = true;
        player->m_jumping = true;
        // Running steps its animation when the count is a multiple of 4, jumping at multiples of
        // 6. A count of 1 is neither, and nothing is drawn in the loop below, so no paced step
        // mixes with the hit's own timing.
        player->m_gameFrameCount = 1;
        player->takeHit();
        EXPECT_EQ(player->m_image, GameContent::BMP_GAME_PLAYER_HIT) << c.name;
        EXPECT_EQ(player->m_state, Player::PLAYER_HIT) << c.name;
        EXPECT_EQ(player->m_sPosition.x, 0.0f) << c.name;
        EXPECT_FALSE(player->m_jumping) << c.name;
        EXPECT_TRUE(player->m_onGround) << c.name;
        for (int update = 1; update <= 10; ++update)
        {
            player->update();
            ASSERT_EQ(player->m_state, Player::PLAYER_HIT) << c.name << ", update " << update;
            EXPECT_EQ(player->m_spriteH, c.hitFrameH) << c.name;
            EXPECT_EQ(player->m_spriteW, 48) << c.name;
        }
        player->update();
        EXPECT_EQ(player->m_state, Player::PLAYER_RUN) << c.name;
        EXPECT_EQ(player->m_image, GameContent::BMP_GAME_PLAYER_RUN) << c.name;
        EXPECT_EQ(player->m_spriteH, RUN_FRAME_H) << c.name;
        EXPECT_EQ(player->m_animationFrameCount, 1) << c.name;
        EXPECT_EQ(player->m_sPosition.x, 0.0f) << c.name;
        // A count of 4 makes the next update a stepping one: it shows the counter's frame 1, at x
        // = 48.
        player->m_gameFrameCount = 4;
        player->update();
        EXPECT_EQ(player->m_sPosition.x, static_cast<float>(RUN_FRAME_W)) << c.name;
    }
}

TEST_F(PlayerTest, JumpFromTheGroundEndsAHitAtOnce)
{
    standOn(TestAllegro::platformAt(0, 400, 10));
    player->takeHit();
    player->jump();
    EXPECT_EQ(player->m_state, Player::PLAYER_JUMP);
    EXPECT_EQ(player->m_image, GameContent::BMP_GAME_PLAYER_JUMP);
    EXPECT_EQ(player->m_spriteH, JUMP_FRAME_H);
    EXPECT_TRUE(player->m_jumping);
}

struct PacingCase
{
    const char* name;
    bool running;
    int ticksPerFrame;
    std::vector<int> framesShown;
};

// Animation steps come with the drawn frames: every 4th for running, every 6th for jumping; all
// ticks between two frames see the same count.
TEST_F(PlayerTest, AnimationIsPacedByDrawnFrames)
{
    // A step shows the counter's frame and then raises the counter. With two ticks a frame both
    // ticks see count 0 and step, so the first drawing shows 1; counts 1 to 3 step nothing, and
    // count 4 steps twice again, to 3.
    const PacingCase cases[] = {
        {"running, one tick a frame", true, 1, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3}},
        {"running, two ticks a frame", true, 2, {1, 1, 1, 1, 3, 3, 3, 3, 5, 5, 5, 5, 7}},
        {"jumping, one tick a frame", false, 1, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2}},
    };
    ALLEGRO_BITMAP* canvas = TestAllegro::bitmap(200, 200);
    al_set_target_bitmap(canvas);
    for (const PacingCase& c : cases)
    {
        player->init();
        if (c.running)
        {
            walkedOffAnEdge(*player);
            // walkedOffAnEdge leaves the counter at 5 and frame 4 on show; the expected sequences
            // start from 0.
            player->m_animationFrameCount = 0;
            player->m_sPosition.x = 0;
        }
        player->m_position = Vector(80, 100);
        player->m_onGround = true;
        std::vector<int> shown;
        for (size_t frame = 0; frame < c.framesShown.size(); ++frame)
        {
            for (int t = 0; t < c.ticksPerFrame; ++t)
            {
                player->update();
            }
            player->draw();
            shown.push_back(static_cast<int>(player->m_sPosition.x) / player->m_spriteW);
        }
        EXPECT_EQ(shown, c.framesShown) << c.name;
        EXPECT_EQ(player->m_gameFrameCount, static_cast<int>(c.framesShown.size())) << c.name;
    }
}

// Four jump frames in four colours: the runner draws the frame at m_sPosition, at its position.
TEST_F(PlayerTest, DrawsTheCurrentFrameOfItsSheet)
{
    ALLEGRO_BITMAP* sheet = TestAllegro::bitmap(4 * JUMP_FRAME_W, JUMP_FRAME_H);
    al_set_target_bitmap(sheet);
    for (int frame = 0; frame < 4; ++frame)
    {
        // Red is 60, 120, 180 and 240 from the first frame to the last, so the shade read back
        // tells which frame was drawn.
        al_draw_filled_rectangle(frame * JUMP_FRAME_W, 0, (frame + 1) * JUMP_FRAME_W, JUMP_FRAME_H,
                                 al_map_rgb(60 * (frame + 1), 0, 0));
    }
    GameContent::BMP_GAME_PLAYER_JUMP = sheet;
    player->init();
    player->m_sPosition.x = 2 * JUMP_FRAME_W;
    player->m_position = Vector(10, 20);

    ALLEGRO_BITMAP* canvas = TestAllegro::bitmap(200, 200);
    al_set_target_bitmap(canvas);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    player->draw();
    auto red = [canvas](int x, int y) {
        unsigned char r, g, b;
        al_unmap_rgb(al_get_pixel(canvas, x, y), &r, &g, &b);
        return static_cast<int>(r);
    };
    // Frame 2 has red 60 * 3 = 180. The first and last pixel of the frame are checked, then some
    // just outside it, which must have stayed black, so that a neighbouring frame spilling over
    // would show.
    EXPECT_EQ(red(10, 20), 180);
    EXPECT_EQ(red(10 + JUMP_FRAME_W - 1, 20 + JUMP_FRAME_H - 1), 180);
    EXPECT_EQ(red(10 + JUMP_FRAME_W, 20), 0);
    EXPECT_EQ(red(10, 20 + JUMP_FRAME_H), 0);
    EXPECT_EQ(red(9, 20), 0);
    EXPECT_EQ(player->m_gameFrameCount, 1);
}

// A 30 x 30 obstacle against the running box at (80, 300), 48 x 64.
TEST_F(PlayerTest, ObstacleContactIsThePlainBoxOverlap)
{
    struct Case
    {
        float x;
        float y;
        bool touches;
    };
    // The runner covers x 80 to 128 and y 300 to 364. Abutting edges are no contact, and neither
    // is half a pixel: from 50.5 the obstacle ends at 80.5 and misses, from 51 it ends at 81 and
    // touches.
    const Case cases[] = {
        {128, 300, false}, {127, 300, true}, {127, 363, true}, {127, 364, false}, {50, 300, false}, {50.5f, 271, false}, {51, 271, true},
    };
    walkedOffAnEdge(*player);
    player->m_position = Vector(80, 300);
    player->m_spriteW = RUN_FRAME_W;
    Obstacle obstacle;
    obstacle.m_image = TestAllegro::bitmap(30, 30);
    for (const Case& c : cases)
    {
        obstacle.m_position = Vector(c.x, c.y);
        EXPECT_EQ(player->collide(obstacle), c.touches) << c.x << ", " << c.y;
    }
    // Contact with an obstacle is only reported: unlike a platform's side, it neither moves the
    // runner back nor ends anything here.
    EXPECT_EQ(player->m_position.x, 80.0f);
    EXPECT_TRUE(player->m_alive);
}
}
