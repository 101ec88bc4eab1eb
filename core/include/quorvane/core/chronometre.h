#pragma once
// Working time of a batch job, paused while a question waits for the operator.
#include <QString>
#include <functional>
#include <mutex>

class chronometre {
public:
    // The clock gives microseconds (monotonic); the default is bibliotheque::horloge_microsecondes.
    explicit chronometre(std::function<double()> horloge = {});

    // cumul = 0, running from now.
    void start();
    // The elapsed time in English words ("1 hour, 2 minutes and 5.0 seconds"). Reading does not
    // change the stopwatch, and a paused interval is counted once only.
    QString heure_minute_seconde() const;
    // Pause: the running interval is added to cumul. Nothing when already paused.
    void stop();
    // Resume after a pause. Nothing when already running.
    void restart();

    // Microseconds counted so far, the running interval included.
    double microsecondes() const;

    // The words for a duration in microseconds.
    static QString en_mots(double microsecondes);

private:
    double maintenant() const;

    std::function<double()> horloge_;
    mutable std::mutex verrou_;  // the gauge's worker pauses it, the main thread resumes it
    double origine = 0;
    double cumul = 0;
    bool marche = false;
};
