#include "IniFile.h"

#include "uAnsi.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

QByteArray TrimBlanks(QByteArrayView b) {
    qsizetype s = 0, e = b.size();
    while (s < e && IsBlank(b[s]))
        ++s;
    while (e > s && IsBlank(b[e - 1]))
        --e;
    return b.sliced(s, e - s).toByteArray();
}

bool SameName(const QString &A, const QString &B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// Characters that would break a line (or hide the rest of it) never reach the file.
QString DropControls(const QString &V) {
    QString r;
    r.reserve(V.size());
    for (const QChar c : V)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F) r += c;
    return r;
}

int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

bool HasWriteBits(const QFileInfo &fi) {
    return fi.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

} // namespace

bool ParseIniInteger(const QString &S, qint32 &V) {
    const qsizetype n = S.size();
    if (n > 2 && S[0] == u'0' && (S[1] == u'x' || S[1] == u'X')) {
        if (n - 2 > 8) return false;
        quint32 r = 0;
        for (qsizetype i = 2; i < n; ++i) {
            const int d = HexValue(S[i]);
            if (d < 0) return false;
            r = r << 4 | quint32(d);
        }
        V = qint32(r);
        return true;
    }
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (S[i] == u'+' || S[i] == u'-')) negative = S[i++] == u'-';
    if (i == n) return false;
    qint64 r = 0;
    for (; i < n; ++i) {
        if (S[i] < u'0' || S[i] > u'9') return false;
        r = r * 10 + (S[i].unicode() - '0');
        if (r > qint64(1) << 31) return false;
    }
    if (negative) r = -r;
    if (r < qint64(INT32_MIN) || r > qint64(INT32_MAX)) return false;
    V = qint32(r);
    return true;
}

TIniFile::TIniFile(QString fileName) : Name(std::move(fileName)) {
    const QFileInfo fi(Name);
    if (!fi.exists() && !fi.isSymLink()) {
        Loaded = true;
        return;
    }
    QFile f(Name);
    if (!fi.isFile() || !f.open(QIODevice::ReadOnly)) return;
    // Read as far as the file goes, in pieces of about its size, not into a buffer of the largest
    // size taken.
    QByteArray raw;
    const qint64 piece = qBound<qint64>(4096, fi.size() + 1, MaxFileSize + 1);
    while (raw.size() <= MaxFileSize) {
        const QByteArray part = f.read(qMin(piece, MaxFileSize + 1 - raw.size()));
        if (part.isEmpty()) break;
        raw += part;
    }
    if (raw.size() > MaxFileSize || f.error() != QFileDevice::NoError) return;
    // A byte-order mark: past a UTF-8 one the file is read and written as UTF-8, the mark kept; a
    // UTF-16 file is no text this reader can take, so it is neither read nor ever written.
    int bom = 0;
    switch (TextEncodingOfBom(raw, bom)) {
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
        return;
    case TTextEncoding::Utf8:
        Utf8 = true;
        Mark = raw.left(bom);
        break;
    case TTextEncoding::Ansi:
        break;
    }
    // A line ends at CR LF, LF or a lone CR; a final line end leaves no empty line behind it.
    const qsizetype n = raw.size();
    qsizetype from = bom;
    for (qsizetype i = bom; i < n; ++i) {
        const char c = raw[i];
        if (c != '\r' && c != '\n') continue;
        Lines.append(raw.sliced(from, i - from));
        if (c == '\r' && i + 1 < n && raw[i + 1] == '\n') ++i;
        from = i + 1;
    }
    if (from < n) Lines.append(raw.sliced(from));
    Loaded = true;
    Index();
}

QString TIniFile::Decode(const QByteArray &Bytes) const {
    return Utf8 ? QString::fromUtf8(Bytes) : FromAnsi(Bytes);
}

QByteArray TIniFile::Encode(const QString &Text) const {
    return Utf8 ? Text.toUtf8() : ToAnsi(Text);
}

void TIniFile::Index() {
    Info.clear();
    Info.reserve(Lines.size());
    for (const QByteArray &l : Lines) {
        TLineInfo li;
        const QByteArray t = TrimBlanks(l);
        if (t.startsWith('[')) {
            const qsizetype close = t.indexOf(']');
            if (close > 0) {
                li.K = TLineInfo::Section;
                li.Name = Decode(TrimBlanks(QByteArrayView(t).sliced(1, close - 1)));
            }
        } else if (!t.startsWith(';')) {
            const qsizetype eq = l.indexOf('=');
            if (eq >= 0) {
                const QByteArray key = TrimBlanks(QByteArrayView(l).first(eq));
                if (!key.isEmpty()) {
                    li.K = TLineInfo::Key;
                    li.Name = Decode(key);
                    li.ValueAt = eq + 1;
                }
            }
        }
        Info.append(li);
    }
}

