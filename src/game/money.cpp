#include "game/money.h"

#include <QLocale>

namespace velora {

QString plainCredit(qint64 credits) {
    return QString::number(credits);
}

QString dollarForm(qint64 credits) {
    const double dollars = double(credits) / 100.0;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Up to 15 significant digits, no trailing zeros: general format.
    return QStringLiteral("$ ") + locale.toString(dollars, 'g', 15);
}

} // namespace velora
