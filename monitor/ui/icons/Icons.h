// The pictures of this program, drawn when a window is built: the tree's image list, the mode
// button's glyphs, the address, help, read and write glyphs and the about box's picture.
#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>

// Indexes used by the tree and its menu: 0 a device on Ethernet, 1..3 a device reached through
// its channel 1..3, 4 a device of unknown link, 5 a channel, 7 and 35 the tree test's nodes,
// 8 explore, 13..15 show or hide channel 1..3, 30 delete. Other indexes hold empty icons.
inline constexpr int TreeImageCount = 36;
QList<QIcon> TreeImages();

// 24 by 24: the administrator (blue) and the user (black).
QPixmap UserGlyph(bool Admin);
QPixmap AddressGlyph();
QPixmap HelpGlyph();
QPixmap ReadGlyph();
QPixmap WriteGlyph();
// 129 by 65.
QPixmap AboutPicture();
