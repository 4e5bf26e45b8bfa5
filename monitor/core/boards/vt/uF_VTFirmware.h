// uF_VT, the firmware file: checks a termination board update file (".qrb"), places its image and
// a descriptor block into the flash image and marks them for the transfer.
//
// The file: a 21-byte header (the identifier "E5BVT53" and a 2-character hardware suffix, a
// 3-character version, the block count, the block size 512 and a CRC-16/MODBUS of the data, all
// numbers big-endian), the blocks, and a 7-byte trailer that is not read.
#pragma once

#include <QString>

class TFlashEngine;

inline constexpr quint32 VTFwDescAddr = 0x7E000; // the descriptor block, after the image
inline constexpr quint32 VTFwBlock = 512;
inline constexpr qint64 VTFwHeader = 21;
inline constexpr qint64 VTFwFrame = 28; // header and trailer

// What the loader keeps of the last file's header.
struct TVTFwState {
    quint16 VtFwBlocks = 0;
    quint16 VtFwBlockSize = 0;
    qint64 VtFwDataSize = 0;
    qint64 VtFwFileDataSize = 0;
};

// The verdict: Result is empty for a good file and the error text otherwise; Status is what the
// dialog's status label shows; StartEnabled enables its start button.
struct TVTFwVerdict {
    QString Result;
    QString Status;
    bool StartEnabled = false;
};

// Checks the file at Path for the hardware suffix HwSuffix and, when it is good, places the image
// from address 0 and the descriptor at $7E000 into Frw's image with their marks. The file is
// opened, read once from its start and closed on every path.
TVTFwVerdict LoadVTFirmware(const QString &Path, const QString &HwSuffix, TFlashEngine &Frw,
                            TVTFwState &State);
