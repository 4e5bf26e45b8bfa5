// The termination board firmware file: every check with its text, the image and the descriptor in
// the flash image, and the marks they leave.
#include "CoreFixture.h"
#include "VTBoards.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// The Modbus CRC-16: initial value 0xFFFF, the reflected polynomial 0xA001, and no final XOR. The
// header carries this CRC of the data bytes.
quint16 Crc16(const QByteArray &D) {
    quint16 c = 0xFFFF;
    for (const char ch : D) {
        c = quint16(c ^ quint8(ch));
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? quint16((c >> 1) ^ 0xA001) : quint16(c >> 1);
    }
    return c;
}
// Writes a 16-bit value high byte first, so 1008 (0x03F0) becomes the bytes 03 F0.
QByteArray Word(int V) {
    return QByteArray(1, char((V >> 8) & 0xFF)) + char(V & 0xFF);
}
// An update file: Blocks declared blocks of BlockSize, DataLen data bytes, the CRC of the data.
QByteArray Qrb(int Blocks, int BlockSize = 512, int DataLen = -1, const char *Id = "E5BVT5301") {
    // A DataLen other than Blocks * BlockSize builds a file whose data disagrees with its declared
    // size.
    if (DataLen < 0) DataLen = Blocks * BlockSize;
    QByteArray data(DataLen, '\0');
    for (int i = 0; i < DataLen; ++i)
        data[i] = char((i * 31 + i / 512) & 0xFF);
    // The header is 21 bytes: a 9-byte identifier, the 3-byte version "2A5", one byte, the block
    // count, the block size, two filler bytes and the CRC. That is why the tests take the data
    // from offset 21. A 7-byte trailer follows the data.
    return QByteArray(Id) + "2A5" + char(0x33) + Word(Blocks) + Word(BlockSize) + "zz" + Word(Crc16(data)) +
           data + "\x01\x02\x03\x04\x05\x06\x07";
}

class VTFirmwareTest : public CoreTest {
protected:
    QTemporaryDir Dir;
    TVTBoards &VT = Core.VT();
    TFlashEngine &Frw = VT.Frw();
    QString Put(const QByteArray &Bytes, const QString &Name = QStringLiteral("fw.qrb")) {
        const QString p = Dir.filePath(Name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Bytes);
        return p;
    }
    TVTFwVerdict Load(const QString &Path) {
        // Resets the engine first, so data and marks left by an earlier case cannot carry over.
        Frw.FrwReset();
        return VT.ChooseFwFile(Path);
    }
};
} // namespace

// 1008 blocks is the most accepted, since 1009 is refused. The image fills 0 to 0x7DFFF, and the
// descriptor holds the version, a zero byte, the block count 03f0, two zero bytes and the data
// CRC.
TEST_F(VTFirmwareTest, GoodFileOfTheLargestSize) {
    const QByteArray file = Qrb(1008);
    const TVTFwVerdict v = Load(Put(file));
    EXPECT_TRUE(v.Result.isEmpty());
    EXPECT_TRUE(v.StartEnabled);
    EXPECT_EQ(
        v.Status,
        QStringLiteral("Файл предназначен для:\rПлата:VT53 HRDW:01 Версия ПО:2A5\rБлоков:1008x512 CRC OK"));
    EXPECT_EQ(VT.FwState().VtFwBlocks, 1008);
    EXPECT_EQ(VT.FwState().VtFwDataSize, 1008 * 512);
    // The image from address 0, then the descriptor right after it.
    EXPECT_EQ(Frw.DataSpan(0, 1008 * 512), file.mid(21, 1008 * 512));
    EXPECT_EQ(Frw.DataSpan(VTFwDescAddr, 10).toHex(),
              QByteArray("324135") + "00" + "03f0" + "0000" + Word(Crc16(file.mid(21, 1008 * 512))).toHex());
    // These are the image's first and last bytes and the first and last bytes of the 512-byte
    // descriptor block. 0x7E200 lies just past that block.
    for (const quint32 a : {0u, 0x7DFFFu, 0x7E000u, 0x7E1FFu})
        EXPECT_TRUE(Frw.Req(a)) << a;
    EXPECT_FALSE(Frw.Req(0x7E200));
    quint32 first = 1;
    // 1008 image blocks plus the descriptor block make 1009 × 512 pending bytes. The first pending
    // address comes back as 0, overwriting the 1 it started at.
    EXPECT_EQ(Frw.FrwPending(first), 1009 * 512);
    EXPECT_EQ(first, 0u);
}

