// libFuzzer target: any file as the monitor's settings file, read against one of several screen
// set-ups (the first byte chooses it; the bytes after it are the file). The read must keep every
// value within its bounds and the window on a screen; a save and a read of what it wrote must come
// to rest, so that what the file says survives the next start and exit unchanged.
#include "IniFile.h"
#include "uFlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

TScreens ScreensOf(quint8 Choice, const uint8_t *Data, size_t Size) {
    const QSize fullHd(1920, 1080);
    switch (Choice % 6) {
    case 0:
        return {};
    case 1:
        return {fullHd, {}};
    case 2:
        return {fullHd, {QRect(0, 0, 1920, 1040)}};
    case 3:
        return {fullHd, {QRect(0, 0, 1920, 1040), QRect(-2560, -200, 2560, 1440)}};
    case 4:
        return {QSize(320, 200), {}};
    default: {
        // A screen of any size up to 32767 pixels at any place, taken from the next 8 bytes.
        qint16 v[4] = {1, 1, 1, 1};
        std::memcpy(v, Data, qMin(Size, sizeof v));
        const QRect area(v[0], v[1], qMax(1, int(v[2]) & 0x7FFF), qMax(1, int(v[3]) & 0x7FFF));
        return {area.size(), {area}};
    }
    }
}

bool SameValues(const TFlogState &FA, const TSettingsValues &A, const TFlogState &FB,
                const TSettingsValues &B) {
    return FA.FwCpuPath == FB.FwCpuPath && FA.FwFpgaPath == FB.FwFpgaPath && A.CurIP == B.CurIP &&
           A.NumIPs == B.NumIPs && A.IPList == B.IPList && A.IPNames == B.IPNames && A.SrvPort == B.SrvPort &&
           A.FwVTPath == B.FwVTPath && A.Left == B.Left && A.Top == B.Top && A.Width == B.Width &&
           A.Height == B.Height && A.AdminPwdDigest == B.AdminPwdDigest && A.AutoFindMax == B.AutoFindMax;
}

void Check(bool Ok) {
    if (!Ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
    if (Size == 0) return 0;
    // Every write of a key goes to the disk at once; memory keeps the runs fast where there is one.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/vemrak-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/vemrak-fuzz-XXXXXX"));
    TFlogState flog;
    flog.IniFileName = dir.filePath(QStringLiteral("Vemrak_mon.ini"));
    {
        QFile f(flog.IniFileName);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char *>(Data + 1), qint64(Size - 1));
    }
    const TScreens screens = ScreensOf(Data[0], Data + 1, Size - 1);
    TSettingsValues v;
    int logged = 0;
    const bool clean = LoadSettings(flog, v, screens, [&logged](const QString &) { ++logged; });
    Check(clean == (logged == 0));
    Check(v.NumIPs >= 1 && v.NumIPs <= MaxIPs);
    for (std::size_t n = 0; n < MaxIPs; ++n)
        Check(v.IPList[n].size() <= MaxIPLength && v.IPNames[n].size() <= MaxIPNameLength);
    Check(v.AdminPwdDigest.size() <= TIniFile::MaxValueLength / 2 + 1);
    if (!screens.Primary.isEmpty()) {
        // Enough of the window lies on one of the screens to grab it, and it is no larger than that
        // screen's free area.
        const QList<QRect> areas = screens.Available.isEmpty()
                                       ? QList<QRect>{QRect(QPoint(0, 0), screens.Primary)}
                                       : screens.Available;
        const QRect win(v.Left, v.Top, v.Width, v.Height);
        bool on = false;
        for (const QRect &a : areas) {
            const QRect in = win.intersected(a);
            on = on ||
                 (!in.isEmpty() && in.width() >= qMin(100, v.Width) && in.height() >= qMin(50, v.Height));
        }
        Check(on);
    }

    // What a read gives, saved and read again without screen corrections, comes to rest at once.
    if (!SaveSettings(flog, v)) return 0;
    TFlogState f2 = flog, f3 = flog;
    TSettingsValues v2, v3;
    LoadSettings(f2, v2, {}, {});
    if (!SaveSettings(f2, v2)) return 0;
    LoadSettings(f3, v3, {}, {});
    Check(SameValues(f2, v2, f3, v3));
    return 0;
}
