// A small cache of values computed from texts, found by the storage a text lives in rather than
// by its characters. The records of a load share the storage of a repeated text, so thousands of
// records meet few storages. What it remembers holds only while the texts it has met live
// unchanged: clear it when they may have gone.
#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <cstddef>

template <class T, std::size_t Slots = 64> class TStorageMemo {
public:
    // The value remembered for the storage of S, or nullptr.
    const T *Find(const QString &S) const {
        const TSlot &e = Slot(S);
        return e.Data == S.constData() && e.Size == S.size() ? &e.Value : nullptr;
    }
    void Put(const QString &S, const T &V) { Slot(S) = {S.constData(), S.size(), V}; }
    void Clear() { Table.fill({}); }

private:
    struct TSlot {
        const QChar *Data = nullptr;
        qsizetype Size = -1;
        T Value{};
    };
    TSlot &Slot(const QString &S) { return Table[Index(S)]; }
    const TSlot &Slot(const QString &S) const { return Table[Index(S)]; }
    static std::size_t Index(const QString &S) {
        return std::size_t(quintptr(S.constData()) / sizeof(void *)) % Slots;
    }

    std::array<TSlot, Slots> Table{};
};