qsizetype TIniFile::FindSection(const QString &Section) const {
    for (qsizetype i = 0; i < Info.size(); ++i)
        if (Info[i].K == TLineInfo::Section && SameName(Info[i].Name, Section)) return i;
    return -1;
}

qsizetype TIniFile::FindKey(qsizetype SecAt, const QString &Key) const {
    for (qsizetype i = SecAt + 1; i < Info.size() && Info[i].K != TLineInfo::Section; ++i)
        if (Info[i].K == TLineInfo::Key && SameName(Info[i].Name, Key)) return i;
    return -1;
}

QString TIniFile::ReadString(const QString &Section, const QString &Key, const QString &Default) const {
    const qsizetype sec = FindSection(Section);
    if (sec < 0) return Default;
    const qsizetype at = FindKey(sec, Key);
    if (at < 0) return Default;
    return Decode(ValueOf(at).left(MaxValueLength));
}

QByteArray TIniFile::ValueOf(qsizetype At) const {
    // A value ends at its first NUL, as the profile functions return it: what follows is never
    // read, and so never written back.
    QByteArrayView v = QByteArrayView(Lines[At]).sliced(Info[At].ValueAt);
    if (const qsizetype nul = v.indexOf('\0'); nul >= 0) v = v.first(nul);
    return TrimBlanks(v);
}

bool TIniFile::ValueExists(const QString &Section, const QString &Key) const {
    const qsizetype sec = FindSection(Section);
    return sec >= 0 && FindKey(sec, Key) >= 0;
}

qint32 TIniFile::ReadInteger(const QString &Section, const QString &Key, qint32 Default) const {
    qint32 v = Default;
    return ParseIniInteger(ReadString(Section, Key, QString()), v) ? v : Default;
}

bool TIniFile::WriteInteger(const QString &Section, const QString &Key, qint32 Value) {
    return WriteString(Section, Key, QString::number(Value));
}

bool TIniFile::WriteString(const QString &Section, const QString &Key, const QString &Value) {
    if (!Loaded) return false;
    const QByteArray value = Encode(DropControls(Value));
    const QByteArray line = Encode(DropControls(Key)) + '=' + value;
    QList<QByteArray> next = Lines;
    const qsizetype sec = FindSection(Section);
    if (sec < 0) {
        next.append('[' + Encode(DropControls(Section)) + ']');
        next.append(line);
    } else if (const qsizetype at = FindKey(sec, Key); at >= 0) {
        const QByteArrayView old(Lines[at]);
        // The value already there, whole: the file stays as it is.
        if (TrimBlanks(old.sliced(Info[at].ValueAt)) == value) return true;
        // A key already in the file keeps its spelling there; only its value changes.
        next[at] = TrimBlanks(old.first(Info[at].ValueAt - 1)) + '=' + value;
    } else {
        // After the section's last line that is not blank, so the blank lines that part it from
        // the next section stay where they are.
        qsizetype end = sec + 1;
        while (end < Info.size() && Info[end].K != TLineInfo::Section)
            ++end;
        qsizetype after = end;
        while (after > sec + 1 && TrimBlanks(Lines[after - 1]).isEmpty())
            --after;
        next.insert(after, line);
    }
    if (!Commit(next)) return false;
    Lines = std::move(next);
    Index();
    return true;
}

bool TIniFile::Commit(const QList<QByteArray> &NewLines) {
    // A read-only file or folder is left alone, also where the user's rights would reach past its
    // mode (the file would otherwise be replaced through its folder).
    const QFileInfo fi(Name);
    if (fi.exists() && (!fi.isFile() || !fi.isWritable() || !HasWriteBits(fi))) return false;
    const QFileInfo dir(fi.exists() ? QFileInfo(fi.canonicalFilePath()).absolutePath() : fi.absolutePath());
    if (!dir.isDir() || !dir.isWritable() || !HasWriteBits(dir)) return false;
    QByteArray out = Mark;
    qsizetype total = Mark.size();
    for (const QByteArray &l : NewLines)
        total += l.size() + 2;
    out.reserve(total);
    for (const QByteArray &l : NewLines) {
        out += l;
        out += "\r\n";
    }
    // Written beside the file and renamed over it, so a failure leaves the old file whole.
    QSaveFile f(Name);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(out) != out.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
