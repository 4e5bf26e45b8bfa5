// libFuzzer target: any file as a termination board update file. The checks must refuse or take
// it without reading past what the file holds or writing outside the flash image.
#include "CoreRig.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
    static TNullMonitorView view;
    static TCoreRig rig(view, nullptr, TRigClocks::At(QDateTime(QDate(2024, 1, 1), QTime(0, 0))));
    TMonitorCore &core = rig.Core;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.qrb"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char *>(Data), qint64(Size));
    }
    core.VT().Frw().FrwReset();
    const TVTFwVerdict v = core.VT().ChooseFwFile(path);
    // A good file always has its descriptor marked; a refused one enables nothing.
    if (v.StartEnabled != v.Result.isEmpty() || (v.StartEnabled && !core.VT().Frw().Req(VTFwDescAddr)))
        __builtin_trap();
    return 0;
}
