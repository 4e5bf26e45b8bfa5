// The images that firmware writes leave in the simulated modem boards, given back as a file: each
// time a session ends, the image it left replaces the file, so a whole write can be compared with
// the firmware file it came from.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class TSimChain;

// Hooks every modem board of Chain: at the end of each session the image is written to FileName.
// Report gets one line for each file written or that could not be written.
void SimFwImageOut(TSimChain &Chain, const QString &FileName, std::function<void(const QString &)> Report);

// Replaces FileName with Bytes in one step (a reader never sees half a file); false with Error when
// it cannot.
bool SimWriteFile(const QString &FileName, const QByteArray &Bytes, QString &Error);
