/*
 * Turns the termination board dialog's settings into the 32-byte block in the flash image and
 * reads them back again. The writer fills the image, copies the block out, patches it byte by byte
 * from the settings and the reported module types, and copies it back. It returns the complaints
 * as text and throws on values that have no place in their byte. The reader decodes the same
 * offsets into a copy of the current settings. Both use the same bit helpers and level tables, so
 * a K9P2 level or receive index that is written reads back as the same entry.
 */
#include "uF_VTSettings.h"

#include "Protocol.h"
#include "UnitIP.h"
#include "uFRWEngine.h"

namespace {
// A number that the block stores in one byte.
quint8 ToByte(int V, const char *What) {
    // A service channel value of 30000 gives 300 and throws, naming the field.
    if (V < 0 || V > 255)
        throw ERangeError(QStringLiteral("Range check error: %1 = %2").arg(QLatin1String(What)).arg(V));
    return quint8(V);
}
quint8 Bit(bool On, int N) {
    return On ? quint8(1U << unsigned(N)) : quint8(0);
}
bool Has(quint8 B, int N) {
    return (unsigned(B) >> unsigned(N) & 1U) != 0;
}
// The K9P2 transmit level code of entry T (0 the lowest level).
quint8 K9P2TxCode(int T) {
    if (T < 0 || T >= TxLevels.size())
        throw ERangeError(QStringLiteral("Range check error: transmit level %1").arg(T));
    // Entries 0..8 count down from 0xB8, so entry 3 is 0xB5. Entries 9..15 step by 16, so entry 9
    // is 0xA0 and entry 15 is 0x40.
    return T <= 8 ? quint8(0xB8 - T) : quint8((19 - T) * 16);
}
// The entry of a K9P2 transmit code: between two table codes the one above, -1 below the table.
int K9P2TxEntry(quint8 C) {
    if (C > 0xB8) C = 0xB8;
    // A code of 0xB4 gives entry 4. A code of 0x95 gives (0xB0 - 0x95) / 16 + 8 = 9, which is
    // 0xA0's entry. A code of 0x10 gives 18, which is past the 16 entries, so the result is -1.
    const int t = C <= 0xB0 ? (0xB0 - C) / 16 + 8 : 0xB8 - C;
    return t < TxLevels.size() ? t : -1;
}
// The receive level index r is spread over bits 3, 7, 0 and 1 (r bits 0..3).
quint8 SpreadRx(quint8 R) {
    // Index 5 (bits 0 and 2) becomes bits 3 and 0, which is 0x09; GatherRx(0x09) gives 5 again.
    return quint8(Bit(Has(R, 0), 3) | Bit(Has(R, 1), 7) | Bit(Has(R, 2), 0) | Bit(Has(R, 3), 1));
}
int GatherRx(quint8 B) {
    return int(Has(B, 3)) | int(Has(B, 7)) << 1 | int(Has(B, 0)) << 2 | int(Has(B, 1)) << 3;
}
QString Quoted(const QString &S) {
    return u'"' + S + u'"';
}
} // namespace

bool VTStreamSizeShown(int ModeVT, int RSMode, bool StreamGate, bool RsStreamNew) {
    return ModeVT == 0 && RSMode == 0 && StreamGate && !RsStreamNew;
}

