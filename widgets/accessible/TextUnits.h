// The units of a text that assistive technology asks for (a character, a word, a sentence, a
// line, the whole text) at, before and after an offset, by the rules of Qt's text interfaces:
// a word unit is either a word or the run between two words, a sentence unit a sentence, a line
// unit a line with the line break after it. Every loop here moves one boundary at a time towards
// an end of the text, so that every answer comes back (Qt's own rules search on past the text's
// ends for a word or a sentence at its start or end and never return).
#pragma once

#include <QAccessible>
#include <QString>

enum class TUnitSide { Before, At, After };

struct TTextUnit {
    // The unit's range in the text; -1 and -1 where there is none.
    int Start = -1;
    int End = -1;
    // A search stopped at the start or the end of the text given: where that text is a part of a
    // longer one, the unit may reach further.
    bool ReachedStart = false;
    bool ReachedEnd = false;
    bool Found() const { return Start >= 0 && End >= Start; }
};

// The unit on Side of Offset (0 to Text.size(); other offsets have none). At the very end of the
// text the word or sentence unit is the last one, that ends there.
TTextUnit FindTextUnit(const QString &Text, int Offset, QAccessible::TextBoundaryType Boundary,
                       TUnitSide Side);
