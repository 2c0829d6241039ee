#include "Highscores.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

int Highscores::ordenedHighscores[Highscores::SIZE];

namespace
{
const char* const FILE_NAME = "highscores.txt";
// Written first and renamed over the table, so the table is never seen half-written.
const char* const TEMPORARY_FILE_NAME = "highscores.txt.tmp";

bool flushToDisk(const char* fileName)
{
    int descriptor = open(fileName, O_RDONLY);
    if (descriptor < 0)
    {
        return false;
    }
    bool synced = fsync(descriptor) == 0;
    close(descriptor);
    return synced;
}
}

Highscores::Highscores()
{
    readFile();
}

Highscores::~Highscores()
{
    if (ofileHS.is_open())
    {
        ofileHS.close();
    }
    if (ifileHS.is_open())
    {
        ifileHS.close();
    }
}

void Highscores::readFile()
{
    std::fill(std::begin(ordenedHighscores), std::end(ordenedHighscores), 0);
    ifileHS.open(FILE_NAME);
    for (int i = 0; i < SIZE; ++i)
    {
        // A failed extraction (a word, the end of the file, a number too large for an int)
        // ends the reading and leaves the slot at 0.
        int score;
        if (!(ifileHS >> score))
        {
            break;
        }
        ordenedHighscores[i] = score;
    }
    ifileHS.close();
}

bool Highscores::writeFile()
{
    ofileHS.open(TEMPORARY_FILE_NAME, std::ios::out | std::ios::trunc);
    for (int score : ordenedHighscores)
    {
        ofileHS << score << std::endl;
    }
    ofileHS.close();
    bool written = !ofileHS.fail() && flushToDisk(TEMPORARY_FILE_NAME) &&
                   std::rename(TEMPORARY_FILE_NAME, FILE_NAME) == 0;
    if (!written)
    {
        std::remove(TEMPORARY_FILE_NAME);
    }
    ofileHS.clear();
    return written;
}

void Highscores::saveNewScore(int newScore)
{
    int carried = newScore;
    for (int& slot : ordenedHighscores)
    {
        if (slot < carried)
        {
            std::swap(slot, carried);
        }
    }
}