QString BuildVTSettings(TFlashEngine &Frw, const TVTSettings &S, const TVTBlockContext &C) {
    QString err;
    // A block that was not read first is only a complaint, and the block is still built.
    if (!C.CfgRead) err = QStringLiteral("Сначала считайте конфигурацию.\r");
    // Bytes 0 and 1, and the last byte of each module entry, are never set below. They keep the
    // value read back after this fill. A range error thrown later leaves the image filled but
    // without the new block.
    Frw.FillData(0, FlashSize - 1, 0x1F);
    std::array<quint8, VTCfgSize> b;
    for (quint32 i = 0; i < VTCfgSize; ++i)
        b[i] = Frw.Data(VT_CFG_ADDR + i);
    const auto put = [&](quint32 Off, quint8 V) { b[Off] = V; };

    // Signalling contacts: the unit alarm is reported through the board of channel 1 only.
    const bool anySK = S.SK[0] || S.SK[1] || S.SK[2];
    quint8 b3 = quint8(Bit(S.SK[0], 0) | Bit(S.SK[1], 1) | Bit(S.SK[2], 2));
    // The complaint arises only when the group shows, a box is ticked and the board is not in
    // channel 1's slot.
    if (C.PanelDatsShown && anySK && C.Slot != SlotVT1)
        err += QStringLiteral("\r") + QStringLiteral("• Режим СК ") +
               Quoted(QStringLiteral("Авария от каналов 1..3")) + QStringLiteral("\r") +
               QStringLiteral("    поддерживается только платой канала 1.");
    b3 = quint8(b3 | Bit(S.L2Eth, 3));
    put(3, b3);

    // For example, 6400 is stored as 64.
    put(4, ToByte(S.HdlcW / 100, "service channel"));
    // The rate sits in the low nibble, the parity from bit 4, and code-independent mode in bit 7.
    // A rate or parity of -1 throws.
    put(5, quint8(ToByte(S.RSRate, "RS-232 rate") | ToByte(S.RSPar, "RS-232 parity") << 4 |
                  Bit(S.RSMode == 1, 7)));
    // Hidden, the list cannot be chosen from; without an entry it stands for packets.
    int szb = S.RsStreamSZB;
    // Only a hidden list may lack an entry. A shown list with no entry throws here.
    if (szb < 0 && !VTStreamSizeShown(S.ModeVT, S.RSMode, C.StreamGate, C.RsStreamNew)) szb = 0;
    quint8 b2 = ToByte(szb, "RS-232 stream size");
    // With the newer stream byte, the stream choice overrides the size.
    if (C.RsStreamNew && S.RsStream == 1) b2 = 1;
    put(2, b2);

    // The bits are: 0 analog, 1 G.729 rate, 2..4 the module echoes, 5 the lock, 6 one channel and
    // 7 PoE off (inverted).
    quint8 b6 = quint8(Bit(S.ModeVT == 1, 0) | Bit(S.G729Rate == 1, 1) | Bit(S.Mods[1].Echo, 2) |
                       Bit(S.Mods[2].Echo, 3) | Bit(S.Mods[3].Echo, 4) | Bit(!S.PoEen, 7) |
                       Bit(S.LockEth, 5) | Bit(S.NumCH == 1, 6));
    // One voice subchannel in the analog mode.
    if (S.ModeVT == 1) b6 = quint8(b6 & ~0x40U);
    put(6, b6);
    put(7, quint8(ToByte(S.TrackFilt, "band split") | Bit(S.VoiceLimEn, 7)));

    for (std::size_t k = 1; k <= 3; ++k) {
        const quint32 off = 8 + 4 * quint32(k - 1);
        const TVTModuleSettings &m = S.Mods[k];
        // For any other module type, the first two bytes of the entry are left as the fill made
        // them.
        switch (C.ModTypes[k]) {
        case ModK9P2: {
            put(off + 1, K9P2TxCode(m.Tx));
            const quint8 mode = Bit(m.Mode == 1, 2);
            // Bit 4 is always set for K9P2. A receive index of -1 throws.
            put(off, quint8(0x10 | SpreadRx(ToByte(m.Rx, "receive level")) | mode));
            // The ЖЕВЛИ bit is still written for module 3; the caller only gets the complaint.
            if (k == 3 && m.Mode == 1)
                err += QStringLiteral("Модуль 3 : невозможно установить режим ") +
                       Quoted(QStringLiteral("ЖЕВЛИ"));
            break;
        }
        case ModFS:
            put(off, Bit(m.Tx != 0, 0));
            break;
        case ModFO:
            put(off, quint8(Bit(m.Tx != 0, 0) | Bit(m.Mode == 1, 1)));
            break;
        default:
            break;
        }
        // The lock clears bit 0.
        put(off + 2, m.Lock ? 0xFE : 0xFF);
    }

    const struct {
        quint32 Off;
        const QString &Text;
        const char16_t *Name;
    } addrs[] = {{20, S.IP, u"IP адрес "}, {24, S.Mask, u"Маска подсети "}, {28, S.GW, u"IP адрес шлюза "}};
    for (const auto &a : addrs) {
        TIPBytes ip{};
        // The bytes are stored even for an address text that is not valid. Such text also adds a
        // complaint.
        StrToIP(a.Text, ip);
        for (quint32 i = 0; i < 4; ++i)
            put(a.Off + i, ip[i]);
        if (!IsValidIP(a.Text)) err += QStringLiteral("\r") + QString::fromUtf16(a.Name) + a.Text;
    }

    // The block goes back in one pass, after every check that could throw.
    for (quint32 i = 0; i < VTCfgSize; ++i)
        Frw.SetData(VT_CFG_ADDR + i, b[i]);
    return err;
}

