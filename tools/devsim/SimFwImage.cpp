/*
 * Saves firmware images from the simulated boards to one file. SimFwImageOut sets each device's
 * session-end hook, and the hook writes the image through SimWriteFile, which stages it in
 * QSaveFile so the file is replaced whole. Every session end writes, complete or not, and each
 * write overwrites the last.
 */
#include "SimFwImage.h"

#include "DevSim.h"

#include <QSaveFile>

// Any failing step skips the rest; without commit, QSaveFile discards its temporary file and
// leaves FileName as it was.
bool SimWriteFile(const QString &FileName, const QByteArray &Bytes, QString &Error) {
    QSaveFile f(FileName);
    if (f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size() && f.commit()) return true;
    Error = f.errorString();
    return false;
}

void SimFwImageOut(TSimChain &Chain, const QString &FileName, std::function<void(const QString &)> Report) {
    for (TSimDevice &d : Chain.Devices) {
        // Devices whose d.ZK.ZK tests false get no hook.
        if (!d.ZK.ZK) continue;
        // The hook copies FileName, Report and the device's ID, so it outlives this call. It
        // writes the file even when Report is empty.
        d.ZK.ZK->Fw.SessionEnded = [FileName, Report, id = d.ID](int Kind, const QByteArray &Image,
                                                                 bool Complete) {
            QString err;
            const bool ok = SimWriteFile(FileName, Image, err);
            if (!Report) return;
            const QString what = QStringLiteral("%1 image of %2 bytes (%3) from device %4")
                                     .arg(Kind == 1 ? QStringLiteral("FPGA") : QStringLiteral("MCU"))
                                     .arg(Image.size())
                                     .arg(Complete ? QStringLiteral("the whole session")
                                                   : QStringLiteral("a session that ended early"))
                                     .arg(id);
            Report(ok ? QStringLiteral("devsim: ") + what + QStringLiteral(" written to ") + FileName
                      : QStringLiteral("devsim: cannot write ") + what + QStringLiteral(" to ") + FileName +
                            QStringLiteral(": ") + err);
        };
    }
}
