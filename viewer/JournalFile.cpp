#include "JournalFile.h"

#include "uAnsi.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace {
// The format's field end and line end; the reader ends a line at a lone CR or LF as well.
constexpr char16_t Tab = JournalFieldEnd;
constexpr char16_t CR = JournalLineEnd[0].unicode();
constexpr char16_t LF = JournalLineEnd[1].unicode();
// The splitter takes every character from 14 on for a field's without a look at it.
static_assert(JournalLineEnd.size() == 2 && Tab < 14 && CR < 14 && LF < 14);
} // namespace

QStringView TJournalText::Line(int I) const {
    if (I < 0 || I >= Count()) return {};
    const qsizetype from = I == 0 ? 0 : Ends[size_t(I - 1)];
    return QStringView(Chars).sliced(from, Ends[size_t(I)] - from);
}

TJournalFields TJournalText::Fields(int I) const {
    TJournalFields r;
    const QStringView line = Line(I);
    if (line.isEmpty()) return r;
    qsizetype from = 0;
    size_t k = 0;
    for (const quint16 tab : Tabs[size_t(I)]) {
        if (tab == NoTab) break;
        r[k++] = line.sliced(from, tab - from);
        from = tab + 1;
    }
    r[k] = line.sliced(from);
    return r;
}

QStringList TJournalText::ToList() const {
    QStringList r;
    r.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        r.append(Line(i).toString());
    return r;
}

void TJournalLineSplitter::EndLine() {
    const qsizetype start = Lines.Ends.empty() ? 0 : Lines.Ends.back();
    if (Full()) {
        Len = start;
    } else {
        Lines.Ends.push_back(Len);
        Lines.Tabs.push_back(Tabs);
    }
    Tabs.fill(TJournalText::NoTab);
    Field = 0;
    FieldChars = 0;
    InTabs = false;
    AnyChar = false;
}

void TJournalLineSplitter::Push(QStringView Text) {
    if (Full() || Text.isEmpty()) return;
    // Room for every character pushed; the size is cut back to what is in use at the end.
    Lines.Chars.resize(Len + Text.size());
    char16_t *const out = reinterpret_cast<char16_t *>(Lines.Chars.data());
    const char16_t *p = Text.utf16();
    const char16_t *const end = p + Text.size();
    // TAB, LF and CR are the only characters below the blank that the splitter looks at.
    const auto plain = [](char16_t c) { return c >= 14 || (c != Tab && c != LF && c != CR); };
    while (p < end) {
        if (Full()) break;
        const char16_t c = *p;
        if (plain(c)) {
            // A run of field characters is copied while it is scanned, then kept as far as the
            // field keeps it. The copy stays inside the room made above: the text in use never
            // runs ahead of the characters taken from Text.
            char16_t *o = out + Len;
            const char16_t *q = p;
            for (;;) {
                // Four characters at a time while none of them is below 14 (no TAB, LF or CR).
                while (end - q >= 4) {
                    quint64 x;
                    std::memcpy(&x, q, sizeof x);
                    if (((x - 0x000E000E000E000EULL) & ~x & 0x8000800080008000ULL) != 0) break;
                    std::memcpy(o, &x, sizeof x);
                    q += 4;
                    o += 4;
                }
                if (q == end || !plain(*q)) break;
                *o++ = *q++;
            }
            AnyChar = true;
            InTabs = false;
            if (Field < JournalFieldsKept && FieldChars < JournalFieldKeep) {
                const int n = int(std::min<qsizetype>(q - p, JournalFieldKeep - FieldChars));
                Len += n;
                FieldChars += n;
            }
            p = q;
            AfterCR = false;
            continue;
        }
        ++p;
        if (c == Tab) {
            AfterCR = false;
            AnyChar = true;
            if (InTabs) continue;
            InTabs = true;
            if (Field < JournalFieldsKept - 1) {
                Tabs[size_t(Field)] = quint16(Len - (Lines.Ends.empty() ? 0 : Lines.Ends.back()));
                out[Len++] = c;
            }
            if (Field < JournalFieldsKept) ++Field;
            FieldChars = 0;
            continue;
        }
        // A line end; the LF of a CR LF ends nothing more.
        const bool lfAfterCr = c == LF && AfterCR;
        AfterCR = c == CR;
        if (!lfAfterCr) EndLine();
    }
    Lines.Chars.resize(Len);
}

void TJournalLineSplitter::Finish() {
    if (AnyChar && !Full()) EndLine();
    Lines.Chars.resize(Len);
}

namespace {
QString OpenFailure(const QString &FileName, const QFile &File) {
    const QFileInfo info(FileName);
    if (!info.exists()) return QStringLiteral("Файл не найден.");
    if (info.isDir()) return QStringLiteral("Это папка, а не файл.");
    if (!info.isFile()) return QStringLiteral("Это не обычный файл.");
    if (!info.isReadable()) return QStringLiteral("Нет доступа к файлу.");
    return File.errorString();
}
} // namespace

bool ReadJournalLines(QIODevice &Device, qint64 Total, const TJournalRead &How, TJournalText &Lines,
                      QString &Error) {
    Error.clear();
    const qint64 blockSize = qBound(qint64(1), How.BlockSize, qint64(16 * 1024 * 1024));
    QByteArray block(blockSize, Qt::Uninitialized);
    TJournalLineSplitter splitter(How.MaxLines);
    TTextDecoder decoder;
    QString part;
    qint64 done = 0;
    while (!splitter.Full()) {
        const qint64 got = Device.read(block.data(), blockSize);
        if (got < 0) {
            Error = QStringLiteral("Ошибка чтения файла: ") + Device.errorString();
            return false;
        }
        part.resize(0);
        if (got == 0) {
            decoder.Finish(part);
            splitter.Push(part);
            break;
        }
        done += got;
        decoder.Decode(QByteArrayView(block.constData(), got), part);
        splitter.Push(part);
        if (How.KeepGoing && !How.KeepGoing(done, qMax(done, Total))) return false;
    }
    splitter.Finish();
    Lines = splitter.Text();
    return true;
}

bool ReadJournalLines(const QString &FileName, const TJournalRead &How, TJournalText &Lines, QString &Error) {
    Error.clear();
    QFile file(FileName);
    // Only regular files: a pipe or a device would block or never end.
    const QFileInfo info(FileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        Error = OpenFailure(FileName, file);
        return false;
    }
    return ReadJournalLines(file, file.size(), How, Lines, Error);
}

bool ReadJournalLines(const QString &FileName, const TJournalRead &How, QStringList &Lines, QString &Error) {
    TJournalText text;
    if (!ReadJournalLines(FileName, How, text, Error)) return false;
    Lines = text.ToList();
    return true;
}
