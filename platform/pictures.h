#pragma once
// The program's pictures and icons, by number.

#include <QIcon>
#include <QPixmap>

#include <span>

// Starts decoding bitmaps on another thread, so that they are ready when they
// are first shown. Called once the application object exists.
void PreloadBitmap(int id);
void PreloadBitmaps(std::span<const int> ids);
// The bitmap with this number, or a null pixmap when there is none.
QPixmap LoadBitmap(int id);
// The icon group with this number as a pixmap of its own size, or null.
QPixmap LoadIconPixmap(int id);
// The icon group with this number, with every size it has.
QIcon LoadIcon(int id);
