#include "Highscores.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

int Highscores::ordenedHighscores[Highscores::SIZE];

namespace
{
const char* const FILE_NAME = "highscores.txt";
// Locked by every copy while it reads and replaces the table; it stays, empty, beside the table.
const char* const LOCK_FILE_NAME = "highscores.txt.lock";
// Read and write for everyone the umask lets through, as for any file a program makes.
const mode_t FILE_MODE = 0666;

// The reason the last system call gave; a stream can fail without one.
std::error_code systemReason()
{
    return std::error_code(errno != 0 ? errno : EIO, std::system_category());
}

// Written first and renamed over the table, so the table is never seen half-written. The process
// id makes it this copy's own, so two copies never write into one temporary file.
std::string temporaryFileName()
{
    return std::string(FILE_NAME) + "." + std::to_string(getpid()) + ".tmp";
}

// Opens the file or folder again only to sync it, so that the rename that follows never shows a
// short file and outlives a power cut.
std::error_code flushToDisk(const char* path, int flags)
{
    const int descriptor = open(path, flags | O_CLOEXEC);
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

// Returns the locked file's descriptor, or -1 with the reason; closing it releases the lock.
int lockTableFile(std::error_code& error)
{
    const int descriptor = open(LOCK_FILE_NAME, O_RDWR | O_CREAT | O_CLOEXEC, FILE_MODE);
    if (descriptor < 0)
    {
        error = systemReason();
        return -1;
    }
    while (flock(descriptor, LOCK_EX) != 0)
    {
        if (errno != EINTR)
        {
            error = systemReason();
            close(descriptor);
            return -1;
        }
    }
    return descriptor;
}
}

Highscores::Highscores()
{
    // A table that cannot be read starts empty; the first write reports why.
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

// A missing file is an empty table. The table in memory is replaced only by one that was read.
std::error_code Highscores::readFile()
{
    std::array<int, SIZE> table{};
    errno = 0;
    ifileHS.open(FILE_NAME);
    if (!ifileHS.is_open())
    {
        ifileHS.clear();
        if (errno != ENOENT)
        {
            return systemReason();
        }
    }
    for (int& slot : table)
    {
        // A failed extraction (a word, the end of the file, a number too large for an int)
        // ends the reading and leaves the slot at 0.
        if (!(ifileHS >> slot))
        {
            slot = 0;
            break;
        }
    }
    ifileHS.close();
    ifileHS.clear();
    std::copy(table.begin(), table.end(), std::begin(ordenedHighscores));
    return std::error_code();
}

std::error_code Highscores::writeFile()
{
    const int lock = lockTableFile(lastWriteError);
    if (lock >= 0)
    {
        lastWriteError = mergeAndReplaceFile();
        close(lock);
    }
    return lastWriteError;
}

std::error_code Highscores::mergeAndReplaceFile()
{
    std::error_code error = readFile();
    if (error)
    {
        return error;
    }
    for (int score : unsavedScores)
    {
        insert(score);
    }
    const std::string temporaryName = temporaryFileName();
    error = writeTemporaryFile(temporaryName);
    if (!error)
    {
        error = flushToDisk(temporaryName.c_str(), O_RDONLY);
    }
    if (!error && std::rename(temporaryName.c_str(), FILE_NAME) != 0)
    {
        error = systemReason();
    }
    if (error)
    {
        // unlink, not remove: a folder of that name is not ours to delete.
        unlink(temporaryName.c_str());
        return error;
    }
    unsavedScores.clear();
    return flushFolderToDisk();
}

std::error_code Highscores::writeTemporaryFile(const std::string& name)
{
    errno = 0;
    ofileHS.open(name, std::ios::out | std::ios::trunc);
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
    insert(newScore);
    unsavedScores.push_back(newScore);
}

std::string Highscores::saveFailureLine() const
{
    if (!lastWriteError)
    {
        return "";
    }
    std::string line = "COULD NOT SAVE THE SCORES: " + lastWriteError.message();
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return line;
}

void Highscores::insert(int score)
{
    int carried = score;
    for (int& slot : ordenedHighscores)
    {
        if (slot < carried)
        {
            std::swap(slot, carried);
        }
    }
}
