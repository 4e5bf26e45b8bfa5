#include "uFlog.h"

#include "IniFile.h"
#include "UnitIP.h"
#include "uAnsi.h"
#include "uStrUtils.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

namespace {

QString SecNet() {
    return QStringLiteral("NET");
}
QString SecSize() {
    return QStringLiteral("Size");
}
QString SecFw() {
    return QStringLiteral("FW Update");
}
QString SecCommon() {
    return QStringLiteral("COMMON");
}
QString DefaultIP() {
    return QStringLiteral("192.168.0.254");
}

constexpr qint32 DefaultNumIPs = 1;
constexpr qint32 DefaultSrvPort = 12347;
constexpr qint32 DefaultAutoFind = 32;
// Window coordinates beyond Qt's widget size limit are no place a window can have.
constexpr qint32 MaxWindowCoord = 16777215;
// Of a window, at least this much must lie on a screen for the operator to grab and move it.
constexpr int MinOnScreenWidth = 100;
constexpr int MinOnScreenHeight = 50;

QString KeyIP(int n) {
    return QStringLiteral("IP_") + QString::number(n);
}
QString KeyName(int n) {
    return QStringLiteral("Name_") + QString::number(n);
}

// Reads an integer key that has a range: a value outside it is a read error of that key alone.
class TKeyReader {
public:
    TKeyReader(const TIniFile &ini, const TSettingsLog &log) : Ini(ini), Log(log) {}

    qint32 Ranged(const QString &sec, const QString &key, qint32 def, qint32 lo, qint32 hi) {
        const qint32 v = Ini.ReadInteger(sec, key, def);
        if (v >= lo && v <= hi) return v;
        Fail();
        Failed.append(sec + u'/' + key);
        return def;
    }
    // Whether the key already took its default as a read error, and so logged its line.
    bool HasFailed(const QString &sec, const QString &key) const { return Failed.contains(sec + u'/' + key); }
    void Fail() {
        Clean = false;
        if (Log) Log(QString::fromUtf16(IniAccessError));
    }
    bool AllClean() const { return Clean; }

private:
    const TIniFile &Ini;
    const TSettingsLog &Log;
    bool Clean = true;
    QStringList Failed;
};

// The free areas of the screens, the primary screen's first.
QList<QRect> AreasOf(const TScreens &S) {
    QList<QRect> areas;
    for (const QRect &a : S.Available)
        if (!a.isEmpty()) areas.append(a);
    if (areas.isEmpty()) areas.append(QRect(QPoint(0, 0), S.Primary));
    return areas;
}

bool Reachable(const QRect &Win, const QRect &Area) {
    const QRect in = Win.intersected(Area);
    return !in.isEmpty() && in.width() >= qMin(MinOnScreenWidth, Win.width()) &&
           in.height() >= qMin(MinOnScreenHeight, Win.height());
}

// After the corrections against the primary screen: a window larger than the free area of the
// screen its top left corner lies on (the primary screen's when none) would be painted in full
// however large, so it is limited to that area; a window so limited, or one that the size
// correction made smaller, is moved to lie wholly in that area, or its edges would stay off the
// screen where the limit put them; a window that no screen shows enough of to grab comes back onto
// the primary screen, as near its place as it fits. Key tells whether the file holds a key, whose
// value then could not be used as it stands: each such key logs a line of its own, once (a key
// already logged as unreadable took the current value, which the limit may change again).
void KeepOnScreen(TSettingsValues &V, const TScreens &S, bool Corrected,
                  const std::function<bool(const char *)> &Key, TKeyReader &Rd) {
    const QList<QRect> areas = AreasOf(S);
    QRect area = areas.first();
    for (const QRect &a : areas)
        if (a.contains(V.Left, V.Top)) {
            area = a;
            break;
        }
    bool limited = Corrected;
    if (V.Width > area.width()) {
        V.Width = area.width();
        limited = true;
        if (Key("Width")) Rd.Fail();
    }
    if (V.Height > area.height()) {
        V.Height = area.height();
        limited = true;
        if (Key("Height")) Rd.Fail();
    }
    V.FitScreen = limited;
    if (!limited) {
        const QRect win(V.Left, V.Top, V.Width, V.Height);
        if (std::any_of(areas.begin(), areas.end(), [&](const QRect &a) { return Reachable(win, a); }))
            return;
        area = areas.first();
        V.Width = qMin(V.Width, area.width());
        V.Height = qMin(V.Height, area.height());
    }
    const int left = qBound(area.left(), V.Left, area.left() + area.width() - V.Width);
    const int top = qBound(area.top(), V.Top, area.top() + area.height() - V.Height);
    if (left != V.Left) {
        V.Left = left;
        if (Key("Left")) Rd.Fail();
    }
    if (top != V.Top) {
        V.Top = top;
        if (Key("Top")) Rd.Fail();
    }
}

} // namespace

QString IniFileNameOf(const QString &ProgramPath) {
    const qsizetype slash = ProgramPath.lastIndexOf(u'/');
    const qsizetype dot = ProgramPath.lastIndexOf(u'.');
    const QString stem = dot > slash ? ProgramPath.left(dot) : ProgramPath;
    return stem + QStringLiteral(".ini");
}

