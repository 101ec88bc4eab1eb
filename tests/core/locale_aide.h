#pragma once
// Runs a block under another default locale and restores the previous one.
#include <QLocale>

struct locale_temporaire {
    QLocale avant;
    explicit locale_temporaire(const QLocale& l) { QLocale::setDefault(l); }
    ~locale_temporaire() { QLocale::setDefault(avant); }
};
