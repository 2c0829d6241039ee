/*
 * Drives a Game through its events and checks which screen it is on, whether it has quit, what the
 * score table holds and what gets drawn. The simpler tests hand events straight to processEvent;
 * the loop tests queue them and run handleNextEvent or loop, so the order of ticks, keys and
 * frames matters too. A screen is entered by writing Game::GAMESTATE directly, after beginning a
 * new run where one is needed. The state, scores, queue, timer and signal handlers are shared by
 * the whole process, so a test must set what it relies on and restore what would reach the next
 * one.
 */
#include "Game.h"
#include "TestAllegro.h"
#include "allegro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

namespace
{
// The event is zeroed first, so no modifier key counts as held; a test that wants Alt sets
// keyboard.modifiers itself.
ALLEGRO_EVENT keyEvent(ALLEGRO_EVENT_TYPE type, int keycode)
{
    ALLEGRO_EVENT event{};
    event.type = type;
    event.keyboard.keycode = keycode;
    return event;
}

ALLEGRO_EVENT timerEvent()
{
    ALLEGRO_EVENT event{};
    event.type = ALLEGRO_EVENT_TIMER;
    return event;
}

// Owns one Game per test.
class GameTest : public ::testing::Test
{
protected:
    // A member, so it exists before SetUp builds the Game and outlasts its deletion in TearDown.
    TestAllegro::ScratchDir scratch;
    // Owned here. A test may delete it and put a new Game in its place; TearDown deletes whichever
    // is current.
    Game* game = nullptr;

    void SetUp() override
    {
        TestAllegro::useStandardCatalogue();
        game = new Game();
        // GAMESTATE is static and would otherwise carry over from whatever ran before.
        Game::GAMESTATE = Game::STATE_START;
    }

    void TearDown() override
    {
        delete game;
        Game::GAMESTATE = Game::STATE_START;
    }

    // Jumps to a screen without the keys that lead there. Values a run resets, such as the score
    // and the speed, must be set after this call, not before.
    void enterState(short state)
    {
        // Game over follows a run, so that screen also gets a run behind it.
        if (state == Game::STATE_GAME || state == Game::STATE_OVER)
        {
            game->runScreen().newGame();
        }
        Game::GAMESTATE = state;
    }

