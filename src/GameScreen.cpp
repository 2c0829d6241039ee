#include "GameScreen.h"

#include "Audio.h"
#include "Game.h"
#include "GameContent.h"
#include "HazardEscape.h"
#include "JumpReach.h"
#include "RunnerModel.h"
#include "allegro.h"

#include <allegro5/allegro_font.h>

#include <algorithm>
#include <cstdlib>

namespace
{
const int FIRST_PLATFORM_LENGTH = 10;
// A slow-down hit never leaves the world slower than a run starts.
const float SLOWEST_SPEED = Allegro::START_VELOCITY;
// A small obstacle slows the world by one pixel per tick for every this many square pixels.
const float AREA_PER_PIXEL_OF_SPEED = 1000.0f;
// Ten pixels of scrolling make one metre.
const float PIXELS_PER_METRE = 10.0f;
// One obstacle attempt per about this many pixels of scrolling, at any speed.
const float PIXELS_PER_OBSTACLE_ATTEMPT = 2500.0f;
const float SIREN_GAIN = 0.6f;
// One chance in this many per tick.
const int SNOWFALL_CHANCE = 1000;
const int SNOWBALL_CHANCE = 400;
const int ICESPIKE_CHANCE = 800;
// A snowfall is drawn as 10 to 59 seconds' worth of ticks, but counted down in drawn frames
// (drawSnow): it lasts that long only when every tick is drawn.
const int SNOWFALL_SECONDS_CHOICES = 50;
const int SNOWFALL_SHORTEST_SECONDS = 10;

bool overlapsWindow(float x, float y, int width, int height)
{
    return Sprite::collide(x, y, width, height, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}
}

GameScreen::GameScreen()
    : snowballActive(false),
      icespikeActive(false),
      snowTimer(0)
{
}

GameScreen::~GameScreen()
{
}

void GameScreen::newGame()
{
    snowTimer = 0;
    snowballActive = false;
    icespikeActive = false;
    snow.createParticles();
    platforms.clear();
    platforms.push_back(Platform(Platform::FIRST_MIN_Y));
    platforms[0].m_position.x = 0;
    platforms[0].length = FIRST_PLATFORM_LENGTH;
    player.init();
    obstacles.clear();
    Allegro::PLAYER_SCORE = 0;
    Allegro::PLAYER_VELOCITY = Allegro::START_VELOCITY;
    Allegro::PLAYER_ACCEL = Allegro::START_ACCEL;
    Audio::stopMusic(GameContent::MUS_MENU);
    Game::isPlayingMenuBGM = false;
    Audio::playMusic(GameContent::MUS_GAME, MUSIC_GAIN);
}

// A death inside the tick does not end it: the later steps still run, and a second death does nothing.
void GameScreen::update()
{
    background.update();
    player.update();
    updateSnow();
    countDistance();
    retireOldestPlatform();
    startSnowfall();
    startSnowball();
    startIceSpike();
    updateSnowball();
    updateIceSpike();
    const size_t contacts = passPlatforms();
    if (contacts == 0)
    {
        player.m_onGround = false;
    }
    // Obstacles stand on the platform that was newest before a successor joins.
    const size_t newest = platforms.size() - 1;
    appendSuccessor();
    startObstacle(newest);
    passObstacles();
}

// Snow and the hazards come after the distance and the runner, so they may cover them.
void GameScreen::draw()
{
    background.draw();
    for (Platform& platform : platforms)
    {
        platform.draw();
    }
    for (Obstacle& obstacle : obstacles)
    {
        obstacle.draw();
    }
    drawDistance();
    player.draw();
    if (snowballActive)
    {
        snowball.draw();
    }
    if (icespikeActive)
    {
        icespike.draw();
    }
    drawSnow();
}

void GameScreen::updateSnow()
{
    if (snowTimer > 0)
    {
        snow.update();
    }
}

// A run that has ended keeps the distance its death recorded, so the counter, the game-over line
// and the table agree.
void GameScreen::countDistance()
{
    if (player.m_alive)
    {
        Allegro::PLAYER_SCORE = Allegro::PLAYER_SCORE - Allegro::PLAYER_VELOCITY / PIXELS_PER_METRE;
    }
}

void GameScreen::retireOldestPlatform()
{
    if (platforms.front().needRemove())
    {
        platforms.erase(platforms.begin());
    }
}

// Every random start draws its number on every tick, in play or not, so a seed gives one run.
void GameScreen::startSnowfall()
{
    const int r = rand();
    if (r % SNOWFALL_CHANCE == 0 && snowTimer == 0)
    {
        const int seconds = rand() % SNOWFALL_SECONDS_CHOICES + SNOWFALL_SHORTEST_SECONDS;
        snowTimer = static_cast<int>(seconds * Allegro::FPS);
    }
}

// A ball no play would escape, together with a spike in the window, is left out; it is set up all
// the same, so that its start draws what it always draws.
void GameScreen::startSnowball()
{
    const int r = rand();
    if (r % SNOWBALL_CHANCE == 0 && !snowballActive)
    {
        snowball.init();
        HazardEscape::Hazards hazards = hazardsInPlay();
        hazards.ball = &snowball;
        snowballActive = HazardEscape::escapable(player, platforms, obstacles, hazards);
    }
}

void GameScreen::startIceSpike()
{
    const int r = rand();
    if (r % ICESPIKE_CHANCE == 0 && !icespikeActive)
    {
        icespike.init();
        icespikeActive = true;
        Audio::playLoop(GameContent::WAV_NUKE_WARN, SIREN_GAIN, &GameContent::ID_WAV_NUKEWARN);
    }
}

// The contact is tested even on the tick the ball leaves the window.
void GameScreen::updateSnowball()
{
    if (!snowballActive)
    {
        return;
    }
    snowball.update();
    const Vector& ball = snowball.m_position;
    if (!overlapsWindow(ball.x, ball.y, snowball.m_spriteW, snowball.m_spriteH))
    {
        snowballActive = false;
    }
    if (touchesRunner(ball, snowball.m_spriteW, snowball.m_spriteH))
    {
        player.die();
    }
}

// The contact is tested even on the tick the spike passes the left edge.
void GameScreen::updateIceSpike()
{
    if (!icespikeActive)
    {
        return;
    }
    if (icespike.inPlay() && comesInUnescapable())
    {
        icespike.takeOutOfPlay();
    }
    const float runnerCentre = player.m_position.y + player.m_spriteH / 2;
    icespike.update(runnerCentre);
    const Vector& spike = icespike.m_position;
    if (spike.x + icespike.m_spriteW < 0)
    {
        icespikeActive = false;
    }
    if (icespike.inPlay() && touchesRunner(spike, icespike.m_spriteW, icespike.m_spriteH))
    {
        player.die();
    }
}

// A spike no play would escape, together with a ball in play, is taken out of play on the tick it
// would come into the window; its siren ends as it would have, and it flies on unseen so that the
// next spike starts when it always did.
bool GameScreen::comesInUnescapable() const
{
    IceSpike next = icespike;
    next.fly();
    const bool comesIn = icespike.isBeyondRightEdge() && !next.isBeyondRightEdge();
    if (!comesIn)
    {
        return false;
    }
    HazardEscape::Hazards hazards = hazardsInPlay();
    hazards.spike = &icespike;
    hazards.ballMoved = true;
    return !HazardEscape::escapable(player, platforms, obstacles, hazards);
}

// A spike still beyond the right edge is decided as it comes in, with whatever is in play then.
const IceSpike* GameScreen::spikeInWindow() const
{
    const bool inWindow = icespikeActive && icespike.inPlay() && !icespike.isBeyondRightEdge();
    return inWindow ? &icespike : nullptr;
}

// What is in play once this tick's hazards have moved.
HazardEscape::Hazards GameScreen::hazardsInPlay() const
{
    HazardEscape::Hazards hazards;
    hazards.ball = snowballActive ? &snowball : nullptr;
    hazards.spike = spikeInWindow();
    return hazards;
}

bool GameScreen::touchesRunner(const Vector& corner, int width, int height) const
{
    const Vector& runner = player.m_position;
    return Sprite::collide(corner.x, corner.y, width, height, runner.x, runner.y, player.m_spriteW,
                           player.m_spriteH);
}

// Each platform is tested where it stood at the end of the last tick, then moves at the world
// speed of that moment: a side push in the middle of the pass stops this platform and the later ones.
size_t GameScreen::passPlatforms()
{
    size_t contacts = 0;
    const size_t count = platforms.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (player.collide(platforms[i]))
        {
            ++contacts;
        }
        if (snowballActive && snowball.collide(platforms[i]))
        {
            snowball.bounce();
        }
        platforms[i].update();
    }
    return contacts;
}