TVTSettings ParseVTSettings(const TFlashEngine &Frw, TVTSettings S, const TVTBlockContext &C) {
    const auto at = [&](quint32 Off) { return Frw.Data(VT_CFG_ADDR + Off); };
    const quint8 b2 = at(2), b3 = at(3), b4 = at(4), b5 = at(5), b6 = at(6), b7 = at(7);

    // Any of bits 0..2 means unit alarm. Zero means far end, and the boxes are cleared below.
    if ((b3 & 0x07) == 0) {
        S.SKmode = 0;
    } else {
        S.SKmode = 1;
        for (int i = 0; i < 3; ++i)
            S.SK[std::size_t(i)] = Has(b3, i);
    }
    // Far-end signalling unticks the channel boxes.
    if (S.SKmode == 0) S.SK = {};

    // A blank byte 0xFF reads as 200, and 0 as 100.
    S.HdlcW = qBound(100, (b4 == 0xFF ? 2 : b4) * 100, 6400);
    S.RSMode = Has(b5, 7) ? 1 : 0;
    // Bytes above 128 have no entry. Only byte 0 reads as packets, so a byte of 0xFF also reads as
    // stream.
    S.RsStreamSZB = b2 <= StreamSizes ? b2 : -1;
    S.RsStream = S.RsStreamSZB == 0 ? 0 : 1;

    const int rates = S.RSMode == 0 ? int(AsyncRates.size()) : int(SyncRates.size());
    int rate = b5 & 0x0F;
    // Nibbles 12..15 fall back to 0. In sync mode, 3..11 have no entry and give -1.
    if (rate > 11) rate = 0;
    S.RSRate = rate < rates ? rate : -1;
    const int par = (b5 >> 4) & 0x07;
    // Parity codes 3..7 read as the first entry.
    S.RSPar = par > 2 ? 0 : par;

    S.ModeVT = Has(b6, 0) ? 1 : 0;
    S.G729Rate = Has(b6, 1) ? 1 : 0;
    for (std::size_t k = 1; k <= 3; ++k)
        S.Mods[k].Echo = Has(b6, int(k) + 1);
    S.LockEth = Has(b6, 5);
    // The lock excludes transparent Ethernet.
    S.L2Eth = !S.LockEth && Has(b3, 3);
    S.NumCH = Has(b6, 6) ? 1 : 0;
    S.PoEen = !Has(b6, 7);

    // Positions 6 and 7 read as 5.
    S.TrackFilt = qMin(b7 & 0x07, 5);
    S.VoiceLimEn = Has(b7, 7);

    for (std::size_t k = 1; k <= 3; ++k) {
        const quint32 off = 8 + 4 * quint32(k - 1);
        const quint8 m0 = at(off);
        TVTModuleSettings &m = S.Mods[k];
        switch (C.ModTypes[k]) {
        case ModK9P2:
            m.Tx = K9P2TxEntry(at(off + 1));
            m.Mode = Has(m0, 2) ? 1 : 0;
            m.Rx = GatherRx(m0);
            break;
        case ModFS:
            m.Tx = Has(m0, 0) ? 1 : 0;
            break;
        case ModFO:
            m.Tx = Has(m0, 0) ? 1 : 0;
            m.Mode = Has(m0, 1) ? 1 : 0;
            break;
        default:
            break;
        }
        m.Lock = !Has(at(off + 2), 0);
    }

    // Byte 20 at 0xFF is taken as a network part that was never set. This branch also clears the
    // lock that bit 5 gave.
    if (at(20) == 0xFF) {
        // The board's network part was never set.
        S.LockEth = false;
        S.IP = QStringLiteral("192.168.1.254");
        S.Mask = QStringLiteral("255.255.0.0");
        S.GW = QStringLiteral("192.168.0.1");
    } else {
        for (const auto &[off, text] : {std::pair{20u, &S.IP}, {24u, &S.Mask}, {28u, &S.GW}})
            IPToStr(Frw.DataSpan(VT_CFG_ADDR + off, 4), *text);
    }
    return S;
}
