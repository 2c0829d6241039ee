#include "Player.h"

#include "Audio.h"
#include "Game.h"
#include "GameContent.h"
#include "Obstacle.h"
#include "Platform.h"
#include "RunnerModel.h"
#include "RunnerSheets.h"
#include "allegro.h"

namespace
{
const float RUNNER_X = 80.0f;
// Where a new run puts the runner. Every update moves it to RUNNER_X before the runner is tested
// against anything, so this place only shows in a frame drawn between a new run and its first tick.
const float START_X = 30.0f;
const float JUMP_SPEED = -10.0f;
// Animation steps come every this many drawn frames.
const int RUN_PACE = 4;
const int JUMP_PACE = 6;
// Updates the hit picture is shown after the hit tick.
const int HIT_UPDATES = 10;
// The taller jump frame sinks deeper, so the running frame that follows is as far inside.
const int LANDING_SINK_JUMP = Player::LANDING_SINK + RunnerSheets::JUMP_FRAME_EXTRA_HEIGHT;
}

Player::Player()
    : Sprite(),
      m_alive(true),
      m_onGround(false),
      m_sPosition(0, 0),
      m_spriteW(0),
      m_spriteH(0),
      m_state(PLAYER_JUMP),
      m_animationFrameCount(0),
      m_jumping(false),
      m_jumpY0(0),
      m_gameFrameCount(0)
{
    init();
}

Player::~Player()
{
}

void Player::init()
{
    m_jumping = false;
    m_alive = true;
    m_onGround = false;
    showJumpSheet();
    m_gameFrameCount = 0;
    m_position = Vector(START_X, 0);
    m_velocity = Vector(0, 0);
    m_sPosition = Vector(0, 0);
}

void Player::update()
{
    if (m_state == PLAYER_HIT)
    {
        if (m_animationFrameCount == HIT_UPDATES)
        {
            showRunSheet();
        }
        ++m_animationFrameCount;
    }
    if (m_state == PLAYER_JUMP && m_gameFrameCount % JUMP_PACE == 0)
    {
        advanceAnimation(RunnerSheets::JUMP_FRAMES);
    }
    if (m_state == PLAYER_RUN && m_gameFrameCount % RUN_PACE == 0)
    {
        advanceAnimation(RunnerSheets::RUN_FRAMES);
    }
    move();
    if (Allegro::PLAYER_VELOCITY > TOP_SPEED)
    {
        Allegro::PLAYER_VELOCITY += Allegro::PLAYER_ACCEL;
    }
    m_position.x = RUNNER_X;
    if (!m_onGround)
    {
        m_velocity.y += Allegro::GRAVITY;
    }
    // Once the top of the frame is below the window, no platform can catch the runner.
    if (m_position.y > SCREEN_HEIGHT)
    {
        die();
    }
}

void Player::draw()
{
    al_draw_bitmap_region(m_image, m_sPosition.x, m_sPosition.y, m_spriteW, m_spriteH,
                          placed(m_position.x), placed(m_position.y), 0);
    ++m_gameFrameCount;
}

void Player::move()
{
    Sprite::move();
    if (m_jumping)
    {
        if (m_jumpY0 - m_position.y < MAX_JUMP_HEIGHT)
        {
            m_velocity.y = JUMP_SPEED;
        }
        else
        {
            cancelJump();
        }
    }
}

void Player::jump()
{
    if (!m_onGround)
    {
        return;
    }
    m_position.y -= RunnerModel::TAKE_OFF_LIFT;
    m_jumpY0 = static_cast<int>(m_position.y);
    m_jumping = true;
    m_onGround = false;
    showJumpSheet();
    Audio::playOnce(GameContent::WAV_PLAYER_JUMP);
}

void Player::cancelJump()
{
    m_jumping = false;
}

void Player::die()
{
    if (!m_alive)
    {
        return;
    }
    m_alive = false;
    Game::highscores.saveNewScore(Allegro::metresRun());
    // Written now as well as at quit, so a run is not lost if the game is killed later.
    Game::highscores.writeFileOrReport();
    Game::GAMESTATE = Game::STATE_OVER;
    Audio::stopAll();
    Audio::playOnce(GameContent::WAV_PLAYER_DIE);
}

void Player::takeHit()
{
    m_state = PLAYER_HIT;
    m_image = GameContent::BMP_GAME_PLAYER_HIT;
    m_animationFrameCount = 0;
    m_sPosition.x = 0;
    cancelJump();
}

bool Player::collide(Platform p)
{
    const int tileHeight = p.tileHeight();
    const RunnerModel::Box runner{m_position.x, m_position.y, static_cast<float>(m_spriteW),
                                  static_cast<float>(m_spriteH)};
    const RunnerModel::Box platform{p.m_position.x, p.m_position.y, static_cast<float>(p.width()),
                                    static_cast<float>(tileHeight)};
    const RunnerModel::Contact contact = RunnerModel::contactOf(runner, platform);
    if (contact == RunnerModel::Contact::None)
    {
        return false;
    }
    if (contact == RunnerModel::Contact::Side)
    {
        runIntoSide(p);
        return false;
    }
    if (m_velocity.y > 0)
    {
        land(p);
    }
    else if (m_velocity.y < 0)
    {
        hitCeiling(p.m_position.y + tileHeight);
    }
    return true;
}

bool Player::collide(Obstacle o)
{
    return Sprite::collide(m_position.x, m_position.y, m_spriteW, m_spriteH, o.m_position.x, o.m_position.y,
                           al_get_bitmap_width(o.m_image), al_get_bitmap_height(o.m_image));
}

void Player::land(const Platform& p)
{
    Audio::playOnce(GameContent::WAV_PLAYER_LAND);
    const int sink = (m_state == PLAYER_JUMP) ? LANDING_SINK_JUMP : LANDING_SINK;
    m_position.y = p.m_position.y - m_spriteH + sink;
    m_jumping = false;
    m_onGround = true;
    // A runner that walked off an edge is already running and keeps its step.
    if (m_image != GameContent::BMP_GAME_PLAYER_RUN)
    {
        showRunSheet();
    }
    m_velocity = Vector(0, 0);
}

void Player::hitCeiling(float underside)
{
    m_position.y = underside;
    m_jumping = false;
    m_velocity = Vector(0, 0);
}

// Running into a platform's side stops the world for the rest of the run.
void Player::runIntoSide(const Platform& p)
{
    m_position.x = p.m_position.x - m_spriteW;
    Allegro::PLAYER_VELOCITY = 0;
    Allegro::PLAYER_ACCEL = 0;
}

void Player::advanceAnimation(int frames)
{
    m_sPosition.x = static_cast<float>(m_spriteW * (m_animationFrameCount % frames));
    m_animationFrameCount = (m_animationFrameCount + 1) % frames;
}

void Player::showRunSheet()
{
    showSheet(PLAYER_RUN, GameContent::BMP_GAME_PLAYER_RUN, RunnerSheets::RUN_FRAMES);
}

void Player::showJumpSheet()
{
    showSheet(PLAYER_JUMP, GameContent::BMP_GAME_PLAYER_JUMP, RunnerSheets::JUMP_FRAMES);
}

void Player::showSheet(int state, ALLEGRO_BITMAP* sheet, int frames)
{
    m_image = sheet;
    m_state = state;
    m_animationFrameCount = 0;
    m_sPosition.x = 0;
    m_spriteW = al_get_bitmap_width(sheet) / frames;
    m_spriteH = al_get_bitmap_height(sheet);
}
