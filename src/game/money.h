#pragma once
// How amounts of credits are written into the meters, and additions that never overflow.

#include <QString>
#include <QtGlobal>

#include <limits>

namespace velora {

// "150" for 150 credits.
QString plainCredit(qint64 credits);
// "$ 1.5" for 150 credits: dollars in general number format with the user's decimal separator.
QString dollarForm(qint64 credits);

// Adds `amount` to `target` unless the sum would leave the target's range; false (target untouched) then.
template <typename T> bool checkedAdd(T& target, qint64 amount) {
    const qint64 sum = qint64(target) + amount;
    if (sum < qint64(std::numeric_limits<T>::min()) || sum > qint64(std::numeric_limits<T>::max()))
        return false;
    target = T(sum);
    return true;
}

} // namespace velora
