#include "quorvane/ui/widgets/touches.h"

#include "quorvane/ui/widgets/w_secondaire.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <utility>

namespace ui {

bool touche_bouton_defaut(const QKeyEvent& e)
{
    const Qt::KeyboardModifiers autres = e.modifiers() & ~Qt::KeypadModifier;
    return (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) && autres == Qt::NoModifier;
}

void raccourcis_bouton_defaut(QWidget* porteur, const std::function<void()>& presse)
{
    // A shortcut of Enter also takes the keypad's Enter, which comes with the keypad modifier.
    for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* r = new QShortcut(QKeySequence(k), porteur, nullptr, nullptr, Qt::WindowShortcut);
        QObject::connect(r, &QShortcut::activated, porteur, presse);
    }
}

bool touche_quitter(const QKeyEvent& e)
{
    return e.matches(QKeySequence::Quit) || (e.key() == Qt::Key_Q && e.modifiers() == Qt::ControlModifier);
}

namespace {

class quitter_sous_modale : public QObject {
public:
    explicit quitter_sous_modale(std::function<void()> quitter)
        : QObject(QCoreApplication::instance()), quitter_(std::move(quitter))
    {
        attente_.setInterval(5);
        connect(&attente_, &QTimer::timeout, this, [this] { quitte_sans_modale(); });
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && !remise_ && o->isWidgetType()) {
            QWidget* m = QApplication::activeModalWidget();
            const auto* k = static_cast<const QKeyEvent*>(e);
            if (m && static_cast<QWidget*>(o)->window() == m && touche_quitter(*k)) {
                repond(m, *k);
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    void repond(QWidget* m, const QKeyEvent& k)
    {
        // The window's own answer first: a window that quits its own way takes the key.
        const std::unique_ptr<QKeyEvent> copie(k.clone());
        copie->accept();
        remise_ = true;
        QCoreApplication::sendEvent(m, copie.get());
        remise_ = false;
        if (copie->isAccepted())
            return;
        if (auto* d = qobject_cast<QDialog*>(m)) {
            d->reject();
            if (auto* s = qobject_cast<w_secondaire*>(d); s && s->isVisible())
                s->cacher();
        }
        // Until every modal window has gone (a window that cannot be dismissed goes on its own).
        attente_.start();
    }

    void quitte_sans_modale()
    {
        if (const QWidget* m = QApplication::activeModalWidget(); m && m->isVisible())
            return;
        attente_.stop();
        quitter_();
    }

    std::function<void()> quitter_;
    bool remise_ = false;  // the key handed to the modal window itself
    QTimer attente_;       // a quit waits for the modal windows to go
};

} // namespace

void installe_quitter_sous_modale(std::function<void()> quitter)
{
    QCoreApplication::instance()->installEventFilter(new quitter_sous_modale(std::move(quitter)));
}

} // namespace ui
