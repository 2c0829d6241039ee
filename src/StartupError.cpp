/*
 * Hands the message to std::runtime_error, whose what() gives it back.
 */
#include "StartupError.h"

StartupError::StartupError(const std::string& message) : std::runtime_error(message) {}
