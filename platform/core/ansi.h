#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

// Stored text is Windows-1252. Every byte has a character, so bytes survive a round trip.
namespace platform {

QString FromAnsi(std::string_view bytes);
// The same into `text`, in place where nobody else holds it and it has the room, as it does when it is read again row
// after row.
void AssignAnsi(QString& text, std::string_view bytes);

// Throws UserError, naming the character, when one has no byte.
std::string ToAnsi(QStringView text);

bool IsAnsi(QStringView text);

}  // namespace platform
