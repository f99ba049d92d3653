#pragma once
// The state of a free-spin series.

#include <QtGlobal>

namespace velora {

struct FreeSpinSeries {
    qint16 freespinmode = 0; // -1 while a series runs
    qint16 freespinstotal = 0;
    qint16 freespinsplayed = 0;
    qint32 totalwin = 0;
    qint16 wildmultiplier = 1;
    qint32 takenwin = 0;
};

} // namespace velora