void GameScreen::appendSuccessor()
{
    const Platform& newest = platforms.back();
    if (newest.needNew())
    {
        platforms.push_back(Platform(highestSuccessorTop(newest)));
        levelSuccessorForHazards();
    }
}

// No successor is ever more than a jump's height above its predecessor, nor so high that a
// runner standing on it is cut off by the window's top edge. While a ball or a spike is in play it
// is no higher than its predecessor: a climb that joins while the runner is dodging can leave the
// way it takes now with no way up further on. The same draw maps into the narrower range.
int GameScreen::highestSuccessorTop(const Platform& predecessor) const
{
    const int predecessorTop = static_cast<int>(predecessor.m_position.y);
    if (!hazardsInPlay().none())
    {
        return predecessorTop;
    }
    return std::max(predecessorTop - Player::MAX_JUMP_HEIGHT, HIGHEST_PLATFORM_TOP);
}

// While a ball or a spike is in play, a successor at its drawn height that would leave no play
// escaping them comes in level with its predecessor instead, where the runner gets onto it running,
// if that leaves one. Its draws are those it always makes.
void GameScreen::levelSuccessorForHazards()
{
    const HazardEscape::Hazards hazards = hazardsInPlay();
    if (hazards.none())
    {
        return;
    }
    if (HazardEscape::escapableFromNextTick(player, platforms, obstacles, hazards))
    {
        return;
    }
    Platform& successor = platforms.back();
    const float drawn = successor.m_position.y;
    successor.m_position.y = platforms[platforms.size() - 2].m_position.y;
    if (!HazardEscape::escapableFromNextTick(player, platforms, obstacles, hazards))
    {
        successor.m_position.y = drawn;
    }
}

