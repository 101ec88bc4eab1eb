#pragma once
// The automatic-uninstall window: at quit, removes the installed barcode fonts that the
// automatic font page asks to remove, showing its progress for at least five seconds.
#include "quorvane/fonts/types.h"

#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;

class w_polices : public QWidget {
    Q_OBJECT
public:
    // The single instance, made on first use.
    static w_polices& instance();

    // What the window needs of its neighbours; the interface installs them.
    // The text of the create-one page's font field.
    static inline std::function<QString()> police_courante;
    // The window on display (nullptr: none), over which this window is centred.
    static inline std::function<QWidget*()> fenetre_affichee;
    // The 64-pixel application icon.
    static inline std::function<QPixmap()> icone_64;

    QStringList t_noms;
    QList<polices_fonctions::enum_polices_statut> t_statuts;
    int64_t nb_ordi = 0;
    int64_t nb_util = 0;
    int64_t nb_util_QV = 0;
    int64_t nb_ordi_QV = 0;
    int64_t tempo = 0;
    // Minimum display time in ticks (60 a second).
    int64_t duree_minimale = 300;

    void desinstalle_tout(bool sauf_courante);
    void affiche_et_desinstalle_ou_non(const QString& message);
    void raz();
    void initie_tempo();
    void cache_apres_tempo();
    void affecte_label_message(const QString& message);
    void montrer_amodale(int type);

    QProgressBar* pb_polices() const { return pb_polices_; }
    QLabel* label_message() const { return label_message_; }

    // The tick counter: 1/60 second since an arbitrary origin.
    static int64_t ticks();

protected:
    // No close box: the window system's close request is refused (the window is only hidden).
    void closeEvent(QCloseEvent* e) override;

private:
    w_polices();
    QLabel* canvas_logo_;
    QProgressBar* pb_polices_;
    QLabel* label_message_;
};
