// The tree's nodes of the devices and their channels, kept by the window beside the core's device
// table: which node stands for device d (or its channel c), and which device or channel a node
// stands for.
#pragma once

#include "Devs.h"

#include <array>

template <class TNode> class TDevNodeMapT {
public:
    // The device (and channel, 0 for the device itself) a node stands for; Dev 0 when none. Only
    // used and shown devices count.
    struct TMatch {
        int Dev = 0;
        quint8 Ch = 0;
    };

    void Clear() {
        Devs.fill(nullptr);
        for (auto &c : Chans)
            c.fill(nullptr);
    }
    void ClearDev(int D) {
        Devs.at(Index(D)) = nullptr;
        Chans.at(Index(D)).fill(nullptr);
    }
    TNode *Dev(int D) const { return Devs.at(Index(D)); }
    TNode *Chan(int D, quint8 C) const { return Chans.at(Index(D)).at(C); }
    void SetDev(int D, TNode *N) { Devs.at(Index(D)) = N; }
    void SetChan(int D, quint8 C, TNode *N) { Chans.at(Index(D)).at(C) = N; }

    TMatch Match(const TDevModel &Model, const TNode *Node) const {
        TMatch r;
        if (!Node) return r;
        for (int d = 1; d <= MaxDevs; ++d) {
            const TStructDev &dev = Model.Dev(d);
            if (dev.Used != 0 && dev.ShowInTree != 0 && Dev(d) == Node) {
                r.Dev = d;
                break;
            }
        }
        for (int d = 1; d <= MaxDevs; ++d) {
            const TStructDev &dev = Model.Dev(d);
            if (dev.Used == 0 || dev.ShowInTree == 0) continue;
            for (quint8 p = 1; p <= MaxChannel; ++p) {
                if (Chan(d, p) == Node) {
                    r.Dev = d;
                    r.Ch = p;
                }
            }
        }
        return r;
    }

private:
    static std::size_t Index(int D) {
        if (!TDevModel::ValidIndex(D))
            throw ERangeError(
                QStringLiteral("Range check error: device %1 outside 1..%2").arg(D).arg(MaxDevs));
        return std::size_t(D);
    }
    std::array<TNode *, MaxDevs + 1> Devs{};
    std::array<std::array<TNode *, MaxChannel + 1>, MaxDevs + 1> Chans{};
};