// The obstacle draws its picture even when it is left out, so a seed's later draws stay the same.
void GameScreen::startObstacle(size_t newest)
{
    const int r = rand();
    if (!obstacleAttemptDue(r))
    {
        return;
    }
    Obstacle obstacle;
    if (obstacle.canCreateOnPlatform(platforms[newest]) && leavesWayPast(newest, obstacle) &&
        keepsHazardsEscapable(obstacle))
    {
        obstacles.push_back(obstacle);
    }
}

// While a ball or a spike is in play, an obstacle is left out where some play escapes them without
// it but none with it. One that no play escapes anyway changes nothing and comes in.
bool GameScreen::keepsHazardsEscapable(const Obstacle& candidate) const
{
    const HazardEscape::Hazards hazards = hazardsInPlay();
    if (hazards.none())
    {
        return true;
    }
    std::vector<Obstacle> standing = obstacles;
    standing.push_back(candidate);
    return HazardEscape::escapableFromNextTick(player, platforms, standing, hazards) ||
           !HazardEscape::escapableFromNextTick(player, platforms, obstacles, hazards);
}

// A large obstacle is left out where no jump could get past it and the obstacles already on it and
// on the platform before. Those are all cleared, small ones too: a hit on one ends the jump and
// slows the world, which can leave too little ground for the next. A small obstacle itself is
// always placed. A stopped world places nothing more the runner could reach.
bool GameScreen::leavesWayPast(size_t newest, const Obstacle& candidate) const
{
    if (candidate.area < Obstacle::FATAL_AREA || Allegro::PLAYER_VELOCITY == 0)
    {
        return true;
    }
    const Platform& platform = platforms[newest];
    // Once the platform before has left the window the runner is on this one already: it comes
    // from a stretch of the same height just before it.
    Platform predecessor = platform;
    predecessor.m_position.x -= platform.width();
    if (newest > 0)
    {
        predecessor = platforms[newest - 1];
    }
    std::vector<Obstacle> standing{candidate};
    standing.insert(standing.end(), obstacles.begin(), obstacles.end());
    // Judged at the speed the world will have when the runner gets to the end of the predecessor.
    const float toPredecessorEnd = predecessor.m_position.x + predecessor.width() - player.m_position.x;
    return JumpReach::canPass(predecessor, platform, standing, RunnerModel::speedAfter(toPredecessorEnd));
}

// About one attempt per 2500 px of scrolling: a chance of |speed| / 2500 per tick. A stopped
// world has no finite divisor; it still gets an attempt on the rare tick whose number is 0.
bool GameScreen::obstacleAttemptDue(int r)
{
    if (Allegro::PLAYER_VELOCITY == 0)
    {
        return r == 0;
    }
    const int divisor = static_cast<int>(PIXELS_PER_OBSTACLE_ATTEMPT / Allegro::PLAYER_VELOCITY);
    return r % divisor == 0;
}

// Every obstacle is handled once, including the one that follows a removed small one.
void GameScreen::passObstacles()
{
    size_t i = 0;
    while (i < obstacles.size())
    {
        Obstacle& obstacle = obstacles[i];
        obstacle.update();
        if (!player.collide(obstacle))
        {
            ++i;
        }
        else if (obstacle.area < Obstacle::FATAL_AREA)
        {
            slowDown(obstacle.area);
            obstacles.erase(obstacles.begin() + i);
        }
        else
        {
            player.die();
            ++i;
        }
    }
    obstacles.erase(std::remove_if(obstacles.begin(), obstacles.end(),
                                   [](Obstacle& obstacle) { return obstacle.needRemove(); }),
                    obstacles.end());
}

// The speed-up goes on as before: a hit leaves the per-tick change alone.
void GameScreen::slowDown(float area)
{
    Audio::playOnce(GameContent::WAV_PLAYER_HIT);
    Allegro::PLAYER_VELOCITY = Allegro::PLAYER_VELOCITY + area / AREA_PER_PIXEL_OF_SPEED;
    player.takeHit();
    Allegro::PLAYER_VELOCITY = std::min(Allegro::PLAYER_VELOCITY, SLOWEST_SPEED);
}

void GameScreen::drawDistance()
{
    al_draw_textf(Allegro::fontGameOver, al_map_rgb(255, 255, 255), SCREEN_WIDTH, 0, ALLEGRO_ALIGN_RIGHT,
                  "%im", Allegro::metresRun());
}

// A snowfall lasts a number of drawn frames, not of ticks.
void GameScreen::drawSnow()
{
    if (snowTimer > 0)
    {
        snow.draw();
        --snowTimer;
    }
}
