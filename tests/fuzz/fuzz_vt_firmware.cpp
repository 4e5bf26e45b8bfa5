// libFuzzer target: any file as a termination board update file. The checks must refuse or take
// it without reading past what the file holds or writing outside the flash image.
//
// The first byte chooses what the file is. With its low bit clear the rest of the input is the
// file. With it set the rest is a small header, and the file is a good one of up to 1023 blocks
// cut from one the simulator's maker built: a mutated file almost never keeps its size, block count
// and CRC in step, and none of a few hundred blocks fits an input, so without it the loader's paths
// past its checks would hardly be reached. The header:
//   bytes 1-2  the block count (modulo 1024; above 1008 the image does not fit the flash)
//   bytes 3-5  the version's three characters
//   bytes 6-9  with bit 1 of the first byte: a byte of the file at an offset (24 bits, modulo
//              the file's length) replaced by byte 9
//   byte  10   with bit 2: that many bytes cut from the file's end
//   the rest   with bit 3: bytes added after the trailer
// A good file that is left whole must be taken, with its image placed and marked; one whose image
// is too large for the flash must be refused.
#include "CoreRig.h"
#include "SimVT.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
constexpr int MaxBlocks = int(VTFwDescAddr / VTFwBlock);

// A file in its three pieces: the header, the blocks and the trailer.
struct TPieces {
    std::array<char, VTFwHeader> Head{};
    std::array<QByteArrayView, 3> Views() const {
        return {QByteArrayView(Head.data(), VTFwHeader), Blocks, Trailer};
    }
    QByteArrayView Blocks, Trailer;
};

// The maker's file of the most blocks, made once: building one of hundreds of blocks for every
// input would take most of the run. A file of fewer blocks is its first blocks, not copied, with
// the count and the CRC in the header set for them; CRC-16/MODBUS has no final step, so the CRC of
// the first n blocks is chained block by block.
class TGoodFiles {
public:
    static constexpr int Most = 1023;
    TGoodFiles() : Full(SimQrbFile(Most)) {
        Crc[0] = 0xFFFF;
        for (std::size_t n = 1; n <= Most; ++n)
            Crc[n] = SimCrc16(Full.mid(VTFwHeader + qsizetype((n - 1) * VTFwBlock), VTFwBlock), Crc[n - 1]);
        // The pieces must be what the maker itself writes for that many blocks.
        for (const int n : {0, 1, 8, 64}) {
            QByteArray f;
            const TPieces p = File(n, "211");
            for (const QByteArrayView v : p.Views())
                f += v;
            if (f != SimQrbFile(n)) std::abort();
        }
    }
    TPieces File(int Blocks, QByteArrayView Ver) const {
        TPieces p;
        std::copy_n(Full.constData(), VTFwHeader, p.Head.begin());
        std::copy_n(Ver.data(), 3, p.Head.begin() + 9);
        const quint16 crc = Crc[std::size_t(Blocks)];
        p.Head[13] = char(Blocks >> 8);
        p.Head[14] = char(Blocks);
        p.Head[19] = char(crc >> 8);
        p.Head[20] = char(crc);
        p.Blocks = QByteArrayView(Full).sliced(VTFwHeader, qsizetype(Blocks) * VTFwBlock);
        p.Trailer = QByteArrayView(Full).last(VTFwFrame - VTFwHeader);
        return p;
    }

private:
    QByteArray Full;
    std::array<quint16, Most + 1> Crc{};
};

void Put(QFile &F, QByteArrayView V) {
    F.write(V.data(), V.size());
}

// Writes the file a built input stands for: a good one with a byte replaced, its end cut and bytes
// added as the header says. Says whether it is left a good one.
bool WriteBuilt(QFile &F, const TGoodFiles &Good, const uint8_t *Data, size_t Size, int &Blocks) {
    uint8_t h[11] = {};
    for (size_t i = 0; i < sizeof h && i < Size; ++i)
        h[i] = Data[i];
    Blocks = (h[1] << 8 | h[2]) % (TGoodFiles::Most + 1);
    const TPieces p = Good.File(Blocks, QByteArrayView(h + 3, 3));
    const qsizetype total = VTFwFrame + p.Blocks.size();
    const qsizetype at = h[0] & 2 ? qsizetype(h[6] << 16 | h[7] << 8 | h[8]) % total : -1;
    const qsizetype keep = total - (h[0] & 4 ? qMin<qsizetype>(h[10], total) : 0);
    const QByteArrayView extra = (h[0] & 8) && Size > sizeof h
                                     ? QByteArrayView(Data + sizeof h, qsizetype(Size - sizeof h))
                                     : QByteArrayView();
    bool intact = keep == total && extra.isEmpty();
    qsizetype from = 0;
    for (const QByteArrayView v : p.Views()) {
        const QByteArrayView kept = v.first(qBound<qsizetype>(0, keep - from, v.size()));
        if (at >= from && at < from + kept.size()) {
            intact = intact && v[at - from] == char(h[9]);
            Put(F, kept.first(at - from));
            F.write(reinterpret_cast<const char *>(h + 9), 1);
            Put(F, kept.sliced(at - from + 1));
        } else {
            Put(F, kept);
        }
        from += v.size();
    }
    Put(F, extra);
    return intact;
}

const TGoodFiles *Good = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    static const TGoodFiles good;
    Good = &good;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
    if (Size == 0) return 0;
    static TNullMonitorView view;
    static TCoreRig rig(view, nullptr, TRigClocks::At(QDateTime(QDate(2024, 1, 1), QTime(0, 0))));
    TMonitorCore &core = rig.Core;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.qrb"));
    const bool built = Data[0] & 1;
    bool intact = false;
    int blocks = 0;
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        if (built)
            intact = WriteBuilt(f, *Good, Data, Size, blocks);
        else
            f.write(reinterpret_cast<const char *>(Data + 1), qint64(Size - 1));
    }
    TFlashEngine &frw = core.VT().Frw();
    frw.FrwReset();
    const TVTFwVerdict v = core.VT().ChooseFwFile(path);
    // A good file always has its descriptor marked; a refused one enables nothing.
    if (v.StartEnabled != v.Result.isEmpty() || (v.StartEnabled && !frw.Req(VTFwDescAddr))) __builtin_trap();
    if (built && intact) {
        if (blocks > MaxBlocks) {
            if (v.StartEnabled) __builtin_trap();
            return 0;
        }
        // The image from address 0 and the descriptor are marked, nothing between them.
        const quint32 len = quint32(blocks) * VTFwBlock;
        if (!v.StartEnabled || frw.DataSpan(0, len) != Good->File(blocks, "211").Blocks ||
            !frw.Req(VTFwDescAddr + VTFwBlock - 1) || (len > 0 && (!frw.Req(0) || !frw.Req(len - 1))) ||
            (len < VTFwDescAddr && frw.Req(len)))
            __builtin_trap();
    }
    return 0;
}
