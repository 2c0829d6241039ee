// Finds seeds for the seeded end-to-end tests. For each seed it plays, without a window, the
// run the game plays from that seed when no key is pressed (the game seeds rand once at start-up
// and the menus draw no random numbers), and prints when things happen in it:
//
//   find_seed <repository root> <first seed> <number of seeds>
//
// One line per seed, ticks counted from the first tick of the run, -1 for never:
//   seed death_tick distance obstacle_tick obstacle_picture obstacle_y spike_tick snowball_tick snow_tick
//   spike_in_tick
// The spike is announced on spike_tick and comes into the window on spike_in_tick.
// A snowfall lasts a number of drawn frames, so a run is only the same tick by tick until it snows.

#include "Game.h"
#include "GameContent.h"
#include "HeadlessStart.h"
#include "GameScreen.h"
#include "Highscores.h"
#include "RunAccess.h"
#include "allegro.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
const int LONGEST_RUN = 20000;

struct RunEvents
{
    int deathTick = -1;
    int distance = -1;
    int obstacleTick = -1;
    int obstaclePicture = -1;
    int obstacleY = -1;
    int spikeTick = -1;
    int snowballTick = -1;
    int snowTick = -1;
    int spikeInTick = -1;
};

int pictureNumber(ALLEGRO_BITMAP* picture)
{
    for (int i = 0; i < Obstacle::PICTURE_COUNT; ++i)
    {
        if (*Obstacle::PICTURES[i] == picture)
        {
            return i + 1;
        }
    }
    return -1;
}

void noteFirst(int& tick, bool happened, int now)
{
    if (tick < 0 && happened)
    {
        tick = now;
    }
}

void noteObstacle(RunEvents& events, const RunAccess& view, int now)
{
    if (events.obstacleTick >= 0)
    {
        return;
    }
    for (const Obstacle& obstacle : view.obstacles())
    {
        if (obstacle.m_position.x < SCREEN_WIDTH)
        {
            events.obstacleTick = now;
            events.obstaclePicture = pictureNumber(obstacle.m_image);
            events.obstacleY = static_cast<int>(obstacle.m_position.y);
            return;
        }
    }
}

// The game seeds rand after its static data and before it builds the run screen; the run then
// starts from the menus, which draw nothing.
RunEvents playRun(unsigned seed)
{
    srand(seed);
    GameScreen screen;
    RunAccess view(screen);
    // The death merges the run into the score file as it stands; with none, the run comes first.
    std::filesystem::remove("highscores.txt");
    std::fill(std::begin(Highscores::ordenedHighscores), std::end(Highscores::ordenedHighscores), -1);
    Game::GAMESTATE = Game::STATE_GAME;
    screen.newGame();
    RunEvents events;
    for (int tick = 1; tick <= LONGEST_RUN && events.deathTick < 0; ++tick)
    {
        screen.update();
        noteObstacle(events, view, tick);
        noteFirst(events.spikeTick, view.spikeAnnounced(), tick);
        noteFirst(events.spikeInTick, view.spikeInWindow(), tick);
        noteFirst(events.snowballTick, view.snowballInPlay(), tick);
        noteFirst(events.snowTick, view.snowing(), tick);
        noteFirst(events.deathTick, Game::GAMESTATE == Game::STATE_OVER, tick);
    }
    events.distance = Highscores::ordenedHighscores[0];
    return events;
}

}

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: find_seed <repository root> <first seed> <number of seeds>\n");
        return 2;
    }
    const std::filesystem::path scratch = startHeadlessInScratchFolder("find_seed", argv[1]);
    if (scratch.empty())
    {
        return 1;
    }
    const unsigned first = static_cast<unsigned>(std::stoul(argv[2]));
    const unsigned count = static_cast<unsigned>(std::stoul(argv[3]));
    std::printf("seed death_tick distance obstacle_tick obstacle_picture obstacle_y spike_tick snowball_tick snow_tick spike_in_tick\n");
    for (unsigned seed = first; seed < first + count; ++seed)
    {
        const RunEvents e = playRun(seed);
        std::printf("%u %d %d %d %d %d %d %d %d %d\n", seed, e.deathTick, e.distance, e.obstacleTick,
                    e.obstaclePicture, e.obstacleY, e.spikeTick, e.snowballTick, e.snowTick, e.spikeInTick);
    }
    std::filesystem::remove_all(scratch);
    return 0;
}
