/*
 * Each distinct text is measured once into Texts; Seen then finds it by its storage.
 */
#include "CellWidths.h"

void TCellWidths::NewRecords() {
    Seen.Clear();
    if (Texts.size() > KeptTexts) Texts.clear();
}

int TCellWidths::Measure(const QString &S) {
    auto it = Texts.constFind(S);
    if (it == Texts.cend()) it = Texts.insert(S, Widths.Width(S));
    Seen.Put(S, *it);
    return *it;
}
