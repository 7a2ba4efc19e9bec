#pragma once

#include <QString>
#include <QStringList>

namespace zivo {

// The pictures the windows load from Images/ (splash, login banner, about box, control centre).
QStringList pictureNames();
// Draws every picture of pictureNames() that the folder lacks; pictures a user put there stay.
void writeMissingPictures(const QString &imagesDir);

} // namespace zivo
