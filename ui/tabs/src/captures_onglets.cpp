#include "quorvane/ui/tabs/captures_onglets.h"

#include "acces_onglets.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QThread>

namespace {

constexpr const char* legendes[] = {"Welcome", "Choose a coding", "Options", "Create one",
                                    "Transcribe a column", "Transcribe a file"};

} // namespace

std::unique_ptr<QWidget> vue_onglets(int facing, bool active)
{
    auto fond = std::make_unique<QWidget>();
    QPalette p = fond->palette();
    p.setColor(QPalette::Window, QColor(0xF1, 0xF1, 0xF1));
    fond->setPalette(p);
    fond->setAutoFillBackground(true);
    auto* barre = new CustomTabPanelTabs(fond.get());
    barre->setFacing(facing);
    // The look of an inactive window: its container disables the bar.
    barre->setEnabled(active);
    acces_onglets::trame(*barre, [] {});
    const bool horizontale = facing < 2;
    const int longueur = horizontale ? 520 : 360;
    barre->move(8, 8);
    if (horizontale)
        barre->resize(longueur, barre->height());
    else
        barre->resize(barre->width(), longueur);
    fond->resize(barre->width() + 16, barre->height() + 16);
    for (const char* c : legendes)
        barre->appendTab(QString::fromLatin1(c), true);
    barre->setValue(2);
    // The bar of a window that is not the active one wears the veil: the view is shown and
    // waits for the window system's activation.
    fond->show();
    fond->activateWindow();
    const QDeadlineTimer limite(5000);
    while (!fond->isActiveWindow() && !limite.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    // Two paintings: the first finds the hidden tabs, the second fits the shown ones.
    barre->grab();
    barre->grab();
    return fond;
}

QStringList ecrit_captures_onglets(const QString& dossier)
{
    QStringList ecrits;
    if (!QDir().mkpath(dossier))
        return ecrits;
    const auto ecrit = [&](const QImage& image, const QString& nom) {
        const QString chemin = QDir(dossier).filePath(nom);
        if (image.save(chemin, "PNG"))
            ecrits << chemin;
    };
    for (int facing = 0; facing < 4; ++facing)
        ecrit(vue_onglets(facing, true)->grab().toImage(), QStringLiteral("onglets_facing_%1.png").arg(facing));
    ecrit(vue_onglets(0, false)->grab().toImage(), QStringLiteral("onglets_inactive.png"));
    return ecrits;
}
