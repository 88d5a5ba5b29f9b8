// Where the window's Unicode text meets the game's 8-bit Windows-1252 text,
// and the messages of the core (UTF-8 paths with names from the game in them).
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace pitwright {

QString fieldToQt(const std::string& bytes);
// Empty when the text holds a character the game's files cannot hold.
std::optional<std::string> fieldFromQt(const QString& text);

// A message of the core: UTF-8 where it is valid, else the game's 8-bit text.
QString messageToQt(const std::string& text);

} // namespace pitwright