bool LoadSettings(TFlogState &Flog, TSettingsValues &V, const TScreens &Screens, const TSettingsLog &Log) {
    const QSize Screen = Screens.Primary;
    const TIniFile ini(Flog.IniFileName);
    TKeyReader rd(ini, Log);
    // A file that is there but cannot be read is one failure; every key then takes its default.
    if (!ini.Readable()) rd.Fail();

    V.CurIP = ini.ReadString(SecNet(), QStringLiteral("IP"), DefaultIP());

    qint32 num = rd.Ranged(SecNet(), QStringLiteral("NumIPs"), DefaultNumIPs, 0, 255);
    if (num == 0 || num > MaxIPs) num = 1;
    V.NumIPs = quint8(num);
    for (int n = 1; n <= num; ++n) {
        // Kept canonical like the address in work, which the menu's check mark and the device
        // name compare it with; an entry that is no address stays as it is.
        const QString ip = ini.ReadString(SecNet(), KeyIP(n), DefaultIP());
        V.IPList[size_t(n - 1)] = IsValidIP(ip) ? CanonicalIP(ip) : ip.left(MaxIPLength);
        V.IPNames[size_t(n - 1)] = ini.ReadString(SecNet(), KeyName(n), QString()).left(MaxIPNameLength);
    }

    V.SrvPort = quint16(rd.Ranged(SecNet(), QStringLiteral("SRVPORT"), DefaultSrvPort, 0, 65535));

    Flog.FwCpuPath = ini.ReadString(SecFw(), QStringLiteral("CPU"), QString());
    Flog.FwFpgaPath = ini.ReadString(SecFw(), QStringLiteral("FPGA"), QString());
    V.FwVTPath = ini.ReadString(SecFw(), QStringLiteral("VT"), QString());

    // A window too small to see or to close takes the current size.
    V.Width = rd.Ranged(SecSize(), QStringLiteral("Width"), V.Width, MinWindowWidth, MaxWindowCoord);
    V.Height = rd.Ranged(SecSize(), QStringLiteral("Height"), V.Height, MinWindowHeight, MaxWindowCoord);
    V.Left = rd.Ranged(SecSize(), QStringLiteral("Left"), V.Left, -MaxWindowCoord, MaxWindowCoord);
    V.Top = rd.Ranged(SecSize(), QStringLiteral("Top"), V.Top, -MaxWindowCoord, MaxWindowCoord);

    if (!Screen.isEmpty()) {
        // Reduced by 5, not to the screen's size: the window's frame then just fits.
        const bool corrected = Screen.height() <= V.Height || Screen.width() <= V.Width;
        if (corrected) {
            V.Height = qMax(0, V.Height - 5);
            V.Width = qMax(0, V.Width - 5);
        }
        // Only a place beyond the screen's right or bottom edge moves; negative ones stay.
        if (Screen.height() <= V.Top || Screen.width() <= V.Left) {
            V.Top = 0;
            V.Left = 0;
        }
        KeepOnScreen(
            V, Screens, corrected,
            [&ini, &rd](const char *Key) {
                const QString key = QLatin1String(Key);
                return ini.ValueExists(SecSize(), key) && !rd.HasFailed(SecSize(), key);
            },
            rd);
    }

    QByteArray digest;
    HexToStr(ToAnsi(ini.ReadString(SecCommon(), QStringLiteral("PSW"), QString())), digest);
    V.AdminPwdDigest = digest;

    V.AutoFindMax =
        quint8(quint32(ini.ReadInteger(SecCommon(), QStringLiteral("AUTOFIND"), DefaultAutoFind)) & 0xFF);
    return rd.AllClean();
}

bool SaveSettings(const TFlogState &Flog, const TSettingsValues &V) {
    TIniFile ini(Flog.IniFileName);
    if (!ini.WriteString(SecNet(), QStringLiteral("IP"), V.CurIP)) return false;
    if (!ini.WriteInteger(SecNet(), QStringLiteral("NumIPs"), V.NumIPs)) return false;
    for (int n = 1; n <= qMin(int(V.NumIPs), MaxIPs); ++n) {
        if (!ini.WriteString(SecNet(), KeyIP(n), V.IPList[size_t(n - 1)])) return false;
        // An empty name is written over an old one, which would otherwise come back beside
        // whatever address has moved to its position; a new file gets no empty name lines.
        const QString &name = V.IPNames[size_t(n - 1)];
        if ((!name.isEmpty() || ini.ValueExists(SecNet(), KeyName(n))) &&
            !ini.WriteString(SecNet(), KeyName(n), name))
            return false;
    }
    if (!ini.WriteInteger(SecSize(), QStringLiteral("Width"), V.Width)) return false;
    if (!ini.WriteInteger(SecSize(), QStringLiteral("Height"), V.Height)) return false;
    if (!ini.WriteInteger(SecSize(), QStringLiteral("Left"), V.Left)) return false;
    if (!ini.WriteInteger(SecSize(), QStringLiteral("Top"), V.Top)) return false;
    if (!ini.WriteString(SecFw(), QStringLiteral("CPU"), Flog.FwCpuPath)) return false;
    if (!ini.WriteString(SecFw(), QStringLiteral("FPGA"), Flog.FwFpgaPath)) return false;
    if (!ini.WriteString(SecFw(), QStringLiteral("VT"), V.FwVTPath)) return false;
    QByteArray hex;
    StrToHex(V.AdminPwdDigest, hex);
    if (!ini.WriteString(SecCommon(), QStringLiteral("PSW"), QString::fromLatin1(hex))) return false;
    return ini.WriteInteger(SecCommon(), QStringLiteral("AUTOFIND"), V.AutoFindMax);
}

bool SaveGridText(const QString &FileName, const TGridText &Grid, QString &Error) {
    const QByteArray bytes = GridTextBytes(Grid);
    QFile f(FileName);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush()) {
        f.close();
        if (f.error() == QFileDevice::NoError) return true;
    }
    Error = QStringLiteral("Невозможно записать файл:\r") + FileName + u'\r' + f.errorString();
    return false;
}
