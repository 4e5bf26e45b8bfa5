// The monitor's own run-time errors. Checked conversions and table indexes raise them; the
// application's event filter shows them in a message box and the program carries on.
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <stdexcept>

class EMonitorError : public std::runtime_error {
public:
    explicit EMonitorError(const QString &what) : std::runtime_error(what.toStdString()) {}
};

class ERangeError : public EMonitorError {
public:
    explicit ERangeError(const QString &what) : EMonitorError(what) {}
};

// A table counted from 1 (slots, channels, devices, list positions) whose every index is checked.
template <typename T, std::size_t N> class TArray1 {
public:
    static constexpr std::size_t Count = N;

    T &operator[](std::size_t i) { return Items[Index(i)]; }
    const T &operator[](std::size_t i) const { return Items[Index(i)]; }
    auto begin() { return Items.begin(); }
    auto end() { return Items.end(); }
    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }
    void Fill(const T &v) { Items.fill(v); }

private:
    static std::size_t Index(std::size_t i) {
        if (i < 1 || i > N)
            throw ERangeError(QStringLiteral("Range check error: index %1 outside 1..%2").arg(i).arg(N));
        return i - 1;
    }
    std::array<T, N> Items{};
};
