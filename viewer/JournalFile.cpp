#include "JournalFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

TJournalEncoding JournalEncoding(const QByteArray &Head, int &BomLength) {
    if (Head.startsWith("\xEF\xBB\xBF")) {
        BomLength = 3;
        return TJournalEncoding::Utf8;
    }
    if (Head.startsWith("\xFF\xFE")) {
        BomLength = 2;
        return TJournalEncoding::Utf16LE;
    }
    if (Head.startsWith("\xFE\xFF")) {
        BomLength = 2;
        return TJournalEncoding::Utf16BE;
    }
    BomLength = 0;
    return TJournalEncoding::Ansi;
}

void TJournalLineSplitter::EndLine() {
    if (!Full()) Lines.append(Line);
    Line.clear();
    Field = 0;
    FieldChars = 0;
    InTabs = false;
    RawChars = 0;
}

void TJournalLineSplitter::Push(QStringView Text) {
    for (const QChar c : Text) {
        if (Full()) return;
        if (c == u'\n' && AfterCR) {
            AfterCR = false;
            continue;
        }
        AfterCR = false;
        if (c == u'\r' || c == u'\n') {
            AfterCR = c == u'\r';
            EndLine();
            continue;
        }
        ++RawChars;
        if (c == u'\t') {
            if (InTabs) continue;
            InTabs = true;
            if (Field < JournalFieldsKept - 1) Line.append(c);
            ++Field;
            FieldChars = 0;
            continue;
        }
        InTabs = false;
        if (Field < JournalFieldsKept && FieldChars < JournalFieldKeep) {
            Line.append(c);
            ++FieldChars;
        }
    }
}

void TJournalLineSplitter::Finish() {
    if (RawChars > 0 && !Full()) EndLine();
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

bool ReadJournalLines(const QString &FileName, int MaxLines, QStringList &Lines, QString &Error,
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
    QStringDecoder decoder;
    bool first = true;
    while (!splitter.Full()) {
        const qint64 got = file.read(block.data(), BlockSize);
        if (got < 0) {
            Error = QStringLiteral("Ошибка чтения файла: ") + file.errorString();
            return false;
        }
        if (got == 0) break;
        QByteArrayView bytes(block.constData(), got);
        if (first) {
            first = false;
            int bom = 0;
            switch (JournalEncoding(QByteArray(bytes.data(), qMin<qsizetype>(bytes.size(), 3)), bom)) {
            case TJournalEncoding::Utf8:
                decoder = QStringDecoder(QStringConverter::Utf8);
                break;
            case TJournalEncoding::Utf16LE:
                decoder = QStringDecoder(QStringConverter::Utf16LE);
                break;
            case TJournalEncoding::Utf16BE:
                decoder = QStringDecoder(QStringConverter::Utf16BE);
                break;
            case TJournalEncoding::Ansi:
                decoder = QStringDecoder("windows-1251");
                break;
            }
            if (!decoder.isValid()) decoder = QStringDecoder(QStringConverter::Latin1);
            bytes = bytes.sliced(bom);
        }
        const QString part = decoder.decode(bytes);
        splitter.Push(part);
        if (KeepGoing && !KeepGoing()) return false;
    }
    splitter.Finish();
    Lines = splitter.Result();
    return true;
}
