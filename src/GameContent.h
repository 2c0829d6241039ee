#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

// Every picture and sound of the game, loaded once at start-up and owned for the life of the process.
class GameContent
{
public:
    static ALLEGRO_BITMAP* BMP_START_BACKGROUND;
    static ALLEGRO_BITMAP* BMP_HIGHSCORES_BACKGROUND;
    static ALLEGRO_BITMAP* BMP_INSTRUCTIONS_BACKGROUND;
    static ALLEGRO_BITMAP* BMP_GAME_SKY_LAYER;
    static ALLEGRO_BITMAP* BMP_GAME_MOUNTAINS_LAYER;
    static ALLEGRO_BITMAP* BMP_GAME_DUNES_LAYER;
    static ALLEGRO_BITMAP* BMP_GAME_PLATFORM;
    static ALLEGRO_BITMAP* BMP_GAME_PLAYER_RUN;
    static ALLEGRO_BITMAP* BMP_GAME_PLAYER_HIT;
    static ALLEGRO_BITMAP* BMP_GAME_PLAYER_JUMP;
    static ALLEGRO_BITMAP* BMP_GAME_OBSTACLE1;
    static ALLEGRO_BITMAP* BMP_GAME_OBSTACLE2;
    static ALLEGRO_BITMAP* BMP_GAME_OBSTACLE3;
    static ALLEGRO_BITMAP* BMP_GAME_OBSTACLE4;
    static ALLEGRO_BITMAP* BMP_GAME_OBSTACLE5;
    static ALLEGRO_BITMAP* BMP_GAME_OBSTACLE6;
    static ALLEGRO_BITMAP* BMP_GAME_SNOWBALL;
    static ALLEGRO_BITMAP* BMP_GAME_ICESPIKE;
    static ALLEGRO_BITMAP* BMP_GAME_ICESPIKE_WARN;
    static ALLEGRO_BITMAP* BMP_WINDOW_ICON;

    static ALLEGRO_SAMPLE* WAV_PLAYER_JUMP;
    static ALLEGRO_SAMPLE* WAV_PLAYER_HIT;
    static ALLEGRO_SAMPLE* WAV_PLAYER_DIE;
    static ALLEGRO_SAMPLE* WAV_PLAYER_LAND;
    static ALLEGRO_SAMPLE* WAV_NUKE_WARN;
    // Music is read from its file as it plays, never held whole; nullptr with no sound device.
    static ALLEGRO_AUDIO_STREAM* MUS_MENU;
    static ALLEGRO_AUDIO_STREAM* MUS_GAME;

    static ALLEGRO_SAMPLE_ID ID_WAV_NUKEWARN;

    // Loads every file of the asset table; throws StartupError naming the file when one is
    // missing, undecodable or of a size the game cannot use.
    static void loadContent();
    // The two halves of loadContent, so that the start screen can show while the rest loads:
    // the start screen's picture and the window's icon, then every other file and every picture's
    // size.
    static void loadStartScreen();
    static void loadTheRest();
};
