// Header: the words and colours of a modem channel's receiver state and transit-data state.
// Index 0 of both tables means "not read yet"; a name and a colour of one index belong together.
// Colours are platform values $00BBGGRR (see uColor.h). The board button array lives with the
// main window, which owns the buttons.
#pragma once

#include <QStringView>
#include <array>

inline constexpr std::array<QStringView, 5> ChanStateNames = {u"не прочитано", u"приём данных", u"активация",
                                                              u"перегрузка", u"нет сигнала"};
inline constexpr std::array<quint32, 5> ChanStateColors = {0x808080, 0x00FF00, 0x00FFFF, 0x0000FF, 0x0000FF};

inline constexpr std::array<QStringView, 3> PresenceNames = {u"не прочитано", u"нет", u"есть"};
inline constexpr std::array<quint32, 3> PresenceColors = {0x808080, 0x0000FF, 0x00FF00};
