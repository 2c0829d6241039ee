#include "Highscores.h"

#include <algorithm>
#include <cerrno>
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

// The reason the last system call gave; a stream can fail without one.
std::error_code systemReason()
{
    return std::error_code(errno != 0 ? errno : EIO, std::system_category());
}

std::error_code flushToDisk(const char* path, int flags)
{
    const int descriptor = open(path, flags);
    if (descriptor < 0)
    {
        return systemReason();
    }
    std::error_code error;
    if (fsync(descriptor) != 0)
    {
        error = systemReason();
    }
    close(descriptor);
    return error;
}

// A file system that cannot sync a folder answers EINVAL; the rename is then as safe as it gets.
std::error_code flushFolderToDisk()
{
    const std::error_code error = flushToDisk(".", O_RDONLY | O_DIRECTORY);
    return error == std::errc::invalid_argument ? std::error_code() : error;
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

std::error_code Highscores::writeFile()
{
    std::error_code error = writeTemporaryFile();
    if (!error)
    {
        error = flushToDisk(TEMPORARY_FILE_NAME, O_RDONLY);
    }
    if (!error && std::rename(TEMPORARY_FILE_NAME, FILE_NAME) != 0)
    {
        error = systemReason();
    }
    if (error)
    {
        // unlink, not remove: a folder of that name is not ours to delete.
        unlink(TEMPORARY_FILE_NAME);
        return error;
    }
    return flushFolderToDisk();
}

std::error_code Highscores::writeTemporaryFile()
{
    errno = 0;
    ofileHS.open(TEMPORARY_FILE_NAME, std::ios::out | std::ios::trunc);
    for (int score : ordenedHighscores)
    {
        ofileHS << score << std::endl;
    }
    ofileHS.close();
    const std::error_code error = ofileHS.fail() ? systemReason() : std::error_code();
    ofileHS.clear();
    return error;
}

bool Highscores::writeFileOrReport()
{
    const std::error_code error = writeFile();
    if (error)
    {
        std::fprintf(stderr, "icerunner: could not save high scores to %s: %s\n", FILE_NAME, error.message().c_str());
    }
    return !error;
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
