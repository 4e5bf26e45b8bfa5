// A small cache of values computed from texts, found by the storage a text lives in rather than
// by its characters. The records of a load share the storage of a repeated text, so thousands of
// records meet few storages. What it remembers holds only while the texts it has met live
// unchanged: clear it when they may have gone. When it is full, a new storage takes the place of
// one met before.
#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <cstddef>

template <class T> class TStorageMemo {
public:
    // The value remembered for the storage of S, or nullptr.
    const T *Find(const QString &S) const {
        for (std::size_t i = Home(S), n = 0; n < Probes; ++n, i = (i + 1) % Slots) {
            const TSlot &e = Table[i];
            if (e.Data == S.constData() && e.Size == S.size()) return &e.Value;
            if (!e.Data) return nullptr;
        }
        return nullptr;
    }
    void Put(const QString &S, const T &V) {
        std::size_t i = Home(S);
        for (std::size_t n = 1; n < Probes && Table[i].Data && Table[i].Data != S.constData();
             ++n, i = (i + 1) % Slots) {
        }
        Table[i] = {S.constData(), S.size(), V};
    }
    void Clear() { Table.fill({}); }

private:
    static constexpr std::size_t Slots = 256, Probes = 4;
    struct TSlot {
        const QChar *Data = nullptr;
        qsizetype Size = -1;
        T Value{};
    };
    // Fibonacci hashing of the address: its high bits, where every bit of the address counts.
    static std::size_t Home(const QString &S) {
        return std::size_t((quint64(quintptr(S.constData())) * 0x9E3779B97F4A7C15ULL) >> 56);
    }

    std::array<TSlot, Slots> Table{};
};
