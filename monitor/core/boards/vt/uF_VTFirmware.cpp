#include "uF_VTFirmware.h"

#include "uAnsi.h"
#include "uByteUtils.h"
#include "uFRWEngine.h"

#include <QFile>
#include <QFileInfo>

namespace {
TVTFwVerdict Refused(const QString &Text) {
    return {Text, Text, false};
}
quint16 Word(const QByteArray &B, qsizetype I) {
    return HiLoToWord(quint8(B[I]), quint8(B[I + 1]));
}
} // namespace

TVTFwVerdict LoadVTFirmware(const QString &Path, const QString &HwSuffix, TFlashEngine &Frw,
                            TVTFwState &State) {
    const QString noAccess = QStringLiteral("Нет доступа к файлу.");
    // A header cut short cannot be checked: the file is refused with a text of its own.
    const QString cutShort = QStringLiteral("Файл короче заголовка.");
    // Only regular files: a device or a pipe could block the reading or never end.
    const QFileInfo info(Path);
    if (Path.isEmpty() || !info.exists() || !info.isFile()) return Refused(noAccess);
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) return Refused(noAccess);
    const qint64 size = f.size();

    const QByteArray head = f.read(12);
    if (head.size() < 12) return Refused(cutShort);
    const QByteArray id = head.left(9), ver = head.mid(9, 3);
    const QString ident = QStringLiteral("Плата:") + FromAnsi(id.mid(3, 4)) + QStringLiteral(" HRDW:") +
                          FromAnsi(id.mid(7, 2)) + QStringLiteral(" Версия ПО:") + FromAnsi(ver);
    const QByteArray expected = QByteArrayLiteral("E5BVT53") + ToAnsi(HwSuffix);
    if (id != expected)
        return Refused(QStringLiteral("Данный файл не предназначен для: E5BVT53") + HwSuffix + u'\r' +
                       QStringLiteral("Файл для:") + FromAnsi(id));

    const QByteArray rest = f.read(VTFwHeader - 12);
    if (rest.size() < VTFwHeader - 12) return Refused(cutShort);
    // Offsets 12..20: a skipped byte, the block count, the block size, two skipped bytes, the CRC.
    State.VtFwBlocks = Word(rest, 1);
    State.VtFwBlockSize = Word(rest, 3);
    const quint16 crc = Word(rest, 7);
    State.VtFwDataSize = qint64(State.VtFwBlocks) * State.VtFwBlockSize;
    State.VtFwFileDataSize = size - VTFwFrame;
    if (State.VtFwDataSize != State.VtFwFileDataSize)
        return Refused(QStringLiteral("Размер данных в файле и заявленный\r размер в блоках не совпадает."));
    if (State.VtFwDataSize > VTFwDescAddr)
        return Refused(QStringLiteral("Размер данных превышает допустимый"));
    if (State.VtFwBlockSize != VTFwBlock) return Refused(QStringLiteral("Размер блока не совпадает."));

    const QByteArray data = f.read(State.VtFwDataSize);
    if (data.size() != State.VtFwDataSize) return Refused(noAccess);
    quint16 c = 0xFFFF;
    for (qsizetype i = 0; i < data.size(); ++i) {
        c = Crc16Step(quint8(data[i]), c);
        Frw.SetData(quint32(i), quint8(data[i]));
    }
    if (!data.isEmpty()) Frw.MarkReq(0, quint32(data.size()));
    if (c != crc) return Refused(QStringLiteral("Контрольная сумма не совпадает."));
    f.close();

    // The descriptor: the version, the block count and the CRC; its other bytes are sent as the
    // image holds them.
    for (quint32 i = 0; i < 3; ++i)
        Frw.SetData(VTFwDescAddr + i, quint8(ver[qsizetype(i)]));
    Frw.SetData(VTFwDescAddr + 4, quint8(State.VtFwBlocks >> 8));
    Frw.SetData(VTFwDescAddr + 5, quint8(State.VtFwBlocks));
    Frw.SetData(VTFwDescAddr + 8, quint8(crc >> 8));
    Frw.SetData(VTFwDescAddr + 9, quint8(crc));
    Frw.MarkReq(VTFwDescAddr, VTFwBlock);
    const QString status = QStringLiteral("Файл предназначен для:\r") + ident + u'\r' +
                           QStringLiteral("Блоков:") + QString::number(State.VtFwBlocks) + u'x' +
                           QString::number(State.VtFwBlockSize) + QStringLiteral(" CRC OK");
    return {QString(), status, true};
}
