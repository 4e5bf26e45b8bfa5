// Pixel widths of the grid's record cells in one font and locale, for the automatic column widths.
// A load holds a few distinct boards, channels, messages and days but as many distinct times as
// records: a text is measured once, and found again by the storage that the records share before
// its characters are compared; a time is summed from its digits without building its text; a day
// is measured once. Every width is the one the font metrics give for the whole text.
#pragma once

#include "LogViewerCore.h"
#include "StorageMemo.h"
#include "TextWidths.h"

#include <QHash>
#include <QString>
#include <array>

class TCellWidths {
public:
    explicit TCellWidths(const QFont &Font) : Widths(Font) {}
    // The records changed: the storage of the texts seen may now hold other texts, and the texts
    // of a large load are let go.
    void NewRecords();
    int Text(const QString &S) {
        if (const int *w = Seen.Find(S)) return *w;
        return Measure(S);
    }
    // The width of every time when the font gives them all one, else -1.
    int AnyTime() { return Widths.UniformTimeWidth(); }
    int Time(TDateTimeMs V) {
        const std::array<char16_t, 8> text = TimeChars(V);
        return Widths.Width(QStringView(text.data(), qsizetype(text.size())));
    }
    // The width of a day's text; DayText gives the text the first time the day is met.
    template <class F> int Day(qint64 Day, F &&DayText) {
        if (LastDayKnown && LastDay == Day) return LastDayWidth;
        const auto it = Days.constFind(Day);
        LastDayWidth = it != Days.cend() ? *it : *Days.insert(Day, Widths.Width(DayText()));
        LastDay = Day;
        LastDayKnown = true;
        return LastDayWidth;
    }

private:
    int Measure(const QString &S);

    // Texts measured in this font are kept for the next load while they are this few.
    static constexpr qsizetype KeptTexts = 4096;

    TTextWidths Widths;
    TStorageMemo<int> Seen; // texts measured, by the storage that holds them
    QHash<QString, int> Texts;
    QHash<qint64, int> Days;
    qint64 LastDay = 0;
    int LastDayWidth = 0;
    bool LastDayKnown = false;
};
