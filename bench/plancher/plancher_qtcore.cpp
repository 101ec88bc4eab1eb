// The least a program linked to QtCore costs: it loads the library, makes one QString and exits.
// bench_cli times "-s" beside it.
#include <QString>

int main(int argc, char**)
{
    const QString s = QString::number(argc);
    return s.isEmpty() ? 1 : 0;
}