TEST_F(VTFirmwareTest, RefusedFilesAndTheirTexts) {
    QByteArray badCrc = Qrb(2);
    // Flips one bit of data byte 700, in the second block. Only the CRC check fails, yet the image
    // is still placed and marked, while the descriptor is not.
    badCrc[21 + 700] = char(badCrc[21 + 700] ^ 0x40);
    const QString suffix = QStringLiteral("Данный файл не предназначен для: E5BVT5301\rФайл для:E5BVT5302");
    const QString size = QStringLiteral("Размер данных в файле и заявленный\r размер в блоках не совпадает.");
    const QString cut = QStringLiteral("Файл короче заголовка.");
    const struct {
        const char *What;
        QByteArray File; // empty with Path set: no such file
        QString Text;
        bool Marked; // the image was placed and marked
    } cases[] = {
        {"other hardware", Qrb(2, 512, -1, "E5BVT5302"), suffix, false},
        {"blocks of 256 in a file sized for 512", Qrb(4, 256, 4 * 512), size, false},
        {"blocks of 256", Qrb(4, 256), QStringLiteral("Размер блока не совпадает."), false},
        {"1009 blocks", Qrb(1009), QStringLiteral("Размер данных превышает допустимый"), false},
        {"one byte changed", badCrc, QStringLiteral("Контрольная сумма не совпадает."), true},
        {"empty file", QByteArray(), cut, false},
        {"cut in the identifier", Qrb(2).left(11), cut, false},
        {"cut after the version", Qrb(2).left(12), cut, false},
        {"cut before the CRC", Qrb(2).left(20), cut, false},
        {"wrong identifier, cut", Qrb(2, 512, -1, "XXXXXXXXX").left(15),
         QStringLiteral("Данный файл не предназначен для: E5BVT5301\rФайл для:XXXXXXXXX"), false},
        {"header without its trailer", Qrb(0).left(21), size, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        const TVTFwVerdict v = Load(Put(c.File));
        EXPECT_EQ(v.Result, c.Text);
        EXPECT_EQ(v.Status, c.Text);
        EXPECT_FALSE(v.StartEnabled);
        EXPECT_EQ(Frw.Req(0), c.Marked);
        EXPECT_FALSE(Frw.Req(VTFwDescAddr));
    }
    const QString noAccess = QStringLiteral("Нет доступа к файлу.");
    // An empty path, a missing file and a directory all give the no-access text.
    for (const QString &p : {QString(), Dir.filePath(QStringLiteral("missing.qrb")), Dir.path()}) {
        const TVTFwVerdict v = Load(p);
        EXPECT_EQ(v.Result, noAccess) << p.toStdString();
        EXPECT_FALSE(v.StartEnabled);
    }
    // The trailer may hold anything, and a well-formed file of no blocks marks its descriptor.
    QByteArray odd = Qrb(1);
    odd.replace(odd.size() - 7, 7, QByteArray(7, char(0xEE)));
    EXPECT_TRUE(Load(Put(odd)).StartEnabled);
    // A file of zero blocks is accepted, and nothing is marked at address 0.
    EXPECT_TRUE(Load(Put(Qrb(0))).StartEnabled);
    EXPECT_FALSE(Frw.Req(0));
    EXPECT_TRUE(Frw.Req(VTFwDescAddr));
}
