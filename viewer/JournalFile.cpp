#include "JournalFile.h"

#include "uAnsi.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

QStringView TJournalText::Line(int I) const {
    if (I < 0 || I >= Count()) return {};
    const qsizetype from = I == 0 ? 0 : Ends[size_t(I - 1)];
    return QStringView(Chars).sliced(from, Ends[size_t(I)] - from);
}

void TJournalText::Append(QStringView Line) {
    Chars.append(Line);
    Ends.push_back(Chars.size());
}

QStringList TJournalText::ToList() const {
    QStringList r;
    r.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        r.append(Line(i).toString());
    return r;
}

void TJournalLineSplitter::EndLine() {
    if (!Full()) Lines.Append(QStringView(Line.data(), LineLen));
    LineLen = 0;
    Field = 0;
    FieldChars = 0;
    InTabs = false;
    AnyChar = false;
}

void TJournalLineSplitter::Push(QStringView Text) {
    const char16_t *p = Text.utf16();
    const char16_t *const end = p + Text.size();
    while (p < end) {
        if (Full()) return;
        const char16_t c = *p;
        if (c == u'\n' && AfterCR) {
            AfterCR = false;
            ++p;
            continue;
        }
        AfterCR = false;
        if (c == u'\r' || c == u'\n') {
            AfterCR = c == u'\r';
            EndLine();
            ++p;
            continue;
        }
        AnyChar = true;
        if (c == u'\t') {
            ++p;
            if (InTabs) continue;
            InTabs = true;
            if (Field < JournalFieldsKept - 1) Line[size_t(LineLen++)] = c;
            ++Field;
            FieldChars = 0;
            continue;
        }
        // A run of field characters is copied at once, as far as the field keeps it.
        const char16_t *q = p;
        while (q < end && *q != u'\t' && *q != u'\r' && *q != u'\n')
            ++q;
        InTabs = false;
        if (Field < JournalFieldsKept && FieldChars < JournalFieldKeep) {
            const int n = int(std::min<qsizetype>(q - p, JournalFieldKeep - FieldChars));
            std::copy(p, p + n, Line.begin() + LineLen);
            LineLen += n;
            FieldChars += n;
        }
        p = q;
    }
}

void TJournalLineSplitter::Finish() {
    if (AnyChar && !Full()) EndLine();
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

bool ReadJournalLines(const QString &FileName, int MaxLines, TJournalText &Lines, QString &Error,
                      const std::function<bool()> &KeepGoing) {
    Error.clear();
    QFile file(FileName);
    // Only regular files: a pipe or a device would block or never end.
    const QFileInfo info(FileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        Error = OpenFailure(FileName, file);
        return false;
    }
    constexpr qint64 BlockSize = 64 * 1024;
    QByteArray block(BlockSize, Qt::Uninitialized);
    TJournalLineSplitter splitter(MaxLines);
    TTextDecoder decoder;
    QString part;
    while (!splitter.Full()) {
        const qint64 got = file.read(block.data(), BlockSize);
        if (got < 0) {
            Error = QStringLiteral("Ошибка чтения файла: ") + file.errorString();
            return false;
        }
        part.resize(0);
        if (got == 0) {
            decoder.Finish(part);
            splitter.Push(part);
            break;
        }
        decoder.Decode(QByteArrayView(block.constData(), got), part);
        splitter.Push(part);
        if (KeepGoing && !KeepGoing()) return false;
    }
    splitter.Finish();
    Lines = splitter.Text();
    return true;
}

bool ReadJournalLines(const QString &FileName, int MaxLines, QStringList &Lines, QString &Error,
                      const std::function<bool()> &KeepGoing) {
    TJournalText text;
    if (!ReadJournalLines(FileName, MaxLines, text, Error, KeepGoing)) return false;
    Lines = text.ToList();
    return true;
}
