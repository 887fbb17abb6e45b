#pragma once
// The program's pictures and icons, by number.

#include <QIcon>
#include <QPixmap>

// Starts decoding a bitmap on another thread, so that it is ready when it is first
// shown. Called once the application object exists.
void PreloadBitmap(int id);
// The bitmap with this number, or a null pixmap when there is none.
QPixmap LoadBitmap(int id);
// The icon group with this number as a pixmap of its own size, or null.
QPixmap LoadIconPixmap(int id);
// The icon group with this number, with every size it has.
QIcon LoadIcon(int id);
