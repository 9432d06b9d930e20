#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

// Stored text is Windows-1252. Every byte has a character, so bytes survive a round trip.
namespace platform {

QString FromAnsi(std::string_view bytes);

// Throws UserError, naming the character, when one has no byte.
std::string ToAnsi(QStringView text);

bool IsAnsi(QStringView text);

}  // namespace platform