    // The reference belongs to the current Game and dangles once that Game is deleted, so fetch it
    // again rather than keep it.
    Player& player() { return game->runScreen().player; }
};

// One key event on one screen and the outcome it must have.
struct KeyCase
{
    // Also becomes the last part of the test's name, so it must be unique and hold just letters,
    // digits and underscores.
    const char* name;
    short state;
    ALLEGRO_EVENT_TYPE type;
    int keycode;
    // Quitting leaves the screen as it was, so the rows that quit repeat their own state here.
    short expectedState;
    bool expectedQuit;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase;
// without it a failure would print the struct's raw bytes.
void PrintTo(const KeyCase& keyCase, std::ostream* out)
{
    *out << keyCase.name;
}

class GameKeys : public GameTest, public ::testing::WithParamInterface<KeyCase>
{
};

// For the row OverEscapeQuits: a run is begun, the state is set to STATE_OVER and Escape goes
// down; the state must still be STATE_OVER while hasQuit has become true.
TEST_P(GameKeys, ChangeTheScreenOnlyOnTheKeysTheScreenBinds)
{
    const KeyCase& key = GetParam();
    enterState(key.state);
    ALLEGRO_EVENT event = keyEvent(key.type, key.keycode);
    game->processEvent(event);
    EXPECT_EQ(Game::GAMESTATE, key.expectedState);
    EXPECT_EQ(game->hasQuit(), key.expectedQuit);
}

const ALLEGRO_EVENT_TYPE DOWN = ALLEGRO_EVENT_KEY_DOWN;
const ALLEGRO_EVENT_TYPE UP = ALLEGRO_EVENT_KEY_UP;
// Allegro sends KEY_CHAR for a typed character and again while the key is held, so a row with it
// stands for a key kept down.
const ALLEGRO_EVENT_TYPE CHAR = ALLEGRO_EVENT_KEY_CHAR;

// The rows that do nothing matter as much as the others: Escape is tried on all five screens and
// may quit from the start and game-over screens alone. The lambda at the end names the tests after
// their rows.
INSTANTIATE_TEST_SUITE_P(
    AllScreens, GameKeys,
    ::testing::Values(
        KeyCase{"StartSpaceOpensInstructions", Game::STATE_START, DOWN, ALLEGRO_KEY_SPACE, Game::STATE_INSTRUCTIONS, false},
        KeyCase{"StartTabOpensHighscores", Game::STATE_START, DOWN, ALLEGRO_KEY_TAB, Game::STATE_HIGHSCORE, false},
        KeyCase{"StartEscapeQuits", Game::STATE_START, DOWN, ALLEGRO_KEY_ESCAPE, Game::STATE_START, true},
        KeyCase{"StartEnterDoesNothing", Game::STATE_START, DOWN, ALLEGRO_KEY_ENTER, Game::STATE_START, false},
        KeyCase{"StartSpaceReleaseDoesNothing", Game::STATE_START, UP, ALLEGRO_KEY_SPACE, Game::STATE_START, false},
        KeyCase{"StartSpaceRepeatDoesNothing", Game::STATE_START, CHAR, ALLEGRO_KEY_SPACE, Game::STATE_START, false},
        KeyCase{"HighscoreBackspaceReturnsToStart", Game::STATE_HIGHSCORE, DOWN, ALLEGRO_KEY_BACKSPACE, Game::STATE_START, false},
        KeyCase{"HighscoreEscapeDoesNothing", Game::STATE_HIGHSCORE, DOWN, ALLEGRO_KEY_ESCAPE, Game::STATE_HIGHSCORE, false},
        KeyCase{"HighscoreSpaceDoesNothing", Game::STATE_HIGHSCORE, DOWN, ALLEGRO_KEY_SPACE, Game::STATE_HIGHSCORE, false},
        KeyCase{"InstructionsEnterStartsARun", Game::STATE_INSTRUCTIONS, DOWN, ALLEGRO_KEY_ENTER, Game::STATE_GAME, false},
        KeyCase{"InstructionsEscapeDoesNothing", Game::STATE_INSTRUCTIONS, DOWN, ALLEGRO_KEY_ESCAPE, Game::STATE_INSTRUCTIONS, false},
        KeyCase{"InstructionsBackspaceDoesNothing", Game::STATE_INSTRUCTIONS, DOWN, ALLEGRO_KEY_BACKSPACE, Game::STATE_INSTRUCTIONS, false},
        KeyCase{"RunCommaEndsTheRun", Game::STATE_GAME, DOWN, ALLEGRO_KEY_COMMA, Game::STATE_OVER, false},
        KeyCase{"RunEscapeDoesNothing", Game::STATE_GAME, DOWN, ALLEGRO_KEY_ESCAPE, Game::STATE_GAME, false},
        KeyCase{"RunTabDoesNothing", Game::STATE_GAME, DOWN, ALLEGRO_KEY_TAB, Game::STATE_GAME, false},
        KeyCase{"RunBackspaceDoesNothing", Game::STATE_GAME, DOWN, ALLEGRO_KEY_BACKSPACE, Game::STATE_GAME, false},
        KeyCase{"RunEnterDoesNothing", Game::STATE_GAME, DOWN, ALLEGRO_KEY_ENTER, Game::STATE_GAME, false},
        KeyCase{"OverSpaceStartsARun", Game::STATE_OVER, DOWN, ALLEGRO_KEY_SPACE, Game::STATE_GAME, false},
        KeyCase{"OverBackspaceReturnsToStart", Game::STATE_OVER, DOWN, ALLEGRO_KEY_BACKSPACE, Game::STATE_START, false},
        KeyCase{"OverEscapeQuits", Game::STATE_OVER, DOWN, ALLEGRO_KEY_ESCAPE, Game::STATE_OVER, true},
        KeyCase{"OverEnterDoesNothing", Game::STATE_OVER, DOWN, ALLEGRO_KEY_ENTER, Game::STATE_OVER, false},
        KeyCase{"OverCommaDoesNothing", Game::STATE_OVER, DOWN, ALLEGRO_KEY_COMMA, Game::STATE_OVER, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

struct CloseCase
{
    const char* name;
    short state;
    short expectedState;
    // True just for the run itself: on the game-over screen a close must not enter the score
    // again.
    bool recordsTheRun;
};

void PrintTo(const CloseCase& closeCase, std::ostream* out)
{
    *out << closeCase.name;
}

class GameClose : public GameTest, public ::testing::WithParamInterface<CloseCase>
{
};

// The window manager's close request quits from every screen; a run in progress is given up
// first, so its distance is in the table written at quit.
TEST_P(GameClose, QuitsFromEveryScreenAndKeepsTheRunInProgress)
{
    const CloseCase& close = GetParam();
    enterState(close.state);
    // The table is static; with all slots at 0, slot 0 shows whether this close recorded anything.
    std::fill(std::begin(Highscores::ordenedHighscores), std::end(Highscores::ordenedHighscores), 0);
    // The half tells cutting off from rounding: 37.5 must be entered as 37, not 38.
    Allegro::PLAYER_SCORE = 37.5f;
    ALLEGRO_EVENT event{};
    event.type = ALLEGRO_EVENT_DISPLAY_CLOSE;
    game->processEvent(event);
    EXPECT_TRUE(game->hasQuit());
    EXPECT_EQ(Game::GAMESTATE, close.expectedState);
    EXPECT_EQ(Highscores::ordenedHighscores[0], close.recordsTheRun ? 37 : 0);
}

// Closing during a run is the one case that also changes the screen, to STATE_OVER, because the
// run is ended first.
INSTANTIATE_TEST_SUITE_P(
    AllScreens, GameClose,
    ::testing::Values(CloseCase{"Start", Game::STATE_START, Game::STATE_START, false},
                      CloseCase{"Instructions", Game::STATE_INSTRUCTIONS, Game::STATE_INSTRUCTIONS, false},
                      CloseCase{"Highscores", Game::STATE_HIGHSCORE, Game::STATE_HIGHSCORE, false},
                      CloseCase{"Run", Game::STATE_GAME, Game::STATE_OVER, true},
                      CloseCase{"GameOver", Game::STATE_OVER, Game::STATE_OVER, false}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// For the run this also means that the first tick of a new run must not end it.
TEST_F(GameTest, TimerEventsNeverChangeTheScreen)
{
    for (short state : {Game::STATE_GAME, Game::STATE_START, Game::STATE_OVER, Game::STATE_HIGHSCORE,
                        Game::STATE_INSTRUCTIONS})
    {
        enterState(state);
        ALLEGRO_EVENT event = timerEvent();
        game->processEvent(event);
        EXPECT_EQ(Game::GAMESTATE, state);
        EXPECT_FALSE(game->hasQuit());
    }
}

// Alt+Enter is no Enter: on the instructions screen it must not start a run. With no window here,
// switching to fullscreen does nothing at all.
TEST_F(GameTest, FullscreenKeysChangeNothingOnAnyScreen)
{
    ALLEGRO_EVENT f11 = keyEvent(DOWN, ALLEGRO_KEY_F11);
    ALLEGRO_EVENT altEnter = keyEvent(DOWN, ALLEGRO_KEY_ENTER);
    // The keycode is the same as for a plain Enter; the modifier is all that tells them apart.
    altEnter.keyboard.modifiers = ALLEGRO_KEYMOD_ALT;
    for (short state : {Game::STATE_GAME, Game::STATE_START, Game::STATE_OVER, Game::STATE_HIGHSCORE,
                        Game::STATE_INSTRUCTIONS})
    {
        for (ALLEGRO_EVENT* event : {&f11, &altEnter})
        {
            // Entered anew for both events, so the second does not depend on what the first left
            // behind.
            enterState(state);
            // A known value to compare with afterwards: the key must leave the runner alone as
            // well as the screen.
            player().m_onGround = true;
            game->processEvent(*event);
            EXPECT_EQ(Game::GAMESTATE, state) << "key " << event->keyboard.keycode;
            EXPECT_FALSE(game->hasQuit());
            EXPECT_TRUE(player().m_onGround);
        }
    }
}

TEST_F(GameTest, EnterOnInstructionsAndSpaceOnGameOverStartAFreshRun)
{
    for (auto [state, key] : {std::pair{Game::STATE_INSTRUCTIONS, ALLEGRO_KEY_ENTER},
                              std::pair{Game::STATE_OVER, ALLEGRO_KEY_SPACE}})
    {
        enterState(state);
        // Leftovers of an earlier run, set after enterState so that its own new run cannot clear
        // them. The key must bring 55 back to 0 and -7 back to the starting speed of -2.
        Allegro::PLAYER_SCORE = 55.0f;
        Allegro::PLAYER_VELOCITY = -7.0f;
        ALLEGRO_EVENT event = keyEvent(DOWN, key);
        game->processEvent(event);
        EXPECT_EQ(Allegro::PLAYER_SCORE, 0.0f);
        EXPECT_EQ(Allegro::PLAYER_VELOCITY, -2.0f);
        EXPECT_TRUE(player().m_alive);
    }
}

// The score of 99.7 goes in as 99, and slot 1 staying 0 shows that it was entered a single time.
TEST_F(GameTest, CommaRecordsTheRunOnce)
{
    enterState(Game::STATE_GAME);
    Allegro::PLAYER_SCORE = 99.7f;
    std::fill(std::begin(Highscores::ordenedHighscores), std::end(Highscores::ordenedHighscores), 0);
    ALLEGRO_EVENT event = keyEvent(DOWN, ALLEGRO_KEY_COMMA);
    game->processEvent(event);
    EXPECT_EQ(Highscores::ordenedHighscores[0], 99);
    EXPECT_EQ(Highscores::ordenedHighscores[1], 0);
}

TEST_F(GameTest, XDrivesTheRunnersJumpOnlyDuringARun)
{
    enterState(Game::STATE_GAME);
    player().m_onGround = true;
    ALLEGRO_EVENT press = keyEvent(DOWN, ALLEGRO_KEY_X);
    ALLEGRO_EVENT release = keyEvent(UP, ALLEGRO_KEY_X);
    game->processEvent(press);
    EXPECT_TRUE(player().m_jumping);
    game->processEvent(release);
    EXPECT_FALSE(player().m_jumping);

    // Grounded again, so the second press finds the runner as the first did. The state is written
    // directly instead of through enterState, which keeps the run and leaves the screen as the
    // sole difference.
    player().m_onGround = true;
    Game::GAMESTATE = Game::STATE_INSTRUCTIONS;
    game->processEvent(press);
    EXPECT_FALSE(player().m_jumping);
    EXPECT_TRUE(player().m_onGround);
}

// The loop reads a real event queue fed from a user event source, drawing into a memory bitmap.
class GameLoopTest : public GameTest
{
protected:
    // Allegro keeps its own data in this struct, so it must be initialised before it is registered
    // and must outlive its use by the queue.
    ALLEGRO_EVENT_SOURCE source;
    // The bitmap that frames are drawn into, kept so that tests can read pixels back.
    ALLEGRO_BITMAP* window = nullptr;

    void SetUp() override
    {
        GameTest::SetUp();
        al_init_user_event_source(&source);
        Allegro::event_queue = al_create_event_queue();
        al_register_event_source(Allegro::event_queue, &source);
        // Started as the game starts it, but its ticks are the test's own events.
        Allegro::timer = al_create_timer(1.0 / Allegro::FPS);
        // This fixture does not register the timer with the queue, so letting it run adds no
        // events; tests read just whether it is started.
        al_start_timer(Allegro::timer);
        window = TestAllegro::bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
        al_set_target_bitmap(window);
    }

    // Undoes SetUp in reverse, with the queue going before the source registered with it. The
    // pointers are global, so they are nulled rather than left pointing at destroyed objects.
    void TearDown() override
    {
        al_destroy_timer(Allegro::timer);
        Allegro::timer = nullptr;
        al_destroy_event_queue(Allegro::event_queue);
        Allegro::event_queue = nullptr;
        al_destroy_user_event_source(&source);
        GameTest::TearDown();
    }

    // Takes a copy because al_emit_user_event writes to the event it is given. The queue stores
    // its own copy, so the local one may go out of scope.
    void emit(ALLEGRO_EVENT event)
    {
        al_emit_user_event(&source, &event, nullptr);
    }

    // Runs one pass per queued event and returns the frames the run screen drew.
    int runPasses(int passes)
    {
        // Starts without a frame due, so a frame still owed at the end of one call is not carried
        // into the next.
        bool refresh = false;
        for (int i = 0; i < passes; ++i)
        {
            refresh = game->handleNextEvent(refresh);
        }
        // Counts from the start of the run, not from this call: a second call that draws nothing
        // returns the same number again.
        return player().m_gameFrameCount;
    }
};

TEST_F(GameLoopTest, ABacklogOfTicksGivesOneUpdateEachAndASingleFrame)
{
    enterState(Game::STATE_GAME);
    const int backlog = 5;
    for (int i = 0; i < backlog; ++i)
    {
        emit(timerEvent());
    }
    // After four of the five passes an event is still waiting, so no frame may be drawn; the fifth
    // pass empties the queue and draws one.
    EXPECT_EQ(runPasses(backlog - 1), 0);
    EXPECT_EQ(runPasses(1), 1);
    // Each tick takes 0.005 off the speed, so five ticks give -2.025. The tolerance covers float
    // rounding over the repeated subtractions.
    EXPECT_NEAR(Allegro::PLAYER_VELOCITY, -2.0f - backlog * 0.005f, 1e-5);
}

// The two ticks make a frame due, but the key is still queued. By the time the queue is empty the
// run is over, so the run screen has drawn nothing.
TEST_F(GameLoopTest, AKeyThatComesLastIsHandledBeforeTheFrame)
{
    enterState(Game::STATE_GAME);
    emit(timerEvent());
    emit(timerEvent());
    emit(keyEvent(DOWN, ALLEGRO_KEY_COMMA));
    EXPECT_EQ(runPasses(3), 0);
    EXPECT_EQ(Game::GAMESTATE, Game::STATE_OVER);
}

TEST_F(GameLoopTest, AKeyWithoutATickSinceTheLastFrameDrawsNothing)
{
    enterState(Game::STATE_GAME);
    emit(timerEvent());
    ASSERT_EQ(runPasses(1), 1);
    emit(keyEvent(UP, ALLEGRO_KEY_X));
    // Still 1, the frame from the first tick: the key release added none.
    EXPECT_EQ(runPasses(1), 1);
}

TEST_F(GameLoopTest, TheFirstEventIsFollowedByAFrameWhateverItIs)
{
    enterState(Game::STATE_GAME);
    emit(keyEvent(UP, ALLEGRO_KEY_X));
    // Passing true means a frame is already due. The pass handles the key, draws because the queue
    // is then empty, and returns false because nothing is owed any more.
    EXPECT_FALSE(game->handleNextEvent(true));
    EXPECT_EQ(player().m_gameFrameCount, 1);
}

ALLEGRO_EVENT windowEvent(ALLEGRO_EVENT_TYPE type)
{
    ALLEGRO_EVENT event{};
    event.type = type;
    return event;
}

// A colour no screen draws: a frame drawn since the window was painted with it overwrites it.
const unsigned char UNDRAWN[] = {255, 0, 255};

// Tells whether a frame was drawn by painting over the window first, which works for screens that
// keep no frame count.
class StillScreenTest : public GameLoopTest
{
protected:
    // Paints the window, runs one tick (and any events queued before it) and says whether a frame
    // covered the paint.
    bool tickDraws(std::initializer_list<ALLEGRO_EVENT> before = {})
    {
        al_clear_to_color(al_map_rgb(UNDRAWN[0], UNDRAWN[1], UNDRAWN[2]));
        for (const ALLEGRO_EVENT& event : before)
        {
            emit(event);
        }
        emit(timerEvent());
        // One pass for each event in before and one for the tick, which comes last so that it sees
        // their effect.
        runPasses(static_cast<int>(before.size()) + 1);
        unsigned char corner[3];
        // One pixel is enough, as a drawn frame covers the corner too.
        al_unmap_rgb(al_get_pixel(window, 0, 0), &corner[0], &corner[1], &corner[2]);
        return !std::equal(std::begin(corner), std::end(corner), std::begin(UNDRAWN));
    }
};

// On each screen the first tick draws and the second does not. A key the screen does not bind must
// not cause a redraw, while an exposed, resized or refocused window must cause exactly one.
TEST_F(StillScreenTest, IsDrawnWhenItComesUpAndThenOnlyWhenTheWindowLostIt)
{
    for (short state : {Game::STATE_START, Game::STATE_INSTRUCTIONS, Game::STATE_HIGHSCORE, Game::STATE_OVER})
    {
        enterState(state);
        EXPECT_TRUE(tickDraws()) << "state " << state;
        EXPECT_FALSE(tickDraws()) << "state " << state;
        EXPECT_FALSE(tickDraws({keyEvent(DOWN, ALLEGRO_KEY_X)})) << "state " << state;
        for (ALLEGRO_EVENT_TYPE type :
             {ALLEGRO_EVENT_DISPLAY_EXPOSE, ALLEGRO_EVENT_DISPLAY_RESIZE, ALLEGRO_EVENT_DISPLAY_SWITCH_IN})
        {
            EXPECT_TRUE(tickDraws({windowEvent(type)})) << "state " << state << ", event " << type;
            EXPECT_FALSE(tickDraws()) << "state " << state << ", event " << type;
        }
    }
}

// The key is handled before the tick in the same call, so that tick already draws the new screen:
// start to high scores with Tab, back with Backspace, then nothing more to draw.
TEST_F(StillScreenTest, AKeyThatChangesTheScreenDrawsTheNewOneAtTheNextTick)
{
    EXPECT_TRUE(tickDraws());
    EXPECT_TRUE(tickDraws({keyEvent(DOWN, ALLEGRO_KEY_TAB)}));
    EXPECT_EQ(Game::GAMESTATE, Game::STATE_HIGHSCORE);
    EXPECT_TRUE(tickDraws({keyEvent(DOWN, ALLEGRO_KEY_BACKSPACE)}));
    EXPECT_FALSE(tickDraws());
}

TEST_F(StillScreenTest, ARunIsDrawnEveryTickAndItsEndShowsTheGameOverScreen)
{
    enterState(Game::STATE_GAME);
    for (int tick = 0; tick < 3; ++tick)
    {
        EXPECT_TRUE(tickDraws()) << "tick " << tick;
    }
    // The comma ends the run before the tick, so this frame is the game-over screen, which then
    // stays still.
    EXPECT_TRUE(tickDraws({keyEvent(DOWN, ALLEGRO_KEY_COMMA)}));
    EXPECT_EQ(Game::GAMESTATE, Game::STATE_OVER);
    EXPECT_FALSE(tickDraws());
}

TEST_F(StillScreenTest, TheTimerRestsOnceAStillScreenIsDrawnUntilTheWindowOrAKeyNeedsATick)
{
    for (short state : {Game::STATE_START, Game::STATE_INSTRUCTIONS, Game::STATE_HIGHSCORE, Game::STATE_OVER})
    {
        enterState(state);
        ASSERT_TRUE(tickDraws()) << "state " << state;
        EXPECT_FALSE(al_get_timer_started(Allegro::timer)) << "state " << state;
        // Sent without a tick, unlike in tickDraws, so that the timer is seen as the key alone
        // leaves it.
        emit(keyEvent(DOWN, ALLEGRO_KEY_X));
        runPasses(1);
        EXPECT_FALSE(al_get_timer_started(Allegro::timer)) << "a key that changes nothing, state " << state;
        emit(windowEvent(ALLEGRO_EVENT_DISPLAY_EXPOSE));
        runPasses(1);
        // Nothing has been redrawn yet: the exposed window just sets the timer going, and the tick
        // that follows draws and lets it rest again.
        EXPECT_TRUE(al_get_timer_started(Allegro::timer)) << "an exposed window, state " << state;
        EXPECT_TRUE(tickDraws()) << "state " << state;
        EXPECT_FALSE(al_get_timer_started(Allegro::timer)) << "state " << state;
    }
}

TEST_F(StillScreenTest, TheTimerTicksAgainForTheNextScreenAndThroughARun)
{
    ASSERT_TRUE(tickDraws());
    ASSERT_FALSE(al_get_timer_started(Allegro::timer));
    // Space leads from the start screen to the instructions and Enter from there into a run, so
    // the order of the keys matters.
    for (int key : {ALLEGRO_KEY_SPACE, ALLEGRO_KEY_ENTER})
    {
        emit(keyEvent(DOWN, key));
        runPasses(1);
        EXPECT_TRUE(al_get_timer_started(Allegro::timer)) << "key " << key;
        EXPECT_TRUE(tickDraws()) << "key " << key;
    }
    ASSERT_EQ(Game::GAMESTATE, Game::STATE_GAME);
    EXPECT_TRUE(al_get_timer_started(Allegro::timer));
    // This tick belongs to the run and the comma ends the run after it. The new screen still needs
    // a tick of its own, so the timer must not have stopped.
    emit(timerEvent());
    emit(keyEvent(DOWN, ALLEGRO_KEY_COMMA));
    runPasses(2);
    ASSERT_EQ(Game::GAMESTATE, Game::STATE_OVER);
    EXPECT_TRUE(al_get_timer_started(Allegro::timer)) << "the game-over screen has had no tick yet";
    tickDraws();
    EXPECT_FALSE(al_get_timer_started(Allegro::timer));
}

// Both events are queued beforehand because loop runs on this thread and returns only after
// quitting. Its true result goes with the table having been written, best score first.
TEST_F(GameLoopTest, EscapeEndsTheLoopAndWritesTheTable)
{
    emit(timerEvent());
    emit(keyEvent(DOWN, ALLEGRO_KEY_ESCAPE));
    Game::highscores.saveNewScore(321);
    EXPECT_TRUE(game->loop());
    EXPECT_TRUE(game->hasQuit());
    std::ifstream file("highscores.txt");
    int best = 0;
    file >> best;
    EXPECT_EQ(best, 321);
}

TEST_F(GameLoopTest, ATableThatCannotBeWrittenAtQuitIsReported)
{
    // A directory under the file's name makes opening it for writing fail whatever rights the user
    // running the tests has.
    std::filesystem::create_directory("highscores.txt");
    emit(keyEvent(DOWN, ALLEGRO_KEY_ESCAPE));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(game->loop());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "icerunner: could not save high scores to highscores.txt: Is a directory\n");
    // The same reason as on stderr, but in capitals and without the file name.
    EXPECT_EQ(Game::highscores.saveFailureLine(), "COULD NOT SAVE THE SCORES: IS A DIRECTORY");

    // The directory is empty, so remove can delete it. The write that then succeeds also clears
    // the failure line, which sits in the static table and would otherwise outlast this test.
    std::filesystem::remove("highscores.txt");
    EXPECT_TRUE(Game::highscores.writeFileOrReport());
    EXPECT_EQ(Game::highscores.saveFailureLine(), "");
}

// Stop signals are only noted by their handler; the loop acts on them at its next event as on a
// closed window, so a run in progress is recorded.
TEST_F(GameLoopTest, AStopSignalEndsTheRunAndQuitsAtTheNextEvent)
{
    Game::catchStopSignals();
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
    {
        // The previous Game has quit, so each signal needs a new one that has not.
        delete game;
        game = new Game();
        enterState(Game::STATE_GAME);
        // Gives each signal its own score, so one can be told from another in the shared table:
        // SIGINT is 2 and gives 14, SIGTERM is 15 and gives 27.
        Allegro::PLAYER_SCORE = 12.0f + signalNumber;
        // raise returns after the handler has run, so the check below shows that the handler by
        // itself does not quit.
        std::raise(signalNumber);
        EXPECT_FALSE(game->hasQuit());
        emit(timerEvent());
        game->handleNextEvent(false);
        EXPECT_TRUE(game->hasQuit()) << "signal " << signalNumber;
        EXPECT_EQ(Game::GAMESTATE, Game::STATE_OVER);
        // Exactly one entry: ending the run and quitting must not both record it.
        EXPECT_EQ(std::count(std::begin(Highscores::ordenedHighscores), std::end(Highscores::ordenedHighscores),
                             12 + signalNumber),
                  1);
    }
    // Handlers belong to the process, so the defaults are put back for the tests that follow.
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
    {
        std::signal(signalNumber, SIG_DFL);
    }
}

// With the timer resting, no event may come at all: the loop looks for the signal on its own.
TEST_F(GameLoopTest, AStopSignalQuitsAStillScreenWhoseTimerRests)
{
    Game::catchStopSignals();
    emit(timerEvent());
    // Draws the start screen, after which the timer rests and the queue is empty.
    runPasses(1);
    ASSERT_FALSE(al_get_timer_started(Allegro::timer));
    std::raise(SIGTERM);
    // Returns only if the loop notices the signal without an event; otherwise this call would wait
    // forever.
    EXPECT_TRUE(game->loop());
    EXPECT_EQ(Game::GAMESTATE, Game::STATE_START);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
    {
        std::signal(signalNumber, SIG_DFL);
    }
}

// As under nohup: a signal ignored before the game starts does not end it.
TEST_F(GameLoopTest, AStopSignalIgnoredAtStartStaysIgnored)
{
    // Must come before catchStopSignals, which has to find the signal already ignored.
    std::signal(SIGHUP, SIG_IGN);
    Game::catchStopSignals();
    enterState(Game::STATE_GAME);
    std::raise(SIGHUP);
    emit(timerEvent());
    game->handleNextEvent(false);
    EXPECT_FALSE(game->hasQuit());
    EXPECT_EQ(Game::GAMESTATE, Game::STATE_GAME);
    // std::signal returns the handler it replaces, so this line both checks that SIGHUP was still
    // ignored and restores its default. The loop below therefore leaves SIGHUP out.
    EXPECT_EQ(std::signal(SIGHUP, SIG_DFL), SIG_IGN);
    for (int signalNumber : {SIGTERM, SIGINT})
    {
        std::signal(signalNumber, SIG_DFL);
    }
}
}
